/*
 * Runs the built game as a child process to check that a run recorded in a window replays
 * identically, and prunes a folder of made-up replays to check which survive. The window test
 * passes its result from one process to the next through files in a temporary folder: the first
 * writes the replay and the later ones read it back. Exit codes are the evidence.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "apps/RunKeeper.h"
#include "engine/replay/ReplayFile.h"
#include "support/StoreFiles.h"

namespace {

using namespace storefiles;

bool Xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Goes through the shell, so callers have to quote paths themselves. The prefix lets xvfb-run wrap
// the binary. The result is the exit code, or -1 when the command did not exit normally, so that
// case cannot pass for 0.
int Carcombat(const std::string& prefix, const std::string& arguments) {
  const std::string command =
      prefix + " \"" + CARCOMBAT_BIN + "\" " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Recorded in the window, verified headless, and watched in the window to its end with every
// state check holding there too: drawing changed nothing.
TEST(ReplayWindowTest, AWindowRunVerifiesHeadlessAndWatchesTheSame) {
  if (!Xvfb()) GTEST_SKIP() << "xvfb-run is not on PATH (apt-get install xvfb xauth)";
  TempDir dir;
  const fs::path replay = dir / "window.ccreplay";
  ASSERT_EQ(Carcombat("xvfb-run -a", "--data-dir " + Quoted(dir.path()) +
                                         " play --mode 0 --env 0 --level 0 --vehicle 0 --bot"
                                         " --screenshot " +
                                         Quoted(dir / "shot.png") + " --frames 30 --record " +
                                         Quoted(replay)),
            0);
  ASSERT_TRUE(fs::exists(replay));
  EXPECT_EQ(Carcombat("", "replay " + Quoted(replay) + " --verify"), 0);
  std::string error;
  std::optional<engine::Replay> read = engine::Replay::Read(replay, &error);
  ASSERT_TRUE(read) << error;
  // One frame more than the replay holds: 30 recorded frames are watched with --frames 31.
  const std::string watch = " --frames " + std::to_string(read->frames.size() + 1);
  EXPECT_EQ(Carcombat("xvfb-run -a", "replay " + Quoted(replay) + " --screenshot " +
                                         Quoted(dir / "watched.png") + watch),
            0);
}

// The last runs' folder keeps the newest ten replays, whatever their names say.
TEST(ReplayWindowTest, TheNewestTenRunsAreKept) {
  TempDir dir;
  const auto start = fs::file_time_type::clock::now();
  for (int i = 0; i < 13; ++i) {
    // Names run against the times: i = 0 writes run-13 as the oldest and i = 12 writes run-1 as
    // the newest. Keeping ten leaves i = 3 to 12, which is run-10 down to run-1.
    const fs::path file = dir.path() / ("run-" + std::to_string(13 - i) + ".ccreplay");
    WriteBytes(file, "x");
    fs::last_write_time(file, start + std::chrono::seconds(i));
  }
  WriteBytes(dir / "notes.txt", "kept: not a replay");
  RunKeeper::Prune(dir.path(), RunKeeper::kRunsKept);
  int left = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().extension() == ".ccreplay") ++left;
  EXPECT_EQ(left, 10);
  EXPECT_FALSE(fs::exists(dir / "run-13.ccreplay")) << "the oldest goes";
  EXPECT_FALSE(fs::exists(dir / "run-11.ccreplay"));
  EXPECT_TRUE(fs::exists(dir / "run-10.ccreplay"));
  EXPECT_TRUE(fs::exists(dir / "run-1.ccreplay")) << "the newest stays";
  EXPECT_TRUE(fs::exists(dir / "notes.txt"));
}

}  // namespace
