#pragma once

#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "apps/GameRun.h"

// The window sizes the layout is checked at unless one is asked for.
const std::vector<glm::vec2>& UiCheckSizes();

// Parses "WxH"; nothing when it is not two positive whole numbers.
std::optional<glm::vec2> ParseWindowSize(const std::string& text);

// Opens every screen of the tour headless, each on a fresh throwaway save, and prints what
// the layout check finds at each size, one line a finding. Exit 0 when nothing was found, 1
// when something was (or a screen never came up).
int RunUiCheck(const RunOptions& options, const std::vector<glm::vec2>& sizes, std::ostream& out);

// The findings on one screen of the tour at each size, or why it did not come up.
std::vector<std::string> CheckScreen(const std::string& screen,
                                     const std::vector<glm::vec2>& sizes);
