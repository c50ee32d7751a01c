#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <optional>

#include "apps/GameRun.h"

// Opens every screen of the tour in a window of `size`, each on a fresh throwaway save, and
// writes each as DIR/NN-name.png. Exit 0 when every screen was written, 1 when one did not
// come up or could not be written, 4 (kNoDisplay) when no window opens.
int RunShots(const RunOptions& options, const std::filesystem::path& dir, glm::vec2 size,
             std::ostream& out, std::ostream& err);

// The scenario command "screenshot FILE [WxH]": the window draws the state the script has
// reached and writes it as a PNG. The window opens on the first shot and lasts the run.
void AddScreenshotScenarioCommand();

// Whether a scenario script has a "screenshot" line, so needs a display.
bool ScriptTakesScreenshots(const std::filesystem::path& script);

// Without a display, runs this very command line again under xvfb-run (when it is on the
// path) and returns its exit code; nothing when there is a display or no Xvfb, and the
// command goes on here.
std::optional<int> RerunUnderXvfb(int argc, char** argv);
