#pragma once

#include <string>
#include <vector>

// Every screen a player can reach, each opened from a fresh save as a player would get there
// (through the buttons where there are any), for the screenshots and the layout check.
namespace tour {

// The screens in the order they are walked: "consent", "privacy", "title", "mode", ...
const std::vector<std::string>& ScreenNames();

// Opens the named screen on the current engine, which must be new and have the game's
// services started. The screen is then as it should be drawn, without another frame. Returns
// what did not come up, or empty.
std::string OpenScreen(const std::string& name);

}  // namespace tour
