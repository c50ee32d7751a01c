/*
 * Settles the language in use and supplies the choices and names for the settings. Choose() stores
 * first, because Apply() reads the stored value back.
 */
#include "frontend/settings/LanguageChoice.h"

#include <map>

#include "engine/Translation.h"
#include "persistence/PersistentKeys.h"

namespace game {

std::string LanguageChoice::Apply(const std::optional<std::string>& commandLine) {
  // Used without being stored, so a later run without the option returns to the player's choice.
  if (commandLine) return engine::Translation::Use(*commandLine);
  const std::string stored = keys::language.Get();
  return engine::Translation::Use(stored.empty() ? engine::Translation::FromEnvironment() : stored);
}

std::string LanguageChoice::Choose(std::string_view language) {
  keys::language.Set(language);
  return Apply();
}

std::vector<std::string> LanguageChoice::Choices() {
  std::vector<std::string> choices{"", "en"};
  for (const std::string& shipped : engine::Translation::Shipped()) choices.push_back(shipped);
  return choices;
}

std::string LanguageChoice::Name(std::string_view language) {
  static const std::map<std::string, std::string, std::less<>> names{
      {"en", "English"},
      {"de", "Deutsch"},
      {"es", "Español"},
      {"fr", "Français"},
      {"pt_BR", "Português (Brasil)"}};
  if (language.empty()) return engine::Tr("SYSTEM");
  const auto found = names.find(language);
  // A shipped language without an entry in the map is shown by its code, so adding a catalogue
  // does not require a change here.
  return found != names.end() ? found->second : std::string(language);
}

}  // namespace game
