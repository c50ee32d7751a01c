/*
 * Plain data for a piece of canvas text: what it says, its colour, its size and which of nine
 * positions it is aligned to.
 */
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Color.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

// A label on the canvas.
class Text final : public Component {
 public:
  std::string text;
  Color color = Color::Black();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  int fontSize = 24;
};

}  // namespace engine
