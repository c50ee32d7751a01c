/*
 * Turns entries of the "sprites" resource into drawing styles. The sprite's own entry is read
 * first, and the object's name is looked up among the buttons only when that gave no icon.
 * Malformed values fall back to no icon or the default colour.
 */
#include "engine/render/SpriteStyles.h"

#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace engine {
namespace {

using nlohmann::json;

char32_t CodePoint(const json& hex) {
  if (!hex.is_string()) return 0;
  try {
    // "F040" gives 0xF040; text that is not hexadecimal throws and ends as 0, meaning no icon.
    return static_cast<char32_t>(std::stoul(hex.get<std::string>(), nullptr, 16));
  } catch (const std::exception&) {
    return 0;
  }
}

std::optional<Color> ColourOf(const json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_array() || it->size() < 3) return std::nullopt;
  for (const json& n : *it)
    if (!n.is_number()) return std::nullopt;
  // Alpha is optional and defaults to opaque.
  return Color{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
               it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
}

}  // namespace

std::optional<SpriteStyle> FindSpriteStyle(const std::string& sprite, const std::string& object) {
  const json* styles = Resources::Load("sprites");
  if (!styles || !styles->is_object()) return std::nullopt;
  std::optional<SpriteStyle> style;
  const json sprites = styles->value("sprites", json::object());
  if (const auto it = sprites.find(sprite); it != sprites.end() && it->is_object()) {
    style = SpriteStyle{CodePoint(it->value("icon", json())),
                        ColourOf(*it, "colour").value_or(Color::White()), ColourOf(*it, "fill")};
  }
  if (style && style->icon) return style;
  const json buttons = styles->value("buttons", json::object());
  if (const auto it = buttons.find(object); it != buttons.end()) {
    // A style found without an icon keeps its colour and fill and only gains the button's icon.
    if (!style) style = SpriteStyle{};
    style->icon = CodePoint(*it);
  }
  return style;
}

}  // namespace engine
