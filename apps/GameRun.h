#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/PersistentStore.h"

struct RunOptions {
  bool headless = false;
  std::uint64_t seed = 0;
  std::optional<std::filesystem::path> settingsFile;
  // Where progression events go (the save folder); none keeps them in memory.
  std::optional<std::filesystem::path> analyticsFile;
  // --lang; none takes the settings' choice, else the environment's.
  std::optional<std::string> language;
};

// What every way of running the game sets up once its engine exists: settings, the random
// seed and the game's scenes.
void StartServices(const RunOptions& options);

// What the save file holds for an integer key, without changes it refused: what a run
// reports, so its figures are what the next launch finds.
int SavedInt(std::string_view key, int fallback = 0);

// Exit code 4, with a line on `err`, once the save has refused a change of this run: one
// that moved coins with other values is dropped whole (a purchase, a level's win), others
// wait for a retry. 0 otherwise.
int SaveRefusals(std::ostream& err, std::string_view command);

// Runs a scenario script on the given save; returns the runner's exit code, or 4 (with a
// line on stderr) when every expectation held but the save refused a change of the run.
int RunScript(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options,
              const std::filesystem::path& script, double maxSeconds);

// The game without a window: the bot walks the menu and plays one level on a throwaway save,
// printing a line per screen. Returns the exit code.
int RunGame(std::unique_ptr<engine::PersistentStore> store, const RunOptions& options);
