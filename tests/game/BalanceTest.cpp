/*
 * Checks the balance tool from its parts to the whole: the grid of runs to play, the summary
 * worked out from their result lines, the progressed save, and the finished binary. The first
 * three call the functions directly. The last starts the binary through the shell and reads its
 * report folder, so it depends on the grid, both saves and the summary working together.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/BalanceCommand.h"
#include "apps/BalanceSummary.h"
#include "engine/store/PersistentStore.h"
#include "support/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

TEST(BalanceGridTest, LevelsOnlyInTheLevelsModeAndEveryCellOnBothSaves) {
  BalanceOptions options;
  options.runs = 3;
  options.modes = {0, 1};
  options.arenas = {0, 2};
  options.levels = {0, 5, 19};
  options.vehicles = {0, 25};
  // Survival ignores the levels list: 2 arenas x 2 cars x 2 saves x 3 seeds make its 24 runs, all
  // at level 0.
  const std::vector<BalanceRun> grid = BalanceGrid(options);
  // levels: 2 arenas x 3 levels x 2 cars x 2 saves x 3 seeds; survival: one level each.
  EXPECT_EQ(grid.size(), 72u + 24u);
  int progressed = 0;
  for (const BalanceRun& run : grid) {
    if (run.mode == 1) {
      EXPECT_EQ(run.level, 0);
    }
    EXPECT_GE(run.seed, 1);
    EXPECT_LE(run.seed, 3);
    progressed += run.progressed ? 1 : 0;
  }
  // Half of the 96 runs, since each cell is played on both saves.
  EXPECT_EQ(progressed, 48);
}

// Builds the result line of one finished run. Kills are the sum of the three weapons, so the
// shares worked out from them stay consistent.
ordered_json Line(int mode, int vehicle, const char* outcome, int bullet, int missile, int ram,
                  int requests, int failures) {
  return {{"mode", mode},
          {"vehicle", vehicle},
          {"outcome", outcome},
          {"kills", bullet + missile + ram},
          {"damage_taken", 100},
          {"kills_by_weapon", {{"bullet", bullet}, {"missile", missile}, {"ram", ram}}},
          {"path_requests", requests},
          {"path_failures", failures},
          {"save", "fresh"}};
}

// The crashed run has no outcome or kills; it counts under errors and stays out of every rate.
// Ratios are rounded to three decimals, so 2 wins in 3 runs give 0.667 and 4 path failures in 3
// runs give 1.333.
TEST(BalanceSummaryTest, SharesCountPlayedRunsAndLeaveTheCoinRunOutOfTheFights) {
  const std::vector<ordered_json> runs{
      Line(0, 0, "win", 3, 1, 4, 100, 1), Line(0, 0, "fail", 0, 0, 2, 100, 3),
      Line(0, 25, "win", 2, 0, 0, 200, 0), Line(3, 0, "win", 0, 0, 0, 0, 0),
      ordered_json{{"mode", 0}, {"vehicle", 0}, {"error", "crashed"}, {"save", "fresh"}}};
  const ordered_json summary = SummariseBalance(runs);
  const ordered_json& levels = summary["modes"]["levels"];
  EXPECT_EQ(levels["runs"], 3);
  EXPECT_EQ(levels["errors"], 1);
  EXPECT_DOUBLE_EQ(levels["win_rate"].get<double>(), 0.667);
  EXPECT_DOUBLE_EQ(levels["win_rate_by_vehicle"]["0"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(levels["win_rate_by_vehicle"]["25"].get<double>(), 1.0);
  // Bullets and missiles count as weapons, ramming does not: 3 + 1 + 2 = 6 against 4 + 2 = 6
  // rammed.
  EXPECT_DOUBLE_EQ(levels["weapon_share_of_kills"].get<double>(), 0.5);  // 6 of 12
  EXPECT_DOUBLE_EQ(levels["path_failure_share"].get<double>(), 0.01);    // 4 of 400
  EXPECT_DOUBLE_EQ(levels["path_failures_per_run"].get<double>(), 1.333);
  EXPECT_EQ(summary["fights"]["runs"], 3) << "the coin run has no fight";
  EXPECT_EQ(summary["modes"]["coin run"]["runs"], 1);
}

TEST(BalanceSaveTest, TheProgressedSaveOpensEveryLevelAndHoldsAmmunition) {
  storefiles::TempDir dir;
  WriteProgressedSave(dir.path());
  // Opening the store from its file shows that the values were really written to disk.
  auto store = engine::PersistentStore::Open(dir.path() / "prefs.db");
  ASSERT_TRUE(store);
  EXPECT_GT(store->GetInt("Coins"), 0);
  EXPECT_GT(store->GetInt("bulletCount"), 0);
  EXPECT_GT(store->GetInt("missileCount"), 0);
  for (int env = 0; env < 4; ++env)
    EXPECT_EQ(store->GetInt("UnlockLevelWRTEnv" + std::to_string(env)), 21);
}

std::vector<ordered_json> ReadRuns(const fs::path& file) {
  // A missing or broken file makes the parser throw, which fails the test that called.
  std::ifstream in(file);
  return ordered_json::parse(in).get<std::vector<ordered_json>>();
}

// The coin run is the quickest mode: a tiny grid played end to end through the binary.
TEST(BalanceCommandTest, PlaysTheGridOnBothSavesAndWritesTheReport) {
  storefiles::TempDir dir;
  const fs::path out = dir / "report";
  // The quotes keep paths with spaces whole in the shell. Both output streams go to a file so the
  // test log stays readable.
  const std::string command = std::string("'") + CARCOMBAT_BIN +
                              "' balance --runs 1 --jobs 2 --modes 3 --arenas 0 --vehicles 0 "
                              "--out '" +
                              out.string() + "' >'" + (dir / "said").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only for a process that exited by itself, so this is asked first.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::vector<ordered_json> runs = ReadRuns(out / "runs.json");
  // One seed, mode, arena and car on two saves. Fresh comes before progressed in the report even
  // though two jobs play side by side.
  ASSERT_EQ(runs.size(), 2u);
  for (const ordered_json& run : runs) {
    EXPECT_FALSE(run.contains("error")) << run.dump();
    EXPECT_EQ(run["mode"], 3);
    EXPECT_EQ(run["exit"], 0);
  }
  EXPECT_EQ(runs[0]["save"], "fresh");
  EXPECT_EQ(runs[0]["coins_before"], 0);
  EXPECT_EQ(runs[1]["save"], "progressed");
  EXPECT_GT(runs[1]["coins_before"].get<int>(), 0);
  EXPECT_TRUE(fs::exists(out / "summary.json"));
  for (const char* picture : {"win-rate-arena0.png", "damage-taken.png", "kills-by-weapon.png",
                              "time-to-finish.png", "coins-vs-prices.png"}) {
    std::ifstream png(out / picture, std::ios::binary);
    // Every PNG file starts with these eight bytes. If the picture is missing the buffer keeps its
    // zeros and the comparison fails.
    std::string magic(8, '\0');
    png.read(magic.data(), 8);
    EXPECT_EQ(magic, "\x89PNG\r\n\x1a\n") << picture;
  }
  EXPECT_FALSE(fs::exists(out / "runs.tmp")) << "the runs' own folders are cleared away";
}

}  // namespace
