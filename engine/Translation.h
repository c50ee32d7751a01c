#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The language of every text the player sees. Catalogues are gettext .mo files
// (<LocaleDir>/<language>/LC_MESSAGES/carcombat.mo), read by Boost.Locale, so a language
// works without the system's generated locales. English is the source text itself.
class Translation {
 public:
  // Shows the game in `language` ("de", "pt_BR", "fr_FR.UTF-8", or a LANGUAGE-style list
  // "pt_BR:de"): the first entry with a shipped catalogue wins; "en", "C", empty or nothing
  // shipped is English. Returns the language chosen ("en" for English).
  static std::string Use(std::string_view language);
  // The language Use would choose, without choosing it.
  static std::string Resolve(std::string_view language);
  // The language in use: "en" or a catalogue's name such as "pt_BR".
  static std::string Current();
  // What the environment asks for: LANGUAGE, then LC_ALL, LC_MESSAGES and LANG, as a list
  // for Use. LANGUAGE counts whatever the locale is (glibc ignores it under "C").
  static std::string FromEnvironment();
  // The catalogues found (names of their folders), sorted; English is never among them.
  static std::vector<std::string> Shipped();
  // Where catalogues are looked for: <exe dir>/../locale in the build tree, else an
  // installed game's <prefix>/share/locale. Tests may point it elsewhere.
  static std::filesystem::path CatalogueDir();
  static void SetCatalogueDir(const std::filesystem::path& dir);
};

// `english` in the language in use. A text the catalogue lacks shows in English, with one log
// line per text; one with fewer than two letters ("0/20", "X") is shown as it is. The
// reference stays valid until the language changes.
const std::string& Tr(std::string_view english);
// The plural form of the language for `n` ({1} and the like are left for Fill).
std::string TrN(std::string_view singular, std::string_view plural, int n);
// Marks a text for the catalogues where it is defined (tables, constants); Tr it where shown.
constexpr const char* TrMark(const char* english) { return english; }

// `n` written as the language writes numbers (digit grouping).
std::string FormatNumber(long long n);
// `pattern` with {1}, {2} ... replaced by `args` in order (a translation may move them).
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace engine
