// Downloaded pictures (more-games icons, house promotions): whatever arrives is read by the
// same function the downloads use, with the game's size bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/web/PictureReader.h"
#include "engine/web/WebRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto picture =
      engine::ReadPicture(std::string_view(reinterpret_cast<const char*>(data), size),
                          engine::WebLimits{}.maxPictureSide, error);
  if (picture && picture->rgba.size() != static_cast<std::size_t>(picture->width) *
                                             static_cast<std::size_t>(picture->height) * 4)
    __builtin_trap();
  return 0;
}
