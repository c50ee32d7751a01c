/*
 * Shows English source texts in the current language, using the text itself as the key into a
 * gettext catalogue and as the fallback when there is no translation. Use picks a language from a
 * colon-separated list through Resolve and replaces the whole Language state, so remembered texts
 * never outlive their language. Tr, TrN, FormatNumber and Fill read that state. SetCatalogueDir
 * has to come before Use to affect its choice.
 */
#include "engine/Translation.h"

#include <algorithm>
#include <boost/locale.hpp>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Static.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDomain = "carcombat";
constexpr const char* kEnglish = "en";

// Together with equal_to<>, is_transparent lets Tr look up a string_view without building a
// std::string for each call.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>()(text);
  }
};

// Tr returns references into `shown`. They survive later insertions, since the map's nodes do not
// move, but not a Use or a reset, which replace the table.
struct Language {
  std::string name = kEnglish;
  std::optional<std::locale> locale;  // numbers and catalogue; none until first needed
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> shown;
  std::set<std::string, std::less<>> reportedMissing;
};

Static<Language> language;
Static<std::optional<fs::path>> catalogueDirOverride;

std::locale Generate(const std::string& name) {
  boost::locale::generator generator;
  generator.add_messages_path(Translation::CatalogueDir().string());
  generator.add_messages_domain(kDomain);
  return generator(name + ".UTF-8");
}

const std::locale& LocaleInUse() {
  Language& current = language;
  // Only English gets here without a locale: Use generates the others before it installs them, and
  // falls back to English if that throws.
  if (!current.locale) current.locale = Generate(current.name == kEnglish ? "en_US" : current.name);
  return *current.locale;
}

// "de_DE.UTF-8@euro" -> "de_DE".
std::string Bare(std::string_view entry) {
  return std::string(entry.substr(0, entry.find_first_of(".@")));
}

// The shipped catalogue for one entry of a language list, "en" for English, or nothing.
std::optional<std::string> CatalogueFor(const std::string& entry,
                                        const std::vector<std::string>& shipped) {
  if (entry.empty() || entry == "C" || entry == "POSIX") return std::nullopt;
  const std::string code = entry.substr(0, entry.find('_'));
  // English needs no catalogue and ends the search: "en_GB:de" gives English, not German.
  if (code == kEnglish) return kEnglish;
  // The full entry goes before the bare code: "de_AT" takes de_AT if shipped, otherwise de.
  for (const std::string& candidate : {entry, code})
    if (std::find(shipped.begin(), shipped.end(), candidate) != shipped.end()) return candidate;
  // "pt" alone takes the one country's catalogue there is (pt_BR).
  for (const std::string& name : shipped)
    if (name.starts_with(code + "_")) return name;
  return std::nullopt;
}

std::string EnglishName(const std::string& name) {
  static const std::unordered_map<std::string, std::string> names{
      {"de", "German"}, {"fr", "French"}, {"es", "Spanish"}, {"pt_BR", "Brazilian Portuguese"}};
  const auto found = names.find(name);
  return found != names.end() ? found->second : name;
}

// Digits, signs, single letters (a key cap, a close cross) and key hints ("{Stunt1}") are no
// words to translate; the template leaves them out alike (tools/strings).
bool IsWords(std::string_view text) {
  int letters = 0;
  bool inHint = false;
  for (const unsigned char c : text) {
    // True from '{' up to the closing '}', so "{Stunt1} X" counts one letter and is no text to
    // translate, while "Go {Stunt1}" counts two and is.
    inHint = c == '{' || (inHint && c != '}');
    letters += !inHint && std::isalpha(c) != 0;
  }
  return letters >= 2;
}

const std::string& Remember(std::string_view english, std::string shown) {
  return language->shown.emplace(std::string(english), std::move(shown)).first->second;
}

}  // namespace

// Tries the entries from left to right: for "xx:de_AT.UTF-8" with only de shipped, xx finds
// nothing and de_AT gives de. An empty or exhausted list gives English.
std::string Translation::Resolve(std::string_view list) {
  const std::vector<std::string> shipped = Shipped();
  for (std::string_view rest = list;;) {
    const std::size_t colon = rest.find(':');
    if (const auto catalogue = CatalogueFor(Bare(rest.substr(0, colon)), shipped))
      return *catalogue;
    if (colon == std::string_view::npos) return kEnglish;
    rest.remove_prefix(colon + 1);
  }
}

