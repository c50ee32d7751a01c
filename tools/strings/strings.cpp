// Writes the texts the game's data files show to the player as a gettext template, so the
// catalogues can be checked against them and translators' tools can merge them.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Source {
  std::string files;  // a file, or a folder whose .json files all count
  std::vector<std::string> members;
};

// Where the data files hold player-visible texts. The game passes each through Tr where it
// shows it; vehicle names are names and stay as they are.
const std::vector<Source> kSources{
    {"ui", {"text"}},
    {"Achievements.json", {"header"}},
    {"rewards.json", {"label", "name"}},
    {"controls.json", {"label"}},
};

// Digits, signs and single letters (a key cap, a close cross) are not words to translate, nor
// is a key hint ("{Stunt1}", which shows the key bound to that action).
// Tr shows such texts as they are.
bool IsWords(const std::string& text) {
  int letters = 0;
  bool inHint = false;
  for (const unsigned char c : text) {
    inHint = c == '{' || (inHint && c != '}');
    letters += !inHint && std::isalpha(c) != 0;
  }
  return letters >= 2;
}

struct Entry {
  std::string text;
  std::vector<std::string> references;
};

void Collect(const nlohmann::json& value, const Source& source, const std::string& reference,
             std::vector<Entry>& entries) {
  if (value.is_array()) {
    for (const auto& item : value) Collect(item, source, reference, entries);
    return;
  }
  if (!value.is_object()) return;
  for (const auto& [key, member] : value.items()) {
    const bool shown =
        std::find(source.members.begin(), source.members.end(), key) != source.members.end();
    if (shown && member.is_string() && IsWords(member.get<std::string>())) {
      const std::string text = member.get<std::string>();
      auto at = std::find_if(entries.begin(), entries.end(),
                             [&](const Entry& entry) { return entry.text == text; });
      if (at == entries.end()) at = entries.insert(entries.end(), Entry{text, {}});
      if (std::find(at->references.begin(), at->references.end(), reference) ==
          at->references.end())
        at->references.push_back(reference);
    }
    Collect(member, source, reference, entries);
  }
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: carcombat_strings ASSETS_DIR OUTPUT.pot\n";
    return 2;
  }
  const fs::path assets = argv[1];
  std::vector<Entry> entries;
  for (const Source& source : kSources) {
    std::vector<fs::path> files;
    if (fs::is_directory(assets / source.files)) {
      for (const auto& entry : fs::recursive_directory_iterator(assets / source.files))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    } else {
      files.push_back(assets / source.files);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
      if (data.is_discarded()) {
        std::cerr << "carcombat_strings: " << file << " is not JSON\n";
        return 1;
      }
      Collect(data, source, "assets/" + fs::relative(file, assets).generic_string(), entries);
    }
  }
  std::ofstream out(argv[2]);
  out << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  for (const Entry& entry : entries) {
    out << "\n#:";
    for (const std::string& reference : entry.references) out << " " << reference;
    out << "\nmsgid " << Quoted(entry.text) << "\nmsgstr \"\"\n";
  }
  return out ? 0 : 1;
}
