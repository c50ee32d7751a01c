// A settings file from anywhere, as the user's overrides or as the defaults: the first byte
// picks which.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/platform/Paths.h"
#include "fuzz/Scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Log::SetConsole(false);
  const auto& file = ScratchPath("settings.json");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  const auto shipped = engine::Paths::AssetsDir() / "settings.json";
  if (data[0] & 1)
    engine::Settings::Load(file, std::nullopt);
  else
    engine::Settings::Load(shipped, file);
  for (const auto& key : engine::Settings::Keys()) engine::Settings::Printable(key);
  return 0;
}
