/*
 * Turns scenario text into numbered lists of words. ParseScenario cuts the text at newlines and
 * hands each piece to SplitWords, which returns its words or sets an error. The first error ends
 * the parse, and the lines gathered so far are dropped.
 */
#include "engine/scenario/ScenarioScript.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

// Words of one line; nullopt with `error` set when a quote is left open.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // The character after a backslash is taken as is, so \n yields a plain n.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return std::nullopt;
      }
      words.push_back(std::move(word));
    } else {
      // A bare word ends only at a blank, so a # or quote inside it is kept: a#b is one word.
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
        ++end;
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

}  // namespace

std::variant<std::vector<ScenarioLine>, ScenarioParseError> ParseScenario(std::string_view text) {
  std::vector<ScenarioLine> lines;
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ++number;
    std::string error;
    auto words = SplitWords(text.substr(start, end - start), error);
    if (!words) return ScenarioParseError{number, error};
    // Blank and comment lines are dropped but still counted, so the numbers match the text.
    if (!words->empty()) lines.push_back({number, std::move(*words)});
    start = end + 1;
  }
  return lines;
}

}  // namespace engine
