/*
 * Loads the coin-run scene and plays it in short stretches, checking the labels and panels on
 * screen against the coins, levels and achievements kept in the save. The fixture stores the
 * selections, loads the scene and hands back the scene's manager; a test then calls its handlers
 * or drives the car, and steps frames so coroutines and delayed panels can run. Whatever a run
 * reads at its start has to be stored before it is loaded, and a manager reference ends with its
 * scene. The closing tests cover a separate car picker, built by hand without that scene.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "apps/GameScenes.h"
#include "audio/SoundManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Paths.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/Toggle.h"
#include "gameplay/coinrun/CoinRunScene.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/coinrun/RouteCoin.h"
#include "gameplay/coinrun/Waypoint.h"
#include "gameplay/hud/KeyboardDriving.h"
#include "gameplay/level/TempGameManager.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Constants.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "retention/AchievementsControl.h"
#include "retention/ProgressAchievement.h"
#include "retention/RetentionServices.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using game::GameManager;
namespace keys = game::keys;

namespace {

// The coin-run scene as the menu opens it, with the selections stored first.
class CoinRunTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterGameScenes();
    if (!engine::SceneManager::IsRegistered("MainMenu"))
      engine::SceneManager::Register("MainMenu",
                                     [](engine::Scene&) { GameObject::Create("menuRoot"); });
  }

  // Stores mode and wallet first, because the run takes both up as it loads. The wallet is
  // overwritten on every call, with 0 unless the test passes coins, so a second load in one test
  // does not carry the balance over. The reference is good only until the next scene load.
  GameManager& Load(int mode, int coins = 0) {
    game::PlayerPrefsHandler::SetSelectedMode(mode);
    keys::coins.Set(coins);
    engine::SceneManager::LoadScene(game::Constants::coinRunName);
    Frames(1);
    return *GameManager::instance();
  }

  // A missing label reads as empty text, so the comparison fails with a message instead of
  // dereferencing null.
  static std::string Text(const GameManager::Label& label) { return label ? label->text : ""; }
  // Looks at the whole parent chain, so a panel under a hidden parent counts as hidden. A null
  // object also counts as not shown.
  static bool Shown(const GameManager::Object& object) {
    return object && object->activeInHierarchy();
  }
  // Starts one count-up per coin without touching a coin in the scene. They run side by side, so
  // ten coins take no longer than the 2.5 seconds the tests allow, and each is worth 100 in the
  // end.
  static void Collect(GameManager& run, int coins) {
    for (int i = 0; i < coins; ++i) run.StartCoroutine(run.CoinsCounter());
  }
};

// The start value of 150 seconds is held for two seconds and each later value for one. So 2 : 29
// begins at 2 s, 2 : 27 at 4 s, the last second at 150 s, and the run ends at 151 s without
// showing 0 : 0.
TEST_F(CoinRunTest, LevelsModeCountsDownFromTwoThirtyAndFailsWithTimesUp) {
  GameManager& run = Load(0);
  EXPECT_TRUE(Shown(run.gameplayPanel));
  EXPECT_TRUE(Shown(run.coinsObj));
  Frames(1);
  EXPECT_EQ(Text(run.timerText), "2 : 30");
  Seconds(1.9);
  EXPECT_EQ(Text(run.timerText), "2 : 30") << "the start value stays two seconds";
  Seconds(0.2);
  EXPECT_EQ(Text(run.timerText), "2 : 29");
  Seconds(2.0);
  EXPECT_EQ(Text(run.timerText), "2 : 27");
  bool sawZero = false;
  // The limit on engine time makes a run that never ends fail the checks below instead of looping
  // forever. Stepping ten frames at a time is why the end time is compared with a tolerance.
  while (!run.isGameOver && engine::Time::time() < 160.0f) {
    Frames(10);
    sawZero = sawZero || Text(run.timerText) == "0 : 0";
  }
  EXPECT_FALSE(sawZero);
  EXPECT_NEAR(engine::Time::time(), 151.0f, 0.3f);
  EXPECT_FALSE(Shown(run.gameplayPanel));
  // The fail panel follows the end of the run after a delay, so it is checked only after 1.1
  // seconds.
  Seconds(1.1);
  ASSERT_TRUE(Shown(run.missionFailPanel));
  // The title is reached by position, first child of the first child, so reordering the panel's
  // children breaks this check.
  EXPECT_EQ(run.missionFailPanel->GetChild(0).GetChild(0).GetComponent<engine::Text>()->text,
            "Time's Up");
  EXPECT_EQ(Text(run.coinsTextGameover), "Coins: 0");
  EXPECT_FALSE(run.vehicleObj->activeSelf());
}

TEST_F(CoinRunTest, TheRunHasItsOwnMusicAndTimesUpPlaysTheFailStinger) {
  GameManager& run = Load(0);
  game::SoundManager& sound = *game::SoundManager::Instance();
  ASSERT_TRUE(sound.bgAudioSource->clip);
  EXPECT_EQ(sound.bgAudioSource->clip->name, "music_coinrun");
  EXPECT_TRUE(sound.bgAudioSource->isPlaying());
  // Read before the ending, so the halving is measured against whatever volume the run really
  // plays at.
  const float volume = sound.bgAudioSource->volume();
  run.MissionFail(1);
  const auto& shots = sound.soundsAudioSource->oneShots();
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.back().clip->name, "fail_stinger");
  EXPECT_FLOAT_EQ(sound.bgAudioSource->volume(), volume * 0.5f) << "the music steps back";
}

TEST_F(CoinRunTest, SurvivalVariantHasNoClock) {
  GameManager& run = Load(1);
  EXPECT_FALSE(run.timerText->gameObject().parent()->activeSelf());
  EXPECT_TRUE(Shown(run.coinsObj));
  // Well past the 151 seconds after which levels mode fails, so a clock that was merely hidden and
  // still running would be caught.
  Seconds(200.0, 0.1f);
  EXPECT_FALSE(run.isGameOver);
}

TEST_F(CoinRunTest, CoinModeHidesTheWalletAddsItsCoinsAndGivesTwoMinutes) {
  GameManager& run = Load(3);
  Frames(1);
  EXPECT_FALSE(Shown(run.coinsObj));
  EXPECT_EQ(Text(run.timerText), "2 : 0");
  // Comparing with the route's own child count proves there are coins beyond the route, however
  // many the route has.
  const std::size_t routeCoins = engine::FindGameObject("route/coins")->childCount();
  EXPECT_GT(engine::FindObjectsOfType<game::RouteCoin>().size(), routeCoins) << "bonus coins";
  // Two minutes plus the extra second for which the start value is held make 121, so the run must
  // be over by 122.
  Seconds(122.0, 0.05f);
  EXPECT_TRUE(run.isGameOver);
}

TEST_F(CoinRunTest, EveryCoinCountsUpAHundredIntoTheWallet) {
  GameManager& run = Load(3, 1000);
  Collect(run, 1);
  Frames(1);
  EXPECT_EQ(Text(run.coinsTextGameplay), "1,002") << "two at a time";
  // The label runs ahead of the save: it climbs by twos towards 1,100 while the stored wallet
  // stays at 1000 until the whole hundred is counted.
  Seconds(0.5);
  EXPECT_EQ(keys::coins.Get(), 1000) << "stored once counted";
  Seconds(2.0);
  EXPECT_EQ(Text(run.coinsTextGameplay), "1,100");
  EXPECT_EQ(keys::coins.Get(), 1100);
}

TEST_F(CoinRunTest, TheRunsCoinsCountAsCoinsEarnedForTheAchievements) {
  // Added before the run is loaded, so the achievements are in place when the first coin is
  // counted.
  game::AddRetentionServices();
  GameManager& run = Load(3, 1000);
  Collect(run, 10);
  Seconds(2.5);
  EXPECT_EQ(keys::coins.Get(), 2000);
  auto* control = game::AchievementsControl::Instance();
  ASSERT_NE(control, nullptr);
  // Casting to a reference throws if achievement 6 is of another type, so the test fails there
  // rather than reading progress from the wrong kind of object.
  const auto& bountyHunter =
      dynamic_cast<const game::ProgressAchievement&>(*control->FindAchievementByID(6));
  EXPECT_EQ(bountyHunter.progress, 1) << "a thousand coins";
}

TEST_F(CoinRunTest, CompletingTalliesTheRunTheRewardAndTheTotal) {
  GameManager& run = Load(3, 1000);
  Collect(run, 3);
  Seconds(2.5);
  // Replaces the reward loaded from the data. It has to be set before MissionComplete, which pays
  // it. The sums below are then 3 x 100 = 300 earned, 1000 + 300 + 500 = 1800 in the wallet and
  // 300 + 500 = 800 in earnings.
  run.levelReward = 500;
  engine::AudioSource& music = *game::SoundManager::Instance()->bgAudioSource;
  const float volume = music.volume();
  run.MissionComplete();
  EXPECT_FLOAT_EQ(music.volume(), volume * 0.5f) << "quieter behind the stars";
  // Checked before another frame runs, while no star has had time to turn yellow.
  for (const auto& star : run.stars) EXPECT_EQ(star->sprite, run.starGrey);
  Seconds(1.1);
  EXPECT_TRUE(Shown(run.missionCompletePanel));
  EXPECT_FALSE(Shown(run.gameplayPanel));
  Seconds(10.0);
  EXPECT_FLOAT_EQ(music.volume(), volume);
  for (const auto& star : run.stars) {
    EXPECT_TRUE(star->gameObject().activeSelf());
    EXPECT_EQ(star->sprite, run.starYellow);
  }
  EXPECT_EQ(Text(run.coinsEarnedText), "Coins Earned: 300");
  EXPECT_EQ(Text(run.levelCompleteRewardText), "Level Complete Reward: 500");
  EXPECT_EQ(Text(run.coinsTextGameComplete), "Total Coins: 1,800");
  EXPECT_EQ(keys::coins.Get(), 1800);
  EXPECT_EQ(keys::gameEarnings.Get(), 800) << "the run's coins and the reward";
}

// A quit while the tallies count must not keep the unlock and lose the reward.
TEST_F(CoinRunTest, TheFinishSavesTheUnlockAndTheRewardAtOnce) {
  game::PlayerPrefsHandler::SetSelectedLevelWRTEnv(1);  // the newest open level
  GameManager& run = Load(3, 1000);
  Collect(run, 1);
  // Too few frames to finish counting a hundred, so the run ends in the middle of a count; the
  // ASSERT below makes sure of it.
  Frames(10);
  run.levelReward = 500;
  const int unlocked = game::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv();
  run.MissionComplete();
  EXPECT_EQ(game::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), unlocked + 1);
  ASSERT_LT(run.coins, 1100) << "a coin is still counting up";
  EXPECT_EQ(keys::coins.Get(), run.coins + 500) << "the reward with the coins counted so far";
  // The count still under way must add to the wallet, not write back a total of its own: 1000 +
  // 100 + 500 = 1600, where a stale total would leave 1100.
  Seconds(2.0);
  EXPECT_EQ(keys::coins.Get(), 1600) << "the coin still counting up keeps the reward";
}

TEST_F(CoinRunTest, AnEmptyRunTalliesZeroAtOnceAndLeavesTheWallet) {
  GameManager& run = Load(3, 700);
  run.levelReward = 0;
  run.MissionComplete();
  // 3.5 seconds in all: one before the panel, three steps of 0.8 and a tenth to spare. Both zero
  // tallies must be written by then.
  Seconds(1.0 + 3 * 0.8 + 0.1);
  EXPECT_EQ(Text(run.coinsEarnedText), "Coins Earned: 0");
  EXPECT_EQ(Text(run.levelCompleteRewardText), "Level Complete Reward: 0");
  Seconds(3.0);
  EXPECT_EQ(Text(run.coinsTextGameComplete), "Total Coins: 700");
  EXPECT_EQ(keys::coins.Get(), 700);
}

TEST_F(CoinRunTest, TheFirstEndingWinsAndTheOtherIsIgnored) {
  GameManager& failed = Load(0);
  failed.MissionFail(1);
  failed.MissionComplete();
  // Longer than either ending needs to bring up its panel, so an ignored ending that was only
  // delayed would still show here.
  Seconds(12.0);
  EXPECT_TRUE(Shown(failed.missionFailPanel));
  EXPECT_FALSE(Shown(failed.missionCompletePanel));

  // Loading again replaces the scene, so the first manager must not be used from here on.
  GameManager& completed = Load(0);
  completed.MissionComplete();
  completed.MissionFail(1);
  Seconds(12.0);
  EXPECT_TRUE(Shown(completed.missionCompletePanel));
  EXPECT_FALSE(Shown(completed.missionFailPanel));
  EXPECT_NE(completed.missionFailPanel->GetChild(0).GetChild(0).GetComponent<engine::Text>()->text,
            "Time's Up");
}

TEST_F(CoinRunTest, EarningsAboveTheMarkMakeTheAchievementAvailableUntilItIsClaimed) {
  keys::gameEarnings.Set(49900);
  GameManager& run = Load(3);
  Collect(run, 1);
  Seconds(2.0);
  // A failed run adds its coins to the earnings too: 49900 + 100 reaches 50000.
  run.MissionFail(2);
  EXPECT_EQ(keys::gameEarnings.Get(), 50000);
  EXPECT_TRUE(keys::achievementAvailable.Get(5));

  keys::achievementClaimed.Set(5, true);
  GameManager& again = Load(3);
  Collect(again, 1);
  Seconds(2.0);
  again.MissionFail(2);
  EXPECT_EQ(keys::gameEarnings.Get(), 50000) << "no longer counted once claimed";
}

// One finished run: the highest open level before it, the level played, the highest open level
// expected after it and the achievement it brings. With 3 open, winning level 3 opens 4; with 5
// open, winning level 2 leaves 5.
struct UnlockCase {
  std::string name;
  int unlocked;
  int level;
  int expectUnlocked;
  int achievement;  // made available, or 0
};

class CoinRunUnlockTest : public CoinRunTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(CoinRunUnlockTest, CompletingTheHighestLevelUnlocksTheNext) {
  const UnlockCase& c = GetParam();
  // The environment comes first, because the two level setters below write to whichever
  // environment is selected.
  game::PlayerPrefsHandler::SetSelectedEnvironment(1);
  game::PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(c.unlocked);
  game::PlayerPrefsHandler::SetSelectedLevelWRTEnv(c.level);
  GameManager& run = Load(3);
  run.MissionComplete();
  EXPECT_EQ(game::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(1), c.expectUnlocked);
  // Both achievements are checked in each case, so one made available by mistake fails as well. An
  // expected value of 0 matches neither, which demands that both stay unavailable.
  for (int achievement : {4, 6})
    EXPECT_EQ(keys::achievementAvailable.Get(achievement), achievement == c.achievement)
        << achievement;
}

INSTANTIATE_TEST_SUITE_P(Unlocks, CoinRunUnlockTest,
                         ::testing::Values(UnlockCase{"HighestLevelWon", 3, 3, 4, 4},
                                           UnlockCase{"LowerLevelWon", 5, 2, 5, 0},
                                           UnlockCase{"ReachesFourteen", 13, 13, 14, 6},
                                           UnlockCase{"StopsAt24", 24, 30, 24, 0},
                                           // 21 opens all 20 levels of the arena, as far as
                                           // NEXT goes.
                                           UnlockCase{"StopsOnceEveryLevelIsOpen", 21, 21, 21, 0}),
                         [](const auto& param) { return param.param.name; });

TEST_F(CoinRunTest, PlayTimeIsAddedOnceAndFeedsTheTimeAchievements) {
  keys::gameTime.Set(590);
  GameManager& run = Load(1);
  // 590 stored seconds and 12 played give 602, with one second of slack for rounding.
  Seconds(12.0, 0.1f);
  run.CalculateGameTime();
  const int afterFirst = keys::gameTime.Get();
  EXPECT_NEAR(afterFirst, 602, 1);
  EXPECT_TRUE(keys::achievementAvailable.Get(1));
  EXPECT_FALSE(keys::achievementAvailable.Get(3));
  run.CalculateGameTime();
  EXPECT_EQ(keys::gameTime.Get(), afterFirst) << "no second is counted twice";
  // Leaving the scene must not add the 12 seconds a second time, as they are already stored.
  engine::SceneManager::LoadScene("MainMenu");
  Frames(2);
  EXPECT_EQ(keys::gameTime.Get(), afterFirst) << "leaving adds what is left, nothing here";
}

TEST_F(CoinRunTest, PauseStopsTheClockAndResumeKeepsTheCarsSpeed) {
  GameManager& run = Load(0);
  Frames(2);
  auto* body = run.vehicleObj->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  body->SetVelocity({0.0f, 0.0f, 12.0f});
  const glm::vec3 before = body->velocity();
  run.Pause();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown(run.pausePanel));
  // Pausing switches the car off as well as stopping time, so its speed has to be there again
  // after Resume. The check at the end compares it with the value read before the pause.
  EXPECT_FALSE(run.vehicleObj->activeSelf());
  const std::string clock = Text(run.timerText);
  // With the time scale at 0, these frames pass without moving the run's clock.
  Seconds(5.0);
  EXPECT_EQ(Text(run.timerText), clock);
  run.Resume();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(run.vehicleObj->activeSelf());
  EXPECT_NEAR(body->velocity().z, before.z, 1e-3f);
}

TEST_F(CoinRunTest, HomeGoesToTheMenuAndNextStopsAtTheLastLevel) {
  GameManager& run = Load(3);
  // Puts the run on the last entry of the level list. The stored 7 is a marker: had Next moved the
  // selection, it would differ.
  run.currentLevel = static_cast<int>(run.levelsPrefabs.size()) - 1;
  game::PlayerPrefsHandler::SetSelectedLevelWRTEnv(7);
  run.Next();
  EXPECT_EQ(game::PlayerPrefsHandler::SelectedLevelWRTEnv(), 7) << "the last level stays";
  // A Ref turns false once its object is destroyed, which proves the reload; the plain reference
  // may not be touched after that. The manager is therefore fetched again below.
  const engine::Ref<GameManager> before = &run;
  Frames(2);
  EXPECT_FALSE(before) << "the scene was loaded again";
  GameManager& reloaded = *GameManager::instance();
  reloaded.currentLevel = 2;
  reloaded.Next();
  EXPECT_EQ(game::PlayerPrefsHandler::SelectedLevelWRTEnv(), 3);
  Frames(2);
  GameManager::instance()->Home();
  Frames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
}

// The run reads its level from the environment's selection: NEXT must move that one.
TEST_F(CoinRunTest, NextOpensTheFollowingLevelOfTheEnvironment) {
  game::PlayerPrefsHandler::SetSelectedEnvironment(2);
  game::PlayerPrefsHandler::SetSelectedLevelWRTEnv(4);
  game::PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(4);
  GameManager& run = Load(3);
  // Makes sure the run took its level from environment 2 before the test relies on it.
  ASSERT_EQ(run.currentLevel, 4);
  // Level 4 is the highest open one, so winning it opens 5, and Next then moves the selection
  // there.
  run.MissionComplete();
  run.Next();
  Frames(2);
  ASSERT_NE(GameManager::instance(), nullptr);
  EXPECT_EQ(GameManager::instance()->currentLevel, 5);
  EXPECT_EQ(game::PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), 5) << "and it is open";
}

TEST_F(CoinRunTest, TheLevelRewardComesFromTheRunsDataAndIsPaidAtTheFinish) {
  GameManager& run = Load(3, 1000);
  EXPECT_GT(run.levelReward, 0);
  // Taken from the data instead of written out as a number, so changing the reward in the assets
  // does not break the test.
  const int reward = run.levelReward;
  run.MissionComplete();
  // Paid inside MissionComplete, before any frame runs. The tally that follows only displays the
  // reward, so the wallet must be the same 12 seconds later.
  EXPECT_EQ(keys::coins.Get(), 1000 + reward);
  Seconds(12.0);
  EXPECT_EQ(Text(run.levelCompleteRewardText), "Level Complete Reward: " + std::to_string(reward));
  EXPECT_EQ(keys::coins.Get(), 1000 + reward) << "paid once";
}

TEST_F(CoinRunTest, ANegativeLevelRewardInTheDataPaysNothingWithALogLine) {
  // The process id keeps test processes running at the same time out of each other's copy, and the
  // removal clears anything left under the same name.
  const auto dir =
      std::filesystem::temp_directory_path() / ("coinrun-reward-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::copy(engine::Paths::AssetsDir(), dir, std::filesystem::copy_options::recursive);
  nlohmann::json data = nlohmann::json::parse(std::ifstream(dir / "coinrun.json"));
  data["levelReward"] = -300;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the scene reads it.
  std::ofstream(dir / "coinrun.json", std::ios::trunc) << data.dump();
  engine::Resources::SetAssetsDir(dir);  // the engine of the next test reads the real assets
  GameManager& run = Load(3, 1000);
  // A negative reward becomes 0, so finishing leaves the wallet at 1000 instead of taking it down
  // to 700.
  EXPECT_EQ(run.levelReward, 0);
  EXPECT_TRUE(engine::Log::CapturedContains("levelReward -300 is below 0"));
  run.MissionComplete();
  EXPECT_EQ(keys::coins.Get(), 1000);
  std::filesystem::remove_all(dir);
}

TEST_F(CoinRunTest, ScreenButtonsRunTheManagersHandlers) {
  GameManager& run = Load(0);
  auto* pause = engine::FindGameObject("btnPause")->GetComponent<engine::Button>();
  ASSERT_TRUE(pause->Press());
  EXPECT_TRUE(run.isPaused);
  auto* resume = engine::FindGameObject("btnResume")->GetComponent<engine::Button>();
  ASSERT_TRUE(resume->Press());
  EXPECT_FALSE(run.isPaused);
  EXPECT_FALSE(engine::Log::CapturedContains("cannot run"));
  EXPECT_FALSE(engine::Log::CapturedContains("has no object named"));
}

TEST_F(CoinRunTest, DrivingThroughCoinsCountsThemAndTheFinishCompletes) {
  GameManager& run = Load(3, 0);
  auto* car = run.vehicleObj->GetComponent<vehicle::VehicleController>();
  ASSERT_NE(car, nullptr);
  car->input.throttle = 1.0f;
  Seconds(6.0);
  car->input.throttle = 0.0f;
  // Time for the last counts to finish, since a hundred is stored only when complete; otherwise
  // the counts below could not be compared.
  Seconds(2.0);
  EXPECT_GE(keys::coins.Get(), 200) << "the first coins lie straight ahead";
  EXPECT_EQ(keys::coins.Get() % 100, 0);
  // The wallet started at 0, so each coin sound must match exactly 100 stored coins. A shot may
  // have no clip, hence the null check.
  int coinSounds = 0;
  for (const auto& shot : game::SoundManager::Instance()->soundsAudioSource->oneShots())
    coinSounds += shot.clip && shot.clip->name == "coin" ? 1 : 0;
  EXPECT_EQ(coinSounds * 100, keys::coins.Get()) << "every coin picked up is heard";
  GameObject* finish = engine::FindGameObject("finishLine");
  ASSERT_NE(finish, nullptr);
  // Moves the car straight to the finish, slightly above it, so the route need not be driven. The
  // half second after it gives physics time to notice the contact.
  run.vehicleObj->transform().SetPosition(finish->transform().position() +
                                          glm::vec3(0.0f, 1.0f, 0.0f));
  Seconds(0.5);
  EXPECT_TRUE(run.isGameOver);
  Seconds(1.0);
  EXPECT_TRUE(Shown(run.missionCompletePanel));
}

TEST_F(CoinRunTest, AStoredVehicleOutOfRangeDrivesTheFirstOne) {
  // Covers both sides of the valid range, below the first vehicle and beyond the last.
  for (int stored : {-3, 999}) {
    game::PlayerPrefsHandler::SetPlayerSelected(stored);
    GameManager& run = Load(3);
    ASSERT_TRUE(run.vehicleObj) << stored;
    EXPECT_TRUE(run.vehicleObj->CompareTag("Player"));
    EXPECT_TRUE(engine::Log::CapturedContains("driving vehicle 0"));
    EXPECT_EQ(game::PlayerPrefsHandler::PlayerSelected(), stored) << "the save is left as it is";
  }
}

TEST_F(CoinRunTest, TheKeyboardDrivesTheCarAndPausesTheRun) {
  auto& keyboard = GameObject::Create("keyboard");
  // Load replaces the scene, which would otherwise destroy the keyboard object before the run
  // starts.
  engine::DontDestroyOnLoad(keyboard);
  keyboard.AddComponent<game::KeyboardDriving>();
  GameManager& run = Load(3);
  engine::Input::SetKey("W", true);
  Frames(2);
  EXPECT_FLOAT_EQ(run.vehicleObj->GetComponent<vehicle::VehicleController>()->input.throttle, 1.0f);
  engine::Input::SetKey("W", false);
  engine::Input::SetButton("Pause", true);
  // The button is held for two frames but must pause only once; toggling on each frame would have
  // resumed the run already. The release below is what makes the next press count as a new one.
  Frames(2);
  EXPECT_TRUE(run.isPaused);
  engine::Input::SetButton("Pause", false);
  Frames(1);
  engine::Input::SetButton("Pause", true);
  Frames(1);
  EXPECT_FALSE(run.isPaused);
}

TEST_F(CoinRunTest, RouteMarkersHideOnTheFirstFrame) {
  Load(3);
  GameObject* marker = engine::FindGameObject("Waypoint0");
  ASSERT_NE(marker, nullptr);
  Frames(1);
  // Only the renderer is switched off; the marker object itself stays in the scene.
  EXPECT_FALSE(marker->GetComponent<engine::MeshRenderer>()->enabled());
}

class TempGameManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& holder = GameObject::Create("tester");
    // Inactive before the picker is added, so the picker starts only when a test switches the
    // holder on, with its lists filled and the save prepared.
    holder.SetActive(false);
    picker = &holder.AddComponent<game::TempGameManager>();
    // The three lists run in parallel: index i is one car, the toggle for that enemy and the
    // enemy's object, and goes with the saved key "car" plus i.
    for (int i = 0; i < 3; ++i) {
      picker->cars.emplace_back(&GameObject::Create("car" + std::to_string(i), &holder));
      picker->enemyCars.emplace_back(
          &GameObject::Create("toggle", &holder).AddComponent<engine::Toggle>());
      picker->enemiesCarObjects.emplace_back(&GameObject::Create("enemy", &holder));
    }
  }
  game::TempGameManager* picker = nullptr;
};

TEST_F(TempGameManagerTest, ShowsTheStoredCarAndTheEnemiesSwitchedOn) {
  keys::carNo.Set(2);
  engine::Prefs::SetInt("car1", 1);
  engine::Prefs::SetInt("car2", 7);  // only 1 counts as on
  picker->gameObject().SetActive(true);
  Frames(1);
  EXPECT_FALSE(picker->cars[0]->activeSelf());
  EXPECT_TRUE(picker->cars[2]->activeSelf());
  EXPECT_FALSE(picker->enemyCars[0]->isOn());
  EXPECT_TRUE(picker->enemyCars[1]->isOn());
  EXPECT_FALSE(picker->enemyCars[2]->isOn());
  EXPECT_TRUE(picker->enemiesCarObjects[1]->activeSelf());
  EXPECT_FALSE(picker->enemiesCarObjects[2]->activeSelf());

  picker->SelectCar(0);
  EXPECT_EQ(keys::carNo.Get(), 0);
  EXPECT_TRUE(picker->cars[0]->activeSelf());
  // Sets the toggle without telling its listeners, so storing the choice is left to the explicit
  // call below.
  picker->enemyCars[0]->SetIsOnWithoutNotify(true);
  // The index lies outside the three toggles, yet all of them are stored from their current state:
  // car0 becomes 1, and car2, saved as 7 but shown as off, becomes 0.
  picker->SetEnemiesCarToEnable(99);
  EXPECT_EQ(engine::Prefs::GetInt("car0"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("car2"), 0);
  EXPECT_TRUE(picker->enemiesCarObjects[0]->activeSelf());
}

}  // namespace
