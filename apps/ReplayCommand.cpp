/*
 * Describes how a run was started, saves its recording, and plays a saved run again headless to
 * see whether it still reaches the same states. ReadReplay turns away a file that cannot be read
 * or that comes from another build. StartReplay then brings up the services, puts back the
 * recorded start and runs the recorded command's own setup, so an engine has to exist before it is
 * called. RunReplay makes its playback after that and gives its verdict as one JSON line on `out`,
 * with the explanation of a failure on `err`.
 */
#include "apps/ReplayCommand.h"

#include <chrono>
#include <ostream>

#include "apps/CareerCommand.h"
#include "apps/GameRun.h"
#include "apps/PlayCommand.h"
#include "apps/StartLine.h"
#include "apps/WindowRun.h"
#include "engine/Engine.h"
#include "engine/replay/ReplayPlayback.h"
#include "engine/replay/StateHash.h"

nlohmann::ordered_json ReplayInfo(const std::string& command, nlohmann::ordered_json options) {
  return {{"build", BuildName()}, {"command", command}, {"options", std::move(options)}};
}

bool SaveRecording(const engine::ReplayRecorder& recorder, const std::filesystem::path& file,
                   std::ostream& err) {
  std::string error;
  if (recorder.Finish().Write(file, &error)) return true;
  err << "carcombat: the replay was not saved: " << error << "\n";
  return false;
}

namespace {

using Clock = std::chrono::steady_clock;

void AddReplayControls(engine::GameObject& object) {
  object.AddComponent<engine::ReplayControls>();
}

// Sets the recorded run up again as its command did; false for a command this build does
// not know.
bool SetUpAgain(const nlohmann::ordered_json& info, std::string& problem) {
  // A file without a command gives an empty string, which matches no case below and ends in the
  // refusal.
  const std::string command = info.value("command", std::string());
  const nlohmann::ordered_json options = info.value("options", nlohmann::ordered_json::object());
  if (command == "play") {
    const PlayOptions play = ReadPlayOptions(options);
    // Checked before the setup, so rejected options leave the game unbuilt and `problem` carries
    // the reason back.
    if (problem = CheckPlayOptions(play); !problem.empty()) return false;
    SetUpPlay(play, AddReplayControls);
    return true;
  }
  if (command == "window") {
    std::optional<PlayOptions> play;
    WindowOptions window;
    ReadWindowRun(options, play, window);
    if (play)
      if (problem = CheckPlayOptions(*play); !problem.empty()) return false;
    SetUpWindowGame(play, window, AddReplayControls);
    return true;
  }
  if (command == "career") {
    SetUpCareer(AddReplayControls);
    return true;
  }
  problem = "the replay was made by a command this build cannot replay ('" + command + "')";
  return false;
}

}  // namespace

bool StartReplay(const engine::Replay& replay, std::string& problem) {
  RunOptions run;
  // Headless for the watched replay too: the viewer also comes through here and draws with
  // renderers of its own.
  run.headless = true;
  run.seed = replay.info.value("seed", std::uint64_t{0});
  StartServices(run);
  // Goes in before the setup, so that the command begins from the recorded state and not from that
  // of a fresh store.
  engine::ReplayPlayback::RestoreStart(replay.info);
  return SetUpAgain(replay.info, problem);
}

std::optional<engine::Replay> ReadReplay(const ReplayOptions& options, std::ostream& err) {
  std::string error;
  std::optional<engine::Replay> replay = engine::Replay::Read(options.file, &error);
  if (!replay) {
    err << "carcombat replay: " << options.file.string() << ": " << error << "\n";
    return std::nullopt;
  }
  // A file that names no build counts as another build's and needs --force as well.
  const std::string build = replay->info.value("build", std::string("an unknown build"));
  if (build != BuildName() && !options.force) {
    err << "carcombat replay: " << options.file.string() << " was made by " << build
        << " and this is " << BuildName()
        << "; another build may simulate differently (--force replays it anyway)\n";
    return std::nullopt;
  }
  return replay;
}

int RunReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err) {
  const std::optional<engine::Replay> replay = ReadReplay(options, err);
  if (!replay) return 2;
  // The in-memory store keeps the replayed run out of the player's save.
  engine::Engine engine(engine::PersistentStore::InMemory());
  std::string error;
  if (!StartReplay(*replay, error)) {
    err << "carcombat replay: " << options.file.string() << ": " << error << "\n";
    return 2;
  }
  engine::ReplayPlayback playback(*replay);
  const Clock::time_point started = Clock::now();
  // Ends at the first mismatch, since later differences would mostly follow from it, or when
  // Step() has no frame left.
  while (!playback.mismatch() && playback.Step()) {
  }
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  const double simulated = engine.time().realtime;
  // 120 simulated seconds replayed in 4 real ones give a speed of 30; a clock that measured no
  // time gives 0 instead of a division by zero.
  nlohmann::ordered_json line{{"file", options.file.string()},
                              {"frames", playback.frame()},
                              {"sim_seconds", simulated},
                              {"checks", replay->checks.size()},
                              {"speed", wall > 0 ? simulated / wall : 0.0}};
  if (const auto& mismatch = playback.mismatch()) {
    line["result"] = "differs";
    line["second"] = mismatch->second;
    line["object"] = mismatch->owner;
    line["field"] = mismatch->field;
    out << line.dump() << "\n";
    err << "carcombat replay: " << mismatch->text << "\n";
    return 1;
  }
  line["state_hash"] = engine::StateHash::Hex(engine::StateHash::Now());
  // The checks sample the run, so the end state is compared too and can fail when each of them
  // held.
  if (!playback.FinalHashMatches()) {
    line["result"] = "differs";
    out << line.dump() << "\n";
    err << "carcombat replay: every check held but the final state differs (recorded "
        << engine::StateHash::Hex(replay->finalHash) << ")\n";
    return 1;
  }
  line["result"] = "match";
  out << line.dump() << "\n";
  return 0;
}
