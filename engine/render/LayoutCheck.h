#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

// A fault in what the window would draw now.
struct LayoutFinding {
  enum class Kind { Overlap, TextDoesNotFit, Covered };
  Kind kind = Kind::Overlap;
  std::string first;   // path of the widget at fault
  std::string second;  // the other widget (empty for a text that does not fit)
  std::string detail;

  std::string Describe() const;
};

// Checks the visible canvases as the window would draw them at `window` pixels:
// - every two visible texts, icons or controls whose drawn rectangles overlap, unless one
//   sits inside the other (a label in its button) or one names the other in `sitsOn`;
// - every text whose size, measured with the font the window draws it in, does not fit its
//   box after wrapping at spaces as the window wraps it;
// - every interactable control that a later drawn visible widget lies over, and every text
//   or icon that a later drawn picture lies over part of.
// What an opaque picture drawn later hides whole is not visible.
std::vector<LayoutFinding> CheckLayout(glm::vec2 window);

}  // namespace engine
