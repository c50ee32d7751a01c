#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A decoded picture, 8-bit RGBA rows from the top.
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace engine
