#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Width and height of `text` drawn with `font`, broken onto lines at `wrap` pixels when not 0
// (and at its line breaks).
std::optional<glm::vec2> MeasureText(TTF_Font* font, const std::string& text, int wrap);

// How a label is drawn in its box.
struct FittedText {
  int pixelSize = 0;
  int wrap = 0;  // pixels; 0 keeps one line
  glm::vec2 size{0.0f};
  bool fits = false;
};

// A label too wide for its box breaks onto more lines at its spaces (when `mayWrap`); one that
// still does not fit shrinks, down to 60 % of its size, to the largest size that does (a
// translation longer than the English). `measure(pixelSize, wrap)` gives the drawn size. What
// does not fit even then is drawn at the smallest size, and the layout check reports it.
using MeasureFunction = std::function<std::optional<glm::vec2>(int pixelSize, int wrap)>;
std::optional<FittedText> FitText(int pixelSize, glm::vec2 box, bool mayWrap,
                                  const MeasureFunction& measure);

}  // namespace engine
