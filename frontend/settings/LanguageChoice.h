#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Which language the game shows: --lang for one run, else the one chosen in the settings
// ("Language"), else the environment's (LANGUAGE, LANG).
class LanguageChoice {
 public:
  // Applies the command line's language when given, else the stored choice, else the
  // environment's. Returns the language in use.
  static std::string Apply(const std::optional<std::string>& commandLine = std::nullopt);
  // Stores the player's choice ("" follows the environment again) and applies it.
  static std::string Choose(std::string_view language);
  // What the settings offer, in order: "" (the system's language), "en", the shipped ones.
  static std::vector<std::string> Choices();
  // A choice's name as its speakers write it ("Deutsch"); "" is the system's, in the language
  // in use.
  static std::string Name(std::string_view language);
};

}  // namespace game
