/*
 * Plays a grid of bot runs as child processes of this same program and writes their results, a
 * summary and charts into the output folder. RunBalance checks the options, BalanceGrid lists the
 * combinations, and PlayAll keeps a limited number of children going, each in a numbered folder
 * with its own save, log and output files. Collect turns a finished child's output into one JSON
 * line, after which its folder can go. Lines are stored by grid position, so the result order does
 * not depend on which child ends first.
 */
#include "apps/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>

#include "apps/BalanceCharts.h"
#include "apps/BalanceSummary.h"
#include "engine/store/PersistentStore.h"
#include "persistence/PersistentKeys.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

constexpr int kLevelsMode = 0;
constexpr int kEnvironments = 4;
constexpr int kAllLevelsOpen = 21;
// Longest stretch of a failed run's error output kept in runs.json.
constexpr std::size_t kErrorTail = 400;

// What a few hours of play leave in a save.
constexpr int kProgressedCoins = 30000;
constexpr int kProgressedBullets = 300;
constexpr int kProgressedMissiles = 40;
constexpr int kProgressedHealthKits = 5;
constexpr int kProgressedNitrous = 10;
constexpr int kProgressedLevels = 40;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The result is expected on the last line of a run's output, so anything printed before it is
// skipped. Trailing newlines are ignored: "a\nb\n\n" gives "b", and text of nothing but newlines
// gives an empty string.
std::string LastLine(const std::string& text) {
  std::size_t end = text.find_last_not_of("\n");
  if (end == std::string::npos) return {};
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end + 1 - (start == std::string::npos ? 0 : start + 1));
}

// The save folder inside `dir` is passed as the data directory, so runs side by side do not share
// progress. Whether the save is a progressed one is not passed on; the files already in that
// folder decide it.
std::vector<std::string> PlayArguments(const fs::path& self, const BalanceRun& run,
                                       const fs::path& dir, double maxSeconds) {
  // A stream writes 90 as "90", where std::to_string would give "90.000000".
  std::ostringstream seconds;
  seconds << maxSeconds;
  return {self.string(),
          "--data-dir",
          (dir / "save").string(),
          "--headless",
          "--seed",
          std::to_string(run.seed),
          "play",
          "--mode",
          std::to_string(run.mode),
          "--env",
          std::to_string(run.env),
          "--level",
          std::to_string(run.level),
          "--vehicle",
          std::to_string(run.vehicle),
          "--bot",
          "--max-seconds",
          seconds.str()};
}

// The parent's environment with the log sent into the run's own folder: runs side by side
// must not roll one log file over each other.
std::vector<std::string> RunEnvironment(const fs::path& dir) {
  std::vector<std::string> words;
  // An inherited value is dropped, because with two entries of the same name a lookup may find the
  // old one.
  for (char** entry = environ; *entry; ++entry)
    if (std::string_view(*entry).rfind("XDG_STATE_HOME=", 0) != 0) words.emplace_back(*entry);
  words.push_back("XDG_STATE_HOME=" + (dir / "state").string());
  return words;
}

// Builds the null-terminated array that posix_spawn expects. The pointers reach into `words`,
// which must outlive them and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts one run with its output in files of its folder; -1 when it cannot start.
pid_t Start(const fs::path& self, const BalanceRun& run, const fs::path& dir, double maxSeconds) {
  std::vector<std::string> args = PlayArguments(self, run, dir, maxSeconds);
  std::vector<std::string> env = RunEnvironment(dir);
  const std::string outFile = (dir / "out.json").string();
  const std::string errFile = (dir / "err.log").string();
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // An empty standard input keeps a child from waiting on the terminal.
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting errno, and it does not search PATH, so
  // `self` has to be a real path. The two temporary arrays live until the call returns.
  const int failed = posix_spawn(&pid, args[0].c_str(), &files, nullptr, Pointers(args).data(),
                                 Pointers(env).data());
  posix_spawn_file_actions_destroy(&files);
  return failed ? -1 : pid;
}

