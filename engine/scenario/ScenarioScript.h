#pragma once

#include <variant>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of a scenario: a command word and its arguments, quotes removed.
struct ScenarioLine {
  int number = 0;
  std::vector<std::string> words;
};

struct ScenarioParseError {
  int line = 0;
  std::string message;
};

// Splits a scenario into lines of words. `#` starts a comment outside quotes; "..." is one
// word, with \" and \\ inside. Returns the first malformed line instead.
std::variant<std::vector<ScenarioLine>, ScenarioParseError> ParseScenario(std::string_view text);

}  // namespace engine
