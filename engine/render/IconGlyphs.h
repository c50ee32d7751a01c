#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "engine/render/FontFinder.h"

namespace engine {

// Icon glyphs of the Material Design Icons font as textures of the current OpenGL context,
// drawn through SDL2_ttf and kept by code point and pixel size.
class IconGlyphs {
 public:
  struct Glyph {
    unsigned int texture = 0;
    float width = 0.0f;
    float height = 0.0f;
  };

  explicit IconGlyphs(FontFace face = IconFontFace());
  ~IconGlyphs();
  IconGlyphs(const IconGlyphs&) = delete;
  IconGlyphs& operator=(const IconGlyphs&) = delete;

  // White, so a draw colour tints it; null when the font is missing (logged once).
  const Glyph* Get(char32_t codePoint, int pixelSize);

 private:
  void* Font(int pixelSize);

  FontFace face_;
  std::optional<std::filesystem::path> file_;
  bool started_ = false;
  bool missing_ = false;
  std::map<int, void*> fonts_;
  std::map<std::pair<char32_t, int>, Glyph> glyphs_;
};

}  // namespace engine
