#pragma once

#include <optional>
#include <string>

#include "engine/ui/Color.h"

namespace engine {

// How the window draws a sprite, from assets/sprites.json: an icon glyph (a Material
// Design Icons code point) and its colour, or the colour a bar fills with.
struct SpriteStyle {
  char32_t icon = 0;
  Color iconColour = Color::White();
  std::optional<Color> fill;
};

// The style of `sprite`; a button whose sprite has no icon takes the one listed under its
// object's name. Nothing when neither is listed.
std::optional<SpriteStyle> FindSpriteStyle(const std::string& sprite, const std::string& object);

}  // namespace engine
