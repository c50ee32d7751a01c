#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/PersistentStore.h"

struct RunOptions {
  bool headless = false;
  std::uint64_t seed = 0;
  std::optional<std::filesystem::path> settingsFile;
};

// What every way of running the game sets up once its engine exists: settings, the random
// seed and the game's scenes.
void StartServices(const RunOptions& options);

// Runs a scenario script on the given save; returns the runner's exit code.
int RunScript(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options,
              const std::filesystem::path& script, double maxSeconds);

// The game without a window: the bot walks the menu and plays one level on a throwaway save,
// printing a line per screen. Returns the exit code.
int RunGame(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options);
