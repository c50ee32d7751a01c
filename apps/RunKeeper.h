#pragma once

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>

#include "apps/PlayCommand.h"
#include "engine/replay/ReplayRecorder.h"

// The windowed game's replays: every run is recorded from the launch on, and each time a level
// or the coin run reaches its result screen the replay so far goes to the last runs' folder
// (the newest ten are kept) and, when one was asked for, to that file.
class RunKeeper {
 public:
  static constexpr int kRunsKept = 10;

  RunKeeper(nlohmann::ordered_json info, std::optional<std::filesystem::path> file);
  // After every frame.
  void Follow(std::ostream& err);
  // When the window closes: the asked-for file gets the whole session.
  void Close(std::ostream& err);

  // $XDG_STATE_HOME/carcombat/replays (else ~/.local/state/carcombat/replays).
  static std::filesystem::path Folder();
  // Leaves the newest `keep` replays of the folder, by the time they were written.
  static void Prune(const std::filesystem::path& folder, int keep);

 private:
  engine::ReplayRecorder recorder_;
  std::optional<std::filesystem::path> file_;
  Outcome last_ = Outcome::Running;
  int runs_ = 0;
};
