/*
 * Moves pixels between PNG files and tightly packed RGBA buffers through the stb libraries.
 */
#include "engine/render/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <string>

#include "engine/Log.h"

namespace engine {

bool PngFile::Write(const std::filesystem::path& file, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  // stb reads exactly this many bytes, so a 2 by 2 picture must bring 16.
  if (rgba.size() != rowBytes * static_cast<std::size_t>(height)) return false;
  return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(),
                        static_cast<int>(rowBytes)) != 0;
}

std::optional<RgbaImage> PngFile::Read(const std::filesystem::path& file) {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb deliver four channels whatever the file holds; `channels` receives the
  // file's own count.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    Log::Error("Image '" + file.string() + "' cannot be read: " + stbi_failure_reason());
    return std::nullopt;
  }
  RgbaImage image{width, height, {}};
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  // The pixels were copied above, so stb's buffer can go.
  stbi_image_free(pixels);
  return image;
}

}  // namespace engine