// The run's bot line with the save it played, or what went wrong.
ordered_json Collect(const BalanceRun& run, const fs::path& dir, int status) {
  // A child ended by a signal is reported the way shells do it: signal 9 gives 137.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // With exceptions switched off, a line that is not JSON comes back as a discarded value and is
  // handled below.
  ordered_json line = ordered_json::parse(LastLine(ReadFile(dir / "out.json")), nullptr, false);
  if (line.is_discarded() || !line.is_object()) {
    const std::string errors = ReadFile(dir / "err.log");
    // Rebuilt from the grid so that the failed run can still be identified. The "error" key is
    // present even when the error output was empty, and the charts go by the key.
    line = ordered_json{
        {"mode", run.mode},
        {"env", run.env},
        {"level", run.level},
        {"vehicle", run.vehicle},
        {"seed", run.seed},
        {"error", errors.size() > kErrorTail ? errors.substr(errors.size() - kErrorTail) : errors}};
  }
  line["save"] = run.progressed ? "progressed" : "fresh";
  line["exit"] = code;
  return line;
}

fs::path MakeRunFolder(const fs::path& root, std::size_t index) {
  const fs::path dir = root / std::to_string(index);
  fs::create_directories(dir / "save");
  fs::create_directories(dir / "state");
  return dir;
}

// What is needed to match a finished process with its place in the grid and its folder.
struct Running {
  std::size_t index = 0;
  fs::path dir;
};

// Plays every run, at most `jobs` at once; the lines come back in grid order.
std::vector<ordered_json> PlayAll(const fs::path& self, const std::vector<BalanceRun>& grid,
                                  const BalanceOptions& options, int jobs, const fs::path& root,
                                  std::ostream& err) {
  // Sized up front, so each result can be written to its own index in whatever order the children
  // end.
  std::vector<ordered_json> lines(grid.size());
  std::map<pid_t, Running> running;
  std::size_t next = 0;
  while (next < grid.size() || !running.empty()) {
    while (next < grid.size() && static_cast<int>(running.size()) < jobs) {
      const fs::path dir = MakeRunFolder(root, next);
      // The save must be in place before the child starts and opens it.
      if (grid[next].progressed) WriteProgressedSave(dir / "save");
      const pid_t pid = Start(self, grid[next], dir, options.maxSeconds);
      if (pid < 0) {
        // On Linux this wait status decodes as a normal exit with code 127, the code shells use
        // for a command that was not found. No output was written, so Collect produces an error
        // line.
        lines[next] = Collect(grid[next], dir, 127 << 8);
        err << "carcombat balance: could not start " << self << "\n";
      } else {
        running[pid] = Running{next, dir};
      }
      ++next;
    }
    // If none of the starts worked, there is no child to wait for.
    if (running.empty()) continue;
    int status = 0;
    const pid_t done = waitpid(-1, &status, 0);
    const auto it = running.find(done);
    if (it == running.end()) continue;
    lines[it->second.index] = Collect(grid[it->second.index], it->second.dir, status);
    std::error_code ignored;
    // Comes after Collect, which reads the output from this folder. Clearing it at once keeps disk
    // use near the number of running jobs and not the size of the grid.
    fs::remove_all(it->second.dir, ignored);
    running.erase(it);
  }
  return lines;
}

// Returns the first problem found, or an empty string when the options can be used. A jobs value
// of 0 is allowed and means one per hardware thread.
std::string CheckOptions(const BalanceOptions& options) {
  if (options.runs < 1) return "--runs must be 1 or more";
  if (options.jobs < 0) return "--jobs must not be negative";
  if (options.out.empty()) return "--out needs a folder";
  const auto outside = [](const std::vector<int>& values, int low, int high) {
    return std::any_of(values.begin(), values.end(),
                       [&](int value) { return value < low || value > high; });
  };
  if (outside(options.modes, 0, 3)) return "--modes lie in 0..3";
  if (outside(options.arenas, 0, kEnvironments - 1)) return "--arenas lie in 0..3";
  if (outside(options.levels, 0, 19)) return "--levels lie in 0..19";
  if (outside(options.vehicles, 0, 25)) return "--vehicles lie in 0..25";
  return {};
}

