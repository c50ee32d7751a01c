#include "apps/StartLine.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string>& CommandLine() {
  static std::vector<std::string> words;  // what the process was started with: no game state
  return words;
}

// A word as a shell would read it back; control characters become '?' so a word cannot
// forge more log lines.
std::string Quoted(std::string word) {
  std::replace_if(
      word.begin(), word.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
  const bool plain =
      !word.empty() && word.find_first_of(" \t'\"\\$`*?;&|<>()") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

void KeepCommandLine(int argc, const char* const* argv) { CommandLine().assign(argv, argv + argc); }

std::string BuildName() {
  return std::string("carcombat ") + CARCOMBAT_VERSION + " (" + CARCOMBAT_BUILD + ")";
}

std::string StartLine() {
  std::string line = BuildName() + " started as:";
  for (const std::string& word : CommandLine()) line += " " + Quoted(word);
  return line;
}
