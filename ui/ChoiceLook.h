#pragma once

#include <string>

#include "engine/ui/Image.h"

namespace game {

// The face of a buy button whose price the coins do not cover.
inline constexpr engine::Color kUnaffordable{0.32f, 0.33f, 0.36f, 1.0f};

// A choice button's face: its sprite, and a highlight colour while it is the chosen one (the
// window draws buttons as tinted panels).
inline void ShowChoice(engine::Image& image, bool chosen, const std::string& chosenSprite,
                       const std::string& otherSprite) {
  image.sprite = chosen ? chosenSprite : otherSprite;
  image.color = chosen ? engine::Color{0.95f, 0.62f, 0.12f, 1.0f} : engine::Color::White();
}

}  // namespace game
