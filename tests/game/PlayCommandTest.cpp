/*
 * Runs the play command in-process with the bot driving, parses the JSON line it prints and checks
 * pay, unlocks, fight figures and exit codes: 0 for a run that was won or lost, 2 for refused
 * options, 3 for one out of time. Runs that need a save to outlive them open a database in a
 * temporary directory; the others use an in-memory store. The CarWatch tests at the end exercise
 * the measuring helper directly, calling Follow once after each frame of the gameplay scene.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/PlayCommand.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Log.h"
#include "support/GameplayFixture.h"

namespace {

struct PlayRun {
  int code;
  std::string out;
  std::string err;
};

// The options are taken by value, so the bot can be switched on here without touching the caller's
// copy. Each call asks for its own in-memory store; the same-seed test counts on both its runs
// starting from equal saves.
PlayRun Play(PlayOptions play, std::uint64_t seed = 1) {
  engine::Log::SetConsole(false);
  RunOptions run;
  run.seed = seed;
  play.bot = true;
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunPlay(engine::PersistentStore::InMemory(), run, play, out, err);
  return {code, out.str(), err.str()};
}

TEST(PlayCommandTest, FirstLevelIsWonAndPaidWhenLeavingThroughTheMenuButton) {
  // The first four values are mode, env, level and vehicle, as the refusal test below shows, and
  // the last is the limit on the run's seconds.
  const PlayRun run = Play({0, 0, 0, 0, true, 900.0});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["outcome"], "win");
  // A kill in the win's slow motion still counts and pays.
  EXPECT_GE(line["kills"].get<int>(), line["target"].get<int>());
  // A win pays 1000 plus 500 a kill, so four kills make 3000. Coins picked up on the way come on
  // top and are reported apart, which is why the wallet check adds them.
  EXPECT_EQ(line["totalReward"], 1000 + 500 * line["kills"].get<int>());
  EXPECT_EQ(line["coins_after"].get<int>() - line["coins_before"].get<int>(),
            line["totalReward"].get<int>() + line["coins_picked_up"].get<int>());
  EXPECT_EQ(line["unlock_after"].get<int>(), line["unlock_before"].get<int>() + 1);
}

// The survival panel's 150 a kill is in the wallet, and the line says so.
TEST(PlayCommandTest, ALostSurvivalRunPaysTheKillsItShows) {
  const PlayRun run = Play({1, 0, 0, 0, true, 900.0});
  // A lost run is still a finished one, so the exit code is 0 and the outcome field tells the
  // loss.
  ASSERT_EQ(run.code, 0) << run.err;
  const auto line = nlohmann::json::parse(run.out);
  ASSERT_EQ(line["outcome"], "fail");
  // Without a kill the pay check below would compare 0 with 0 and prove nothing.
  ASSERT_GT(line["kills"].get<int>(), 0);
  EXPECT_EQ(line["totalReward"], 150 * line["kills"].get<int>());
  EXPECT_EQ(line["coins_after"].get<int>() - line["coins_before"].get<int>(),
            line["totalReward"].get<int>() + line["coins_picked_up"].get<int>());
}

// The fight's figures, then the run's final state hash, close the line: every kill of the bot's run is put down to a weapon, and
// the enemies asked for paths.
TEST(PlayCommandTest, TheLineEndsWithKillsByWeaponAndPathQueries) {
  const PlayRun run = Play({0, 0, 0, 0, true, 900.0});
  ASSERT_EQ(run.code, 0) << run.err;
  // ordered_json keeps the keys as printed; the plain json type sorts them by name, and the order
  // could not be checked.
  const auto line = nlohmann::ordered_json::parse(run.out);
  std::vector<std::string> last;
  for (auto it = line.begin(); it != line.end(); ++it) last.push_back(it.key());
  // Stepping back four from the end is only valid when there are at least four keys.
  ASSERT_GE(last.size(), 4u);
  last.erase(last.begin(), last.end() - 4);
  EXPECT_EQ(last, (std::vector<std::string>{"kills_by_weapon", "path_requests", "path_failures",
                                            "state_hash"}));
  const auto& byWeapon = line["kills_by_weapon"];
  // The three weapon counts must add up to the total, so a kill with no weapon, or one counted
  // under two, makes this fail.
  EXPECT_EQ(
      byWeapon["bullet"].get<int>() + byWeapon["missile"].get<int>() + byWeapon["ram"].get<int>(),
      line["kills"].get<int>());
  EXPECT_GT(line["path_requests"].get<int>(), 0);
  EXPECT_GE(line["path_requests"].get<int>(), line["path_failures"].get<int>());
  EXPECT_GE(line["path_failures"].get<int>(), 0);
}

TEST(PlayCommandTest, ReplayingAWonLevelUnlocksNothingMore) {
  // mkdtemp writes the directory's real name over the X's, so this must be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/tmp/carcombat-play-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  // Opens the same database file on each call, so the second run starts from what the first one
  // saved.
  const auto playOnSave = [&] {
    RunOptions run;
    run.seed = 1;
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunPlay(engine::PersistentStore::Open(dir / "prefs.db"), run,
                             {0, 0, 0, 0, true, 900.0}, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return nlohmann::json::parse(out.str());
  };
  const auto first = playOnSave();
  ASSERT_EQ(first["outcome"], "win");
  // The first win opens level number 2. The second win plays the same level again, so the counter
  // is 2 both before and after it.
  EXPECT_EQ(first["unlock_after"], 2);
  const auto second = playOnSave();
  ASSERT_EQ(second["outcome"], "win");
  EXPECT_EQ(second["unlock_before"], 2);
  EXPECT_EQ(second["unlock_after"], 2);
  EXPECT_EQ(second["coins_before"], first["coins_after"]);
  auto store = engine::PersistentStore::Open(dir / "prefs.db");
  // The save is opened again and read directly, so these values come from the store and not from
  // the printed line.
  EXPECT_EQ(store->GetInt("LevelsCompleted"), 1);
  EXPECT_EQ(store->GetInt("UnlockLevelWRTEnv0"), 2);
  EXPECT_EQ(store->GetInt("AchievementUnlocked0"), 1) << "First Blood, as from the menu";
  EXPECT_EQ(store->GetInt("AchievementUnlocked2"), 1) << "First Victory";
  EXPECT_EQ(store->GetInt("AchievementProgress1"),
            first["kills"].get<int>() + second["kills"].get<int>())
      << "Road Warrior counts the kills of both runs";
  // Lets go of the store before its directory is deleted.
  store.reset();
  std::filesystem::remove_all(dir);
}

// The coin mode plays the coin run the menu opens (the only scene that keeps "GameEarnings"),
// the bot drives it to the finish flag, and the line says what the save holds afterwards.
TEST(PlayCommandTest, CoinModeRunsTheCoinRunToTheFlagAndTheLineAgreesWithTheSave) {
  struct Case {
    int level;
    int unlockAfter;  // the run raises the unlock counter only from its highest level on
  };
  // Each level gets its own directory, so the second case does not start with the coins or unlocks
  // of the first.
  for (const Case c : {Case{0, 1}, Case{3, 2}}) {
    char pattern[] = "/tmp/carcombat-play-XXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    RunOptions run;
    run.seed = 3;
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunPlay(engine::PersistentStore::Open(dir / "prefs.db"), run,
                             {3, 1, c.level, 20, true, 300.0}, out, err);
    ASSERT_EQ(code, 0) << err.str();
    const auto line = nlohmann::json::parse(out.str());
    EXPECT_EQ(line["outcome"], "win");
    const int picked = line["coins_picked_up"];
    EXPECT_GE(picked, 2000) << "the bot drives through most of the road's coins";
    // Coins come in hundreds, so a remainder would mean that one was paid in part.
    EXPECT_EQ(picked % 100, 0) << "every coin counted in full";
    EXPECT_EQ(line["coins_after"].get<int>(),
              line["coins_before"].get<int>() + picked + line["totalReward"].get<int>());
    // The limit given is 300 s. Staying under 120 shows the run ended at the flag and not because
    // time was nearly spent.
    EXPECT_LT(line["sim_seconds"].get<double>(), 120.0) << "the flag well before time is up";
    EXPECT_EQ(line["unlock_after"], c.unlockAfter);
    auto store = engine::PersistentStore::Open(dir / "prefs.db");
    EXPECT_EQ(store->GetInt("Coins"), line["coins_after"]);
    EXPECT_EQ(store->GetInt("GameEarnings"), picked + line["totalReward"].get<int>());
    // The second argument is the value for a key that was never written. The run at level 0 does
    // not raise the counter, so 1 is expected there with or without a stored entry.
    EXPECT_EQ(store->GetInt("UnlockLevelWRTEnv1", 1), c.unlockAfter);
    store.reset();
    std::filesystem::remove_all(dir);
  }
}

TEST(PlayCommandTest, SameSeedAndSaveGiveTheSameLine) {
  const PlayOptions options{1, 2, 0, 4, true, 900.0};
  const PlayRun first = Play(options, 42);
  const PlayRun second = Play(options, 42);
  ASSERT_EQ(first.code, 0) << first.err;
  // Compares the whole printed text, state hash included, so a single field that differs between
  // equal runs fails the test.
  EXPECT_EQ(first.out, second.out);
}

TEST(PlayCommandTest, BadOptionsAreRefusedWithAReason) {
  struct Case {
    PlayOptions options;
    const char* reason;
  };
  // Each row breaks exactly one option and leaves the others valid, so the flag named in the error
  // must be the one at fault. A refused run prints nothing to its output.
  const Case cases[] = {{{7, 0, 0, 0, true, 900.0}, "--mode"},
                        {{0, 9, 0, 0, true, 900.0}, "--env"},
                        {{0, 0, -1, 0, true, 900.0}, "--level"},
                        {{0, 0, 0, 99, true, 900.0}, "--vehicle"}};
  for (const Case& c : cases) {
    const PlayRun run = Play(c.options);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

// Cut short on purpose: the line names the level played whatever the outcome, and how a bot
// run ends differs between compilers' floating point.
TEST(PlayCommandTest, LevelAbove19PlaysTheLastLevel) {
  const PlayRun run = Play({0, 2, 25, 5, true, 5.0}, 7);
  // Five seconds are too few to finish, so 3 is the expected code here; level 25 is reported as
  // 19.
  ASSERT_EQ(run.code, 3) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out)["level"], 19);
}

// A run cut short still prints its line; nothing was paid.
TEST(PlayCommandTest, RunThatDoesNotEndInTimeReportsATimeoutAndExitsWith3) {
  const PlayRun run = Play({0, 0, 0, 0, true, 5.0});
  EXPECT_EQ(run.code, 3);
  const auto line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["outcome"], "timeout");
  EXPECT_EQ(line["totalReward"], 0);
  EXPECT_EQ(line["coins_after"], line["coins_before"]);
}

// GoogleTest builds a new fixture for each test, so each one starts with a fresh watch and its
// totals at their initial values.
class CarWatchTest : public GameplayTest {
 protected:
  // Steps frames with the watch following, as the play command does.
  void Watch(double seconds) {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      Frames(1);
      // Follow gets the same step as the frame before it. The watch adds up time from this
      // argument, so a missed or doubled call would skew the durations.
      watch.Follow(1.0f / 60.0f);
    }
  }

  CarWatch watch;
};

TEST_F(CarWatchTest, DamageCountsHitsButNotHealing) {
  ASSERT_TRUE(LoadGamePlay());
  game::VehicleDamage* damage = registry()->Player_Damage_Component();
  ASSERT_NE(damage, nullptr);
  Watch(0.5);
  const float full = damage->HP;
  damage->ApplyDamage(120);
  Watch(0.5);
  damage->ApplyDamage(80);
  Watch(0.5);
  damage->HP = full;
  Watch(0.5);
  // 120 + 80 = 200. Setting HP back to full in between the checks must not lower the total, while
  // playerHp does follow the car back up.
  EXPECT_FLOAT_EQ(watch.damageTaken, 200.0f);
  EXPECT_FLOAT_EQ(watch.playerHp, full);
}

TEST_F(CarWatchTest, OnSideIsTheLongestStretchAnyCarLayThere) {
  ASSERT_TRUE(LoadGamePlay());
  engine::GameObject* car = player();
  ASSERT_NE(car, nullptr);
  // Held at a roll each frame, whatever the physics and the self-righting do.
  const auto lie = [&](float roll, double seconds) {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      // The pose is set twice: before the frame so that the step starts from it, and again after
      // it because physics may have moved the car, so that Follow sees exactly this roll.
      car->transform().SetEulerAngles({0.0f, 0.0f, roll});
      Frames(1);
      car->transform().SetEulerAngles({0.0f, 0.0f, roll});
      watch.Follow(1.0f / 60.0f);
    }
  };
  lie(0.0f, 1.0);
  EXPECT_FLOAT_EQ(watch.longestOnSide, 0.0f);
  lie(60.0f, 1.0);
  EXPECT_FLOAT_EQ(watch.longestOnSide, 0.0f) << "leaning is not lying on the side";
  lie(90.0f, 1.0);
  EXPECT_NEAR(watch.longestOnSide, 1.0f, 0.05f);
  // Half a second upright ends the first stretch. The car then lies on its roof for 0.5 s, which
  // is shorter than the 1.0 s already held.
  lie(0.0f, 0.5);
  lie(180.0f, 0.5);
  EXPECT_NEAR(watch.longestOnSide, 1.0f, 0.05f) << "a shorter second stretch keeps the first";
}

TEST_F(CarWatchTest, CountsEachTimeThePlayerIsThrownOffTheDrivableGroundAndForHowLong) {
  ASSERT_TRUE(LoadGamePlay());
  engine::GameObject* car = player();
  ASSERT_NE(car, nullptr);
  const glm::vec3 home = car->transform().position();
  // Held far outside the arena, whatever the physics and the self-righting do.
  const auto holdAt = [&](glm::vec3 at, double seconds) {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      car->transform().SetPosition(at);
      Frames(1);
      car->transform().SetPosition(at);
      watch.Follow(1.0f / 60.0f);
    }
  };
  Watch(0.5);
  EXPECT_EQ(watch.thrownOut, 0);
  holdAt({400.0f, 1.0f, 0.0f}, 1.0);
  // Coming home in between is what makes the two absences separate ones.
  holdAt(home, 0.5);
  holdAt({0.0f, 1.0f, -400.0f}, 0.5);
  EXPECT_EQ(watch.thrownOut, 2);
  // 1.0 s and 0.5 s outside add up to 1.5; the tolerance of 0.05 s is three frames.
  EXPECT_NEAR(watch.offArenaSeconds, 1.5f, 0.05f);
}

}  // namespace
