#pragma once

struct SDL_Surface;

namespace engine {

struct SurfaceTexture {
  unsigned int texture = 0;  // 0 when the surface could not be converted
  float width = 0.0f;
  float height = 0.0f;
};

// Uploads what SDL_ttf rendered as an RGBA texture of the current OpenGL context (linear,
// clamped) and frees the surface. A null surface gives no texture.
SurfaceTexture UploadSurface(SDL_Surface* rendered);

struct Texture;
// A decoded picture as a texture of the current context, likewise.
SurfaceTexture UploadPicture(const Texture& picture);

}  // namespace engine
