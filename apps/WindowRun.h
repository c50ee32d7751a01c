#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "apps/GameRun.h"
#include "apps/PlayCommand.h"
#include "engine/store/PersistentStore.h"

struct WindowOptions {
  // Render `frames` frames of a fixed 1/60 s, save the last one as a PNG and stop.
  std::optional<std::filesystem::path> screenshot;
  int frames = 120;
  // A plain start opens at the consent screen, which leads on to the menu.
  bool startAtConsent = false;
  // Graphics memory (MB) to tune for instead of what the driver reports.
  std::optional<int> graphicsMemory;
  bool showFps = false;
  // Every run is recorded; each finished one goes to the last runs' folder and, when set, here.
  std::optional<std::filesystem::path> record;
  // --lang, for a window shown before the save (and its choice of language) is open.
  std::optional<std::string> language;
};

// Sets a windowed run up before its first frame, as the window does: the device tuning, the
// player's controls, the first scene. Replays set a recorded run up through it too.
void SetUpWindowGame(const std::optional<PlayOptions>& play, const WindowOptions& options,
                     const AddControls& controls);
nlohmann::ordered_json Describe(const std::optional<PlayOptions>& play,
                                const WindowOptions& options);
// Reads back what Describe wrote.
void ReadWindowRun(const nlohmann::ordered_json& described, std::optional<PlayOptions>& play,
                   WindowOptions& options);

// Links and notifications go to the desktop's own helpers (xdg-open, notify-send), started
// without a shell; until then they are only logged, as headless runs and tests keep them.
void UseDesktopHelpers();

// Starts at the menu, or plays the chosen level, in a window until it is closed (or the
// screenshot is taken). Exit 0 when done, 1 when the screenshot cannot be written, 2 on bad
// options, kNoDisplay (with the store untouched) when no window can be opened; the reason
// is printed unless the run was the plain start at the menu.
constexpr int kNoDisplay = 4;
int RunWindowed(std::unique_ptr<engine::PersistentStore>& store, const RunOptions& run,
                const std::optional<PlayOptions>& play, const WindowOptions& window,
                std::ostream& err);

// Shows why a windowed run cannot start (the save is in use, say) in the window, with a QUIT
// button, until the player closes it, or, with a screenshot asked for, shoots it. Exit 1, or
// kNoDisplay when no window can be opened.
int ShowStartProblem(const std::string& problem, const WindowOptions& window);
