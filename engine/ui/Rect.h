#pragma once

namespace engine {

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  bool operator==(const Rect&) const = default;
};

}  // namespace engine
