#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// 8-bit RGBA pixels, rows top first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* At(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)) *
                 4];
  }
};

// PNG files through stb_image.
class PngFile {
 public:
  // False when the file cannot be written or the pixels do not match the size.
  static bool Write(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba);
  // Any PNG (converted to RGBA); nothing, with the reason logged, when it cannot be read.
  static std::optional<RgbaImage> Read(const std::filesystem::path& file);
};

}  // namespace engine
