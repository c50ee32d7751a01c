/*
 * Keeps recordings of windowed play. The recorder runs from launch and is not reset between runs,
 * so each file saved here holds the whole session up to that moment. Follow is called once a frame
 * and saves when a run ends, then thins out the folder; Close saves the asked-for file a last
 * time.
 */
#include "apps/RunKeeper.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "apps/ReplayCommand.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"

namespace {

// "run-2027-01-04T17-05-00Z-2.ccreplay": when the run ended, and its place in the session.
std::string RunFileName(int run) {
  std::string when = engine::WallClock::ToIso(engine::WallClock::Now());
  // Colons are not allowed in file names on some systems.
  std::replace(when.begin(), when.end(), ':', '-');
  return "run-" + when + "-" + std::to_string(run) + ".ccreplay";
}

}  // namespace

RunKeeper::RunKeeper(nlohmann::ordered_json info, std::optional<std::filesystem::path> file)
    : recorder_(std::move(info)), file_(std::move(file)) {}

std::filesystem::path RunKeeper::Folder() { return engine::Paths::StateDir() / "replays"; }

void RunKeeper::Follow(std::ostream& err) {
  const Outcome now = FinalPanel();
  // True just for the frame that goes from running to a result. A result panel that stays up for
  // 300 frames is saved once, and the next save needs a running frame in between.
  const bool ended = now != Outcome::Running && last_ == Outcome::Running;
  last_ = now;
  if (!ended) return;
  std::error_code code;
  // The error code form does not throw, so a folder that cannot be made does not stop the game.
  std::filesystem::create_directories(Folder(), code);
  const std::filesystem::path run = Folder() / RunFileName(++runs_);
  if (SaveRecording(recorder_, run, err)) {
    engine::Log::Info("Replay of the run kept as " + run.string());
    // Runs after a successful save alone, so a failed one does not cost an older replay.
    Prune(Folder(), kRunsKept);
  }
  if (file_) SaveRecording(recorder_, *file_, err);
}

void RunKeeper::Close(std::ostream& err) {
  if (file_) SaveRecording(recorder_, *file_, err);
}

// Sorted newest first, then everything from index `keep` on is removed: with 12 replays and a keep
// of 10 the two oldest go. A negative `keep` counts as 0 and removes them all. Files with another
// extension are left alone.
void RunKeeper::Prune(const std::filesystem::path& folder, int keep) {
  std::error_code code;
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> runs;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code))
    if (entry.is_regular_file() && entry.path().extension() == ".ccreplay")
      runs.emplace_back(entry.last_write_time(code), entry.path());
  std::sort(runs.begin(), runs.end(), std::greater<>());
  for (std::size_t i = static_cast<std::size_t>(std::max(keep, 0)); i < runs.size(); ++i)
    std::filesystem::remove(runs[i].second, code);
}
