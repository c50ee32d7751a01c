/*
 * Renders icon glyphs on first use and keeps them as textures until destruction. Get looks in the
 * glyph map, then asks Font for the font at that pixel size, which starts SDL_ttf and looks for
 * the file when first needed, and finally renders and uploads. The two maps own their textures and
 * fonts, so the OpenGL context must still be current in the destructor.
 */
#include "engine/render/IconGlyphs.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <SDL_ttf.h>

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/render/FontFinder.h"
#include "engine/render/SurfaceTexture.h"

namespace engine {
IconGlyphs::IconGlyphs(FontFace face) : face_(std::move(face)) {}

IconGlyphs::~IconGlyphs() {
  for (auto& [key, glyph] : glyphs_) glDeleteTextures(1, &glyph.texture);
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [size, font] : fonts_) TTF_CloseFont(static_cast<TTF_Font*>(font));
  if (started_) TTF_Quit();
}

void* IconGlyphs::Font(int pixelSize) {
  // One failure to start, find or open ends all further loading, at other sizes too, which keeps
  // the log to one error.
  if (missing_) return nullptr;
  if (auto found = fonts_.find(pixelSize); found != fonts_.end()) return found->second;
  // SDL_ttf counts its starts, so this and the text renderer each hold one.
  if (!started_) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("Icons are not drawn: SDL_ttf did not start: ") + TTF_GetError());
      missing_ = true;
      return nullptr;
    }
    started_ = true;
  }
  if (!file_) file_ = ChooseFont(face_, "", "Icons");
  TTF_Font* font = file_ ? TTF_OpenFont(file_->c_str(), pixelSize) : nullptr;
  if (!font) {
    // When no file was found, ChooseFont has already logged it.
    if (file_)
      Log::Error("Icons not drawn: " + file_->string() + " did not open: " + TTF_GetError());
    missing_ = true;
    return nullptr;
  }
  return fonts_[pixelSize] = font;
}

const IconGlyphs::Glyph* IconGlyphs::Get(char32_t codePoint, int pixelSize) {
  const auto key = std::make_pair(codePoint, pixelSize);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return &found->second;
  auto* font = static_cast<TTF_Font*>(Font(pixelSize));
  if (!font) return nullptr;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint),
                                                    SDL_Color{255, 255, 255, 255});
  const SurfaceTexture uploaded = UploadSurface(rendered);
  // A failed glyph is not stored, so the next call tries it again.
  if (!uploaded.texture) return nullptr;
  const Glyph glyph{uploaded.texture, uploaded.width, uploaded.height};
  // Map entries do not move when others are added, so the pointer holds as long as this object.
  return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
