#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "apps/GameRun.h"
#include "apps/PlayCommand.h"
#include "engine/PersistentStore.h"

struct WindowOptions {
  // Render `frames` frames of a fixed 1/60 s, save the last one as a PNG and stop.
  std::optional<std::filesystem::path> screenshot;
  int frames = 120;
  // Graphics memory (MB) to tune for instead of what the driver reports.
  std::optional<int> graphicsMemory;
  bool showFps = false;
};

// Plays the chosen level in a window until it is closed (or the screenshot is taken).
// Exit 0 when done, 1 without a display or when the screenshot cannot be written, 2 on bad
// options.
int RunWindowed(std::unique_ptr<engine::PersistentStore> store, const RunOptions& run,
                const PlayOptions& play, const WindowOptions& window, std::ostream& err);
