#pragma once

#include <filesystem>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/replay/ReplayRecorder.h"

// How a recorded run was started, for its replay to start it the same way: the command
// ("play", "career", "window-play" or "window"), its options and the build that made it.
nlohmann::ordered_json ReplayInfo(const std::string& command, nlohmann::ordered_json options);
// Writes the run so far; false, with a line on `err`, when the file cannot be written.
bool SaveRecording(const engine::ReplayRecorder& recorder, const std::filesystem::path& file,
                   std::ostream& err);

struct ReplayOptions {
  std::filesystem::path file;
  bool verify = false;  // headless, as fast as it goes; otherwise watched in the window
  bool force = false;   // replay a file made by another build
};

// Sets the recorded run up again in the current engine, as its command did, from the start the
// recording kept; false, with the reason, when this build cannot.
bool StartReplay(const engine::Replay& replay, std::string& problem);
// The replay from the file when this build may play it; null, with a line on `err`, when not.
std::optional<engine::Replay> ReadReplay(const ReplayOptions& options, std::ostream& err);

// `replay FILE --verify` runs the recorded run again headless and checks every state hash:
// exit 0 when all hold, 1 at the first that does not (naming the second, the object and the
// field), 2 when the file cannot be replayed (damaged, another build without --force).
int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);
