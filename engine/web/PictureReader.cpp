/*
 * Turns downloaded bytes into an RGBA texture with stb_image, in steps of rising cost: signature,
 * header, full decode. A step that fails sets error and returns null.
 */
#include "engine/web/PictureReader.h"

#include <stb_image.h>

#include <climits>

namespace engine {
namespace {

bool IsPngOrJpeg(std::string_view bytes) {
  return bytes.starts_with("\x89PNG\r\n\x1a\n") || bytes.starts_with("\xff\xd8\xff");
}

}  // namespace

std::shared_ptr<const Texture> ReadPicture(std::string_view bytes, int maxSide,
                                           std::string& error) {
  // stb_image reads other formats too, so the signature decides first. The size must fit the int
  // passed to it.
  if (!IsPngOrJpeg(bytes) || bytes.size() > INT_MAX) {
    error = "not a PNG or JPEG picture";
    return nullptr;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
    error = std::string("not a picture: ") + stbi_failure_reason();
    return nullptr;
  }
  if (width > maxSide || height > maxSide) {
    error = "picture larger than " + std::to_string(maxSide) + " pixels a side (" +
            std::to_string(width) + "x" + std::to_string(height) + ")";
    return nullptr;
  }
  // Asks for four channels whatever the file holds, so a 10x10 picture is 400 bytes. The pointer
  // frees them on every way out.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(data, size, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) {
    error = std::string("picture could not be decoded: ") + stbi_failure_reason();
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  // Widened before multiplying, so the byte count isn't computed in int.
  texture->rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
  return texture;
}

}  // namespace engine
