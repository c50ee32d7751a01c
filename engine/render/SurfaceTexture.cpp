/*
 * Copies bitmaps into new OpenGL textures, from SDL surfaces or decoded pictures, through one
 * shared upload. The caller owns the returned texture and must delete it.
 */
#include "engine/render/SurfaceTexture.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "engine/Texture.h"

namespace engine {
namespace {

SurfaceTexture UploadRgba(const void* pixels, int width, int height, int rowPixels) {
  SurfaceTexture made{0, static_cast<float>(width), static_cast<float>(height)};
  glGenTextures(1, &made.texture);
  glBindTexture(GL_TEXTURE_2D, made.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Rows may be padded: a surface 10 pixels wide with a 48-byte pitch has rows of 12 pixels.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // This setting belongs to the context, so later uploads would inherit it.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return made;
}

}  // namespace

SurfaceTexture UploadSurface(SDL_Surface* rendered) {
  if (!rendered) return {};
  // RGBA32 means bytes in the order R, G, B, A on any machine, matching the upload format.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check, so a failed conversion does not leak it.
  SDL_FreeSurface(rendered);
  if (!rgba) return {};
  const SurfaceTexture made = UploadRgba(rgba->pixels, rgba->w, rgba->h, rgba->pitch / 4);
  SDL_FreeSurface(rgba);
  return made;
}

SurfaceTexture UploadPicture(const Texture& picture) {
  // Too few bytes would let OpenGL read past the buffer.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() < static_cast<std::size_t>(picture.width) * picture.height * 4)
    return {};
  return UploadRgba(picture.rgba.data(), picture.width, picture.height, picture.width);
}

}  // namespace engine