bool WriteJson(const fs::path& file, const ordered_json& value) {
  std::ofstream out(file);
  out << value.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

// Levels vary in the levels mode alone; other modes get the single level 0. Modes 0 and 1 with one
// arena, levels 0 and 5, one car and two runs give 8 + 4 = 12 entries. Seeds count from 1, so both
// kinds of save are played with the same seeds.
std::vector<BalanceRun> BalanceGrid(const BalanceOptions& options) {
  std::vector<BalanceRun> grid;
  for (int mode : options.modes)
    for (int env : options.arenas)
      for (int level : mode == kLevelsMode ? options.levels : std::vector<int>{0})
        for (int vehicle : options.vehicles)
          for (bool progressed : {false, true})
            for (int seed = 1; seed <= options.runs; ++seed)
              grid.push_back({mode, env, level, vehicle, seed, progressed});
  return grid;
}

// Fills the folder that PlayArguments later names as the child's data directory.
void WriteProgressedSave(const fs::path& dataDir) {
  auto store = engine::PersistentStore::Open(dataDir / "prefs.db");
  if (!store) return;
  namespace keys = game::keys;
  store->SetInt(keys::coins.name, kProgressedCoins);
  store->SetInt(keys::bulletCount.name, kProgressedBullets);
  store->SetInt(keys::missileCount.name, kProgressedMissiles);
  store->SetInt(keys::healthCount.name, kProgressedHealthKits);
  store->SetInt(keys::nosCount.name, kProgressedNitrous);
  store->SetInt(keys::levelsCompleted.name, kProgressedLevels);
  for (int env = 0; env < kEnvironments; ++env)
    store->SetInt(keys::unlockLevelWRTEnv.Name(env), kAllLevelsOpen);
}

// Returns 2 for unusable options, 1 when folders or results cannot be written and 0 otherwise. A
// run that fails does not change this; it appears as an error line in runs.json.
int RunBalance(const fs::path& self, const BalanceOptions& options, std::ostream& out,
               std::ostream& err) {
  if (const std::string problem = CheckOptions(options); !problem.empty()) {
    err << "carcombat balance: " << problem << "\n";
    return 2;
  }
  std::error_code failed;
  fs::create_directories(options.out, failed);
  const fs::path root = options.out / "runs.tmp";
  // This path lies inside the output folder, so one check after it also covers a failure of the
  // call before.
  fs::create_directories(root, failed);
  if (failed) {
    err << "carcombat balance: cannot make " << root << ": " << failed.message() << "\n";
    return 1;
  }
  const std::vector<BalanceRun> grid = BalanceGrid(options);
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  const int jobs = options.jobs > 0
                       ? options.jobs
                       : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // Flushed so that the line appears before the long wait for the runs.
  out << "balance: " << grid.size() << " runs, " << jobs << " at a time\n" << std::flush;
  const std::vector<ordered_json> runs = PlayAll(self, grid, options, jobs, root, err);
  fs::remove_all(root, failed);

  const ordered_json summary = SummariseBalance(runs);
  const std::vector<std::string> pictures = DrawBalanceCharts(runs, options.out);
  if (!WriteJson(options.out / "runs.json", runs) ||
      !WriteJson(options.out / "summary.json", summary) || pictures.empty()) {
    err << "carcombat balance: cannot write into " << options.out << "\n";
    return 1;
  }
  out << summary.dump(1) << "\n";
  for (const std::string& picture : pictures) out << "balance: wrote " << picture << "\n";
  return 0;
}
