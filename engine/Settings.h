#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game calls settings: web addresses, store links, SDK keys and ad unit ids.
// Each is declared once in assets/settings.json with its default and help text; a user file
// (a flat {"key": "value"} object) may override any of them.
class Settings {
 public:
  // Replaces everything loaded so far. Without an explicit overrides file (--settings FILE)
  // the user's UserFile() is applied when it exists. A malformed overrides file keeps the
  // defaults.
  static void Load(const std::filesystem::path& defaults,
                   const std::optional<std::filesystem::path>& overrides);
  // The first use before any Load loads <AssetsDir>/settings.json and the user's file.
  // Unknown keys read as empty, with a warning.
  static std::string Get(std::string_view key);
  static bool Has(std::string_view key);
  // For tests; an unknown key is added as a non-secret setting.
  static void Set(std::string_view key, std::string_view value);
  static bool IsSecret(std::string_view key);
  static std::string Help(std::string_view key);
  // The value as it may appear in a log line or on screen: secrets are masked.
  static std::string Printable(std::string_view key);
  static std::vector<std::string> Keys();

  // <ConfigDir>/settings.json.
  static std::filesystem::path UserFile();
};

}  // namespace engine
