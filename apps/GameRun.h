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

// Starts the game on the given save and runs it until it quits. Returns the exit code.
int RunGame(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options);
