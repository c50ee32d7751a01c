#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Named data files from the assets folder, read on first request.
class Resources {
 public:
  // <AssetsDir>/<name>.json, kept until the engine restarts. nullptr (with an error line)
  // when the name is not a plain resource name or the file is missing or malformed.
  static const nlohmann::json* Load(std::string_view name);
  // Reads from dir instead of Paths::AssetsDir(). Forgets what was loaded, so pointers from
  // earlier loads must not be kept across the call.
  static void SetAssetsDir(const std::filesystem::path& dir);
  static std::filesystem::path AssetsDir();

  // Any JSON file. On failure fills error with a reason that never quotes the file's content,
  // since some files carry keys.
  static std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file,
                                                    std::string& error);
};

}  // namespace engine
