#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Writes 8-bit RGBA pixels (rows top first) as a PNG; false when the file cannot be written
// or the pixels do not match the size. Deflate "stored" blocks keep it free of zlib.
class PngFile {
 public:
  static bool Write(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba);
};

}  // namespace engine