// Returns the language really in use, which is English when the chosen catalogue fails to load.
// The new state is built aside and installed complete.
std::string Translation::Use(std::string_view list) {
  const std::string chosen = Resolve(list);
  Language fresh;
  fresh.name = chosen;
  if (chosen != kEnglish) {
    try {
      fresh.locale = Generate(chosen);
    } catch (const std::exception& error) {
      Log::Error("The " + EnglishName(chosen) + " catalogue cannot be read (" +
                 Log::ForLine(error.what()) + "); showing English");
      fresh.name = kEnglish;
    }
  }
  language = std::move(fresh);
  Log::Info("Language: " + language->name);
  return language->name;
}

std::string Translation::Current() { return language->name; }

// An empty variable counts as unset. LANGUAGE=fr with LANG=de_DE.UTF-8 gives "fr:de_DE.UTF-8"; of
// the other three only the first one set is added.
std::string Translation::FromEnvironment() {
  std::string list;
  const auto add = [&list](const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return false;
    list += (list.empty() ? "" : ":") + std::string(value);
    return true;
  };
  add("LANGUAGE");
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (add(variable)) break;
  return list;
}

std::vector<std::string> Translation::Shipped() {
  std::vector<std::string> names;
  std::error_code ec;
  // A directory that cannot be opened yields no entries, which leaves English as the only choice.
  for (const fs::directory_entry& entry : fs::directory_iterator(CatalogueDir(), ec)) {
    const fs::path catalogue = entry.path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
    if (fs::is_regular_file(catalogue, ec)) names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, and CatalogueFor takes the first country match, so sorting
  // keeps its choice stable.
  std::sort(names.begin(), names.end());
  return names;
}

// For /x/bin/game this is /x/locale if that directory exists, otherwise /x/share/locale, which is
// returned unchecked.
fs::path Translation::CatalogueDir() {
  if (const std::optional<fs::path>& dir = catalogueDirOverride; dir) return *dir;
  std::error_code ec;
  const fs::path exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  const fs::path built = exeDir.parent_path() / "locale";
  if (fs::is_directory(built, ec)) return built;
  return exeDir.parent_path() / "share" / "locale";
}

void Translation::SetCatalogueDir(const fs::path& dir) { catalogueDirOverride = dir; }

const std::string& Tr(std::string_view english) {
  Language& current = language;
  if (auto found = current.shown.find(english); found != current.shown.end()) return found->second;
  // Untranslated text is stored too, because the returned reference must not depend on the
  // caller's buffer.
  if (current.name == kEnglish || !IsWords(english)) return Remember(english, std::string(english));
  const auto& catalogue = std::use_facet<boost::locale::message_format<char>>(LocaleInUse());
  const std::string id(english);
  if (const char* translated = catalogue.get(catalogue.domain(kDomain), nullptr, id.c_str()))
    return Remember(english, translated);
  if (current.reportedMissing.insert(id).second)
    Log::Warning("No " + EnglishName(current.name) + " text for \"" + Log::ForLine(english) +
                 "\"; showing English");
  return Remember(english, id);
}

// English uses the singular for 1 alone, so 0 takes the plural. Elsewhere the catalogue's own
// plural rule picks the form from n, found by the singular text.
std::string TrN(std::string_view singular, std::string_view plural, int n) {
  const std::string english(n == 1 ? singular : plural);
  if (language->name == kEnglish) return english;
  const auto& catalogue = std::use_facet<boost::locale::message_format<char>>(LocaleInUse());
  const std::string id(singular);
  if (const char* translated = catalogue.get(catalogue.domain(kDomain), nullptr, id.c_str(), n))
    return translated;
  // Results are not remembered here as in Tr, so this set is what limits the warning to one per
  // text.
  if (language->reportedMissing.insert(id).second)
    Log::Warning("No " + EnglishName(language->name) + " text for \"" + Log::ForLine(singular) +
                 "\"; showing English");
  return english;
}

std::string FormatNumber(long long n) {
  // No language groups fewer than four digits: the common small counts stay cheap.
  if (n > -1000 && n < 1000) return std::to_string(n);
  std::ostringstream out;
  out.imbue(LocaleInUse());
  out << boost::locale::as::number << n;
  return out.str();
}

// Arguments fill numbered places: "{1} of {2}" with "3" and "10" gives "3 of 10". If formatting
// throws, the pattern is returned unfilled, so the caller still has something to show.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  try {
    // The format keeps references to its arguments until it is written.
    const std::vector<std::string> kept(args.begin(), args.end());
    boost::locale::format format{std::string(pattern)};
    for (const std::string& arg : kept) format % arg;
    return format.str(LocaleInUse());
  } catch (const std::exception& error) {
    Log::Error("Text \"" + Log::ForLine(pattern) +
               "\" cannot be filled in: " + Log::ForLine(error.what()));
    return std::string(pattern);
  }
}

}  // namespace engine
