/*
 * Drives a level to its win, its loss or its pause and checks what the player then sees, is paid
 * and can do next. The tests start an outcome through the fixture's helpers or the controller,
 * step the engine with Seconds and Frames, and read back the panels, time scale, wallet and stored
 * progress. The outcome steps wait in game time, so the real time a test must let pass depends on
 * the time scale in force. Parameterized suites cover rewards, unlocking, the win buttons and the
 * modes' fail panels; the single tests cover order, interruptions and repeated calls.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "OutcomeFixture.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Translation.h"
#include "engine/platform/Application.h"
#include "engine/store/Prefs.h"
#include "packages/analytics/GameAnalytics.h"
#include "persistence/PersistentKeys.h"
#include "support/AdsDouble.h"
#include "support/TestNames.h"

using engine::Time;
using game::PlayerPrefsHandler;

namespace {

// ---- the win ----

struct RewardCase {
  int kills;
  int totalReward;
  std::string baseText;
  std::string finalText;
};

// GoogleTest prints a parameter through this operator, so a failure names the case in words
// instead of dumping the struct's bytes. The other case structs have one for the same reason.
std::ostream& operator<<(std::ostream& out, const RewardCase& c) {
  return out << c.kills << " kills";
}

class WinRewardTest : public OutcomeTest, public ::testing::WithParamInterface<RewardCase> {};

// In these cases the reward is 1,000 plus 500 for each kill: 7 kills give 1,000 + 3,500 = 4,500,
// and the video offer shows 3 times that, 13,500. With no kills the 1,000 is still paid.
TEST_P(WinRewardTest, ResultShowsTheRewardAndItsTripledOffer) {
  const RewardCase& c = GetParam();
  StartWin(c.kills);
  ReachWinResult();
  EXPECT_EQ(controller->totalReward, c.totalReward);
  EXPECT_EQ(TextOf(ui().rewardKillTextLW), "1,000");
  EXPECT_EQ(TextOf(ui().totalKillTextLW), std::to_string(c.kills));
  EXPECT_EQ(TextOf(ui().totalRewardGainTextLW), engine::FormatNumber(c.totalReward));
  EXPECT_EQ(TextOf(ui().get3XCoinsBaseTextLW), c.baseText);
  EXPECT_EQ(TextOf(ui().get3XCoinsFinalTextLW), c.finalText);
}

// The suffix is built from the kills, so two cases with the same number of kills would clash:
// GoogleTest needs unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Kills, WinRewardTest,
                         ::testing::Values(RewardCase{1, 1500, "1,500 X 3", "4,500"},
                                           RewardCase{7, 4500, "4,500 X 3", "13,500"},
                                           RewardCase{0, 1000, "1,000 X 3", "3,000"}),
                         [](const auto& test) { return TestName("Kills", test.param.kills); });

// Follows one win from start to end. The texts come between 0.3 s and 0.5 s, the result panel is
// up by 2.5 s, and the buttons appear 1 s of game time later. Changing a delay or a time scale in
// the win sequence moves the checkpoints below.
TEST_F(OutcomeTest, WinRunsItsStepsInGameTime) {
  // Starts the win as if the recovery panel were still open in slow motion. If the win left the
  // scale at 0.01, its waits would last 100 times as long.
  state->recoveryHealthPanelPopUpFlag = true;
  ui().recoverHealthPannel->SetActive(true);
  Time::SetTimeScale(0.01f);
  PlayerPrefsHandler::SetSelectedMode(0);
  PlayerPrefsHandler::SetSelectedLevel(6);
  StartWin(3);

  EXPECT_TRUE(state->isLevelWinCalledFlag);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the recovery panel's slow motion ends";
  EXPECT_FALSE(Shown(ui().recoverHealthPannel));
  EXPECT_FALSE(Shown(ui().gamePlayHud));
  EXPECT_FALSE(Shown(ui().mainMenuButton_LC) || Shown(ui().retryButton_LC) ||
               Shown(ui().nextButton_LC));
  EXPECT_EQ(audio.Played("win_stinger"), 1);
  // The size is asserted before the first element is read, and it also proves that one win sends a
  // single progression event.
  const auto& sent = analytics::GameAnalytics::Events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].status, analytics::ProgressionStatus::Complete);
  EXPECT_EQ(sent[0].progression01, "ModeNo0");
  EXPECT_EQ(sent[0].progression02, "EnvironmentNo0");
  EXPECT_EQ(sent[0].progression03, "LevelNo6");
  EXPECT_FALSE(player->FindChild("Weapons")->activeSelf()) << "the player stops shooting";

  Seconds(0.3);
  EXPECT_FALSE(Shown(ui().congratulationsTextGameObject));
  Seconds(0.2);
  EXPECT_TRUE(Shown(ui().congratulationsTextGameObject));
  EXPECT_TRUE(Shown(ui().survivedTextGameObject));
  EXPECT_FALSE(Shown(ui().gameWinPanel));

  Seconds(2.0);
  EXPECT_TRUE(Shown(ui().gameWinPanel));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  EXPECT_FALSE(Shown(ui().levelWinEffectsContainer));
  EXPECT_FALSE(Shown(ui().indicationCanvas));
  for (const weapons::WeaponLauncher* launcher : PlayerLaunchers())
    EXPECT_FALSE(launcher->showCrosshair || launcher->showHud);
  EXPECT_EQ(controller->weaponLaunchers.size(), 2u);

  // The scale is 0.3 by now, so these 3.0 s of real time are just 0.9 s of game time. The next 0.5
  // s bring it to 1.05 s, past the 1 s wait.
  Seconds(3.0);
  EXPECT_FALSE(Shown(ui().nextButton_LC)) << "1 s of game time at 0.3 is 3.3 s of real time";
  Seconds(0.5);
  EXPECT_TRUE(Shown(ui().mainMenuButton_LC) && Shown(ui().retryButton_LC) &&
              Shown(ui().nextButton_LC));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f) << "until a button is pressed";
  // 1,000 + 3 x 500 = 2,500, in the wallet before any button has been pressed.
  EXPECT_EQ(wallet->Coins(), 2500) << "the reward is saved with the win";
}

// Levels count from 0 while unlocked is a number of levels, so the last unlocked level is the one
// where level + 1 equals unlocked. The two After fields hold the unlocked number and the completed
// count expected once the level is won.
struct UnlockCase {
  int level;
  int unlocked;
  int unlockedAfter;
  int completedAfter;
};

std::ostream& operator<<(std::ostream& out, const UnlockCase& c) {
  return out << "level " << c.level << " with " << c.unlocked << " unlocked";
}

class UnlockTest : public OutcomeTest, public ::testing::WithParamInterface<UnlockCase> {};

// Level 4 with 5 unlocked is the last open one, since 4 + 1 = 5, so a win raises the unlocked
// number to 6 and the completed count from 8 to 9. With level 2 (3 against 5) or level 5 (6
// against 5) both numbers stay as they were.
TEST_P(UnlockTest, OnlyTheLastUnlockedLevelOpensTheNext) {
  const UnlockCase& c = GetParam();
  SelectLevel(1, c.level, c.unlocked);
  // Gives environment 0 a known number while the win happens in environment 1, so that an unlock
  // written to the wrong environment shows up.
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(0, 5);
  PlayerPrefsHandler::SetLevelsCompleted(8);
  Win(2);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(1), c.unlockedAfter);
  EXPECT_EQ(PlayerPrefsHandler::LevelsCompleted(), c.completedAfter);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(0), 5) << "other environments";
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{4, 5, 6, 9},     // the last unlocked one
                                           UnlockCase{2, 5, 5, 8},     // a replay
                                           UnlockCase{19, 20, 21, 9},  // no upper limit
                                           UnlockCase{5, 5, 5, 8}),    // not yet unlocked
                         [](const auto& test) {
                           return TestName("Level", test.param.level, "Unlocked",
                                           test.param.unlocked);
                         });

// Level 0 with one level unlocked is the last unlocked one, as 0 + 1 = 1. The flag is cleared
// first so that the check can't pass on a value set earlier.
TEST_F(OutcomeTest, WinningTheLastUnlockedLevelCompletesTheTutorial) {
  SelectLevel(0, 0, 1);
  game::keys::isTutorialCompleted.Set(false);
  Win(1);
  EXPECT_TRUE(PlayerPrefsHandler::IstTutorialCompleted());
}

// Level 4 with 5 unlocked would normally open a sixth, so a win that ran on would show here as 6
// unlocked and coins in the wallet.
TEST_F(OutcomeTest, AWinOvertakenByAFailShowsNoWinPanelAndUnlocksNothing) {
  SelectLevel(1, 4, 5);
  StartWin(3);
  Seconds(1.0);
  // The flag is raised 1 s in, after the win texts and before the panel. The win sequence
  // therefore has to look at it after its waits, not just when it starts, and must not unlock or
  // pay before then.
  state->isLevelFailedCalledFlag = true;
  ReachWinResult();
  ReachWinButtons();
  EXPECT_FALSE(Shown(ui().gameWinPanel));
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(1), 5);
  EXPECT_EQ(wallet->Coins(), 0);
}

// A kill or a quit while the win panel is up: the next launch finds the win's unlock and its
// reward, both or neither, and leaving the panel pays nothing twice.
class WinOnDiskTest : public OutcomeTest {
 protected:
  // Replaces the fixture's store with one on disk, so that a second store can read back what the
  // first one wrote. It uses file_, so it can run only once this object is constructed; a call
  // from the base constructor would not reach this override.
  std::unique_ptr<engine::PersistentStore> MakeStore() override {
    return engine::PersistentStore::Open(file_);
  }
  // The base class is torn down first, so the directory goes away only after the fixture has
  // finished with the store inside it.
  void TearDown() override {
    OutcomeTest::TearDown();
    std::filesystem::remove_all(file_.parent_path());
  }

  // The process id keeps test processes that run side by side out of each other's files. Clearing
  // the directory first matters because ids are reused: leftovers of an earlier run would
  // otherwise look like saved progress.
  const std::filesystem::path file_ = [] {
    const auto dir =
        std::filesystem::temp_directory_path() / ("carcombat-win-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir / "prefs.db";
  }();
};

TEST_F(WinOnDiskTest, AQuitOnTheWinPanelKeepsTheUnlockAndTheReward) {
  SelectLevel(0, 0, 1);
  Win(3);
  ASSERT_TRUE(Shown(ui().mainMenuButton_LC));
  // The engine goes before the file is opened again, and no button is pressed first, so what is
  // read below was saved by the win itself. The expected values are one more unlocked level, 1 to
  // 2, and 1,000 + 3 x 500 coins.
  engine.reset();  // the player quits (or the game is killed) on the panel
  auto relaunched = engine::PersistentStore::Open(file_);
  EXPECT_EQ(relaunched->GetInt("UnlockLevelWRTEnv0"), 2);
  EXPECT_EQ(relaunched->GetInt("Coins"), 2500);
}

// ---- leaving the win panel ----

enum class WinButton { MainMenu, Retry, Next };

// One press of a win panel button: the completed count and level before it, then the scene the
// loader must be asked for and the level that must be selected afterwards.
struct LeaveCase {
  WinButton button;
  int levelsCompleted;
  int level;
  std::string scene;
  int levelAfter;
};

std::ostream& operator<<(std::ostream& out, const LeaveCase& c) {
  return out << "button " << static_cast<int>(c.button) << ", " << c.levelsCompleted
             << " completed, level " << c.level;
}

class LeaveWinPanelTest : public OutcomeTest, public ::testing::WithParamInterface<LeaveCase> {
 protected:
  void Press(WinButton button) {
    switch (button) {
      case WinButton::MainMenu:
        controller->MainMenuPressedOnLevelWin();
        break;
      case WinButton::Retry:
        controller->RetryPressedOnLevelWin();
        break;
      case WinButton::Next:
        controller->NextPressedOnLevelWin();
        break;
    }
  }
};

// The wallet starts at 100, so the expected 4,600 tells adding the reward once from overwriting
// the balance (4,500) and from paying at both the win and the button (9,100).
TEST_P(LeaveWinPanelTest, CreditsTheRewardOnceAndLoadsTheNextScene) {
  const LeaveCase& c = GetParam();
  // With just one level unlocked, none of the levels used here is the last unlocked one. The win
  // therefore leaves the completed count alone, and the button sees exactly the number set on the
  // next line.
  SelectLevel(2, c.level, 1);
  PlayerPrefsHandler::SetLevelsCompleted(c.levelsCompleted);
  wallet->SetCoins(100);
  Win(7);
  // Paused and muted on purpose: the checks after the press would mean nothing if the game already
  // stood in the state that leaving has to restore.
  state->isGamePaused = true;
  engine::AudioListener::volume = 0.0f;

  Press(c.button);
  EXPECT_EQ(wallet->Coins(), 100 + 4500);
  EXPECT_TRUE(LoaderAsked(c.scene));
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), c.levelAfter);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(state->isGamePaused);
  // Next is left out of the volume check, so this test says nothing about the volume after that
  // button.
  if (c.button != WinButton::Next) {
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
  }
}

// With 2 levels completed Retry and Next load GamePlay, with 3 they go to MainMenu, and Next moves
// the level on either way. Level 19 is the highest that Next selects: 4 becomes 5, 19 stays 19 and
// 24 comes down to 19.
INSTANTIATE_TEST_SUITE_P(Buttons, LeaveWinPanelTest,
                         ::testing::Values(LeaveCase{WinButton::MainMenu, 2, 4, "MainMenu", 4},
                                           LeaveCase{WinButton::Retry, 2, 4, "GamePlay", 4},
                                           LeaveCase{WinButton::Retry, 3, 4, "MainMenu", 4},
                                           LeaveCase{WinButton::Next, 2, 4, "GamePlay", 5},
                                           LeaveCase{WinButton::Next, 3, 4, "MainMenu", 5},
                                           LeaveCase{WinButton::Next, 2, 19, "GamePlay", 19},
                                           LeaveCase{WinButton::Next, 2, 24, "GamePlay", 19}),
                         [](const auto& test) {
                           const char* button = test.param.button == WinButton::MainMenu
                                                    ? "MainMenu"
                                                : test.param.button == WinButton::Retry ? "Retry"
                                                                                        : "Next";
                           // All three parts are needed for unique names: three of the Next cases
                           // share the same completed count and differ only in the level.
                           return TestName(button, "Completed", test.param.levelsCompleted, "Level",
                                           test.param.level);
                         });

TEST_F(OutcomeTest, TheLoaderTakesThePlayerToTheMainMenu) {
  Win(1);
  controller->MainMenuPressedOnLevelWin();
  Seconds(kLoaderSeconds + 0.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainMenu");
}

// ---- the tripling video ----

TEST_F(OutcomeTest, TheVideoTriplesTheRewardAtOnceAndLeavingPaysNothingMore) {
  ASSERT_TRUE(ReadyRewardedVideo(*engine));
  Win(1);
  controller->ShowRewardedAdLevelWinPannel();
  EXPECT_EQ(game::Data_Container::currentRewardedAdId.get(), 11);
  Frames(2);
  EXPECT_TRUE(controller->adWatched);
  EXPECT_EQ(controller->totalReward, 4500);
  EXPECT_EQ(wallet->Coins(), 4500);
  EXPECT_EQ(TextOf(ui().totalRewardGainTextLW), "4,500");
  EXPECT_FALSE(Shown(ui().watchVideo3xButton));

  controller->MainMenuPressedOnLevelWin();
  EXPECT_EQ(wallet->Coins(), 4500) << "3 times the reward in all, not 4";
}

TEST_F(OutcomeTest, WithoutAdPermissionNoVideoIsAskedForAndTheSingleRewardStays) {
  Win(1);
  controller->ShowRewardedAdLevelWinPannel();
  Frames(2);
  EXPECT_EQ(AdsShown(), 0);
  EXPECT_FALSE(controller->adWatched);
  EXPECT_TRUE(Shown(ui().watchVideo3xButton));
  controller->NextPressedOnLevelWin();
  EXPECT_EQ(wallet->Coins(), 1500);
}

// The pending id outlives its video: one paid out before the win has nothing to triple, and
// the win still pays its reward.
TEST_F(OutcomeTest, AStrayVideoBeforeTheWinTriplesNothing) {
  controller->RewardedAdCallBack();
  Win(1);
  EXPECT_FALSE(controller->adWatched);
  EXPECT_EQ(wallet->Coins(), 1500);
  controller->MainMenuPressedOnLevelWin();
  EXPECT_EQ(wallet->Coins(), 1500);
}

// The callback runs twice with no ad involved. Tripling again would turn 4,500 into 13,500.
TEST_F(OutcomeTest, ASecondPayoutOfTheSameVideoDoesNotTripleAgain) {
  Win(1);
  controller->RewardedAdCallBack();
  controller->RewardedAdCallBack();
  EXPECT_EQ(controller->totalReward, 4500);
  EXPECT_EQ(wallet->Coins(), 4500);
}

// ---- the fail ----

struct FailCase {
  int mode;
  bool survivalPanel;
  float timeScale;
};

std::ostream& operator<<(std::ostream& out, const FailCase& c) { return out << "mode " << c.mode; }

class FailTest : public OutcomeTest, public ::testing::WithParamInterface<FailCase> {};

// The fail texts are up after 0.5 s and the panel after 2.5 s. Mode 0 then stops time altogether,
// while modes 1 to 3 keep it at 1 for a panel that still has numbers to count up.
TEST_P(FailTest, ShowsTheModesPanelAfterTheFailTexts) {
  const FailCase& c = GetParam();
  PlayerPrefsHandler::SetSelectedMode(c.mode);
  PlayerPrefsHandler::SetSelectedLevel(3);
  controller->LevelFail();

  EXPECT_TRUE(state->isLevelFailedCalledFlag);
  EXPECT_FALSE(Shown(ui().gamePlayHud));
  EXPECT_FALSE(Shown(ui().indicationCanvas));
  EXPECT_EQ(audio.Played("fail_stinger"), 1);
  for (const engine::GameObject* group : enemyGroups) EXPECT_FALSE(group->activeSelf());
  const auto& sent = analytics::GameAnalytics::Events();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].status, analytics::ProgressionStatus::Fail);
  EXPECT_EQ(sent[0].progression01, "ModeNo" + std::to_string(c.mode));
  EXPECT_EQ(sent[0].progression03, "LevelNo3");

  Seconds(0.5);
  EXPECT_TRUE(Shown(ui().filedToSurvivedTextGameObject));
  EXPECT_TRUE(Shown(ui().tryAgainTextGameObject));
  EXPECT_TRUE(Shown(ui().levelFailEffectsContainer));
  Seconds(2.0);
  EXPECT_FALSE(Shown(ui().levelFailEffectsContainer));
  EXPECT_EQ(Shown(ui().gameOverPanelSurvivalMode), c.survivalPanel);
  // Checks the other panel as well, so a fail that opened both would not pass.
  EXPECT_EQ(Shown(ui().gameOverPanel), !c.survivalPanel);
  EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
}

INSTANTIATE_TEST_SUITE_P(Modes, FailTest,
                         ::testing::Values(FailCase{0, false, 0.0f}, FailCase{1, true, 1.0f},
                                           FailCase{2, true, 1.0f}, FailCase{3, true, 1.0f}),
                         [](const auto& test) { return TestName("Mode", test.param.mode); });

// ---- the recovery panel and the result screens ----

TEST_F(OutcomeTest, AFailTakesTheRecoveryPanelDownAndItNeverComesBack) {
  PlayerPrefsHandler::SetSelectedMode(0);
  controller->IsNearToDieDangerHealthZone();
  // Asserted so that the later checks for a hidden panel can't pass merely because it never
  // opened.
  ASSERT_TRUE(Shown(ui().recoverHealthPannel));
  // With the flag down it can't be what keeps the panel closed; the failed level itself has to
  // refuse it, both during the fail texts and afterwards.
  state->recoveryHealthPanelPopUpFlag = false;  // as a video or a cancel leaves it
  controller->LevelFail();
  EXPECT_FALSE(Shown(ui().recoverHealthPannel));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "the fail texts run at full speed";
  Seconds(1.0);
  controller->IsNearToDieDangerHealthZone();
  EXPECT_FALSE(Shown(ui().recoverHealthPannel));
  Seconds(1.5);
  EXPECT_TRUE(Shown(ui().gameOverPanel));
  EXPECT_FALSE(Shown(ui().recoverHealthPannel));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

// The time scale is checked too: it must stay at the win panel's 0.3, not drop to the recovery
// panel's slow motion.
TEST_F(OutcomeTest, NoRecoveryPanelOpensOverAWonLevel) {
  StartWin(3);
  ReachWinResult();
  controller->IsNearToDieDangerHealthZone();
  EXPECT_FALSE(Shown(ui().recoverHealthPannel));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
}

// Survival pays 150 for each kill and has no fixed part, so 4 kills give 600. The kills count up
// first, then the reward, and the buttons stay hidden until both are done.
TEST_F(OutcomeTest, AFailInSurvivalCountsTheKillsAndTheRewardUp) {
  PlayerPrefsHandler::SetSelectedMode(1);
  state->enemiesKilled = 4;
  controller->LevelFail();
  Seconds(2.5);
  ASSERT_TRUE(Shown(ui().gameOverPanelSurvivalMode));
  for (const engine::GameObject* button : survivalButtons) EXPECT_FALSE(button->activeSelf());

  std::vector<std::string> shownKills;
  // Records the text on each frame until it reaches the final number. The limit of 300 frames
  // makes a counter that got stuck fail the check below instead of hanging the test.
  for (int frame = 0; frame < 300 && TextOf(survivalResult->killsText) != "4"; ++frame) {
    shownKills.push_back(TextOf(survivalResult->killsText));
    Frames(1);
  }
  EXPECT_EQ(TextOf(survivalResult->killsText), "4");
  // Looks for each number on the way, so a counter that jumps straight to 4 fails. Repeats in the
  // list are harmless, as a number may stay up for several frames.
  for (const std::string value : {"0", "1", "2", "3"})
    EXPECT_NE(std::find(shownKills.begin(), shownKills.end(), value), shownKills.end()) << value;
  for (const engine::GameObject* button : survivalButtons)
    EXPECT_FALSE(button->activeSelf()) << "hidden while the reward still counts";

  Seconds(1.5);
  EXPECT_EQ(TextOf(survivalResult->totalRewardText), "600");
  for (const engine::GameObject* button : survivalButtons) EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(wallet->Coins(), 600) << "the counted reward is in the wallet, once";
}

// 3 kills at 150 give 450, paid inside LevelFail itself. Three things that could pay again follow:
// a second LevelFail, the panel's counters over 6 s, and the handler of the win panel's main menu
// button.
TEST_F(OutcomeTest, TheSurvivalRewardIsPaidOnceAtTheLossEvenWhenThePanelIsLeftAtOnce) {
  PlayerPrefsHandler::SetSelectedMode(1);
  wallet->SetCoins(50);
  state->enemiesKilled = 3;
  controller->LevelFail();
  EXPECT_EQ(wallet->Coins(), 50 + 450) << "paid before the panel counts";
  controller->LevelFail();
  Seconds(6.0);
  EXPECT_EQ(wallet->Coins(), 50 + 450) << "a second death or the counters pay nothing more";
  controller->MainMenuPressedOnLevelWin();
  Frames(2);
  EXPECT_EQ(wallet->Coins(), 50 + 450);
}

// The same 3 kills would be worth 450 in survival, so a wallet at 0 shows that the mode decides.
TEST_F(OutcomeTest, AnArcadeLossPaysNoKillReward) {
  PlayerPrefsHandler::SetSelectedMode(0);
  state->enemiesKilled = 3;
  controller->LevelFail();
  Seconds(3.0);
  EXPECT_EQ(wallet->Coins(), 0);
}

// Zero is a count that has nothing to step through, and the buttons must still appear; otherwise
// the player would be stuck on the panel.
TEST_F(OutcomeTest, ASurvivalResultWithoutKillsShowsZerosAtOnce) {
  PlayerPrefsHandler::SetSelectedMode(2);
  controller->LevelFail();
  Seconds(2.5 + 1.0);
  Frames(4);
  EXPECT_EQ(TextOf(survivalResult->killsText), "0");
  EXPECT_EQ(TextOf(survivalResult->totalRewardText), "0");
  for (const engine::GameObject* button : survivalButtons) EXPECT_TRUE(button->activeSelf());
}

TEST_F(OutcomeTest, WithoutAnalyticsTheLevelStillEnds) {
  engine::Destroy(analytics->gameObject());
  // Gives the destruction a frame to take effect, so that LevelFail runs with the analytics object
  // gone.
  Frames(1);
  controller->LevelFail();
  Seconds(2.5);
  EXPECT_TRUE(Shown(ui().gameOverPanel));
}

// ---- the panel buttons ----

TEST_F(OutcomeTest, ButtonsWithoutAnActionChangeNothing) {
  for (const std::string name : {"btnWatchVideoHealth", "btnWatchVideoGranade", "nope", ""}) {
    Time::SetTimeScale(0.3f);
    engine::AudioListener::volume = 0.5f;
    PlayerPrefsHandler::SetSelectedLevelWRTEnv(4);
    controller->BtnClick(name);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f) << name;
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.5f) << name;
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), 4) << name;
    EXPECT_FALSE(loader->gameObject().activeSelf()) << name;
    EXPECT_TRUE(Shown(ui().gamePlayHud)) << name;
    EXPECT_FALSE(Shown(ui().pausePanel)) << name;
  }
  EXPECT_TRUE(engine::Log::CapturedContains("nope"));
}

// Flag, sound and panels change at once, but the time scale drops only after 0.05 s: at 0.03 s it
// is still 1, at 0.08 s it is 0.0001. The frozen value is tiny rather than zero.
TEST_F(OutcomeTest, PauseFreezesAfterAGraceAndResumeRestores) {
  controller->BtnClick("btnPasue");
  EXPECT_TRUE(state->isGamePaused);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_FALSE(Shown(ui().gamePlayHud));
  EXPECT_FALSE(Shown(ui().indicationCanvas));
  EXPECT_TRUE(Shown(ui().pausePanel));
  for (const weapons::WeaponLauncher* launcher : PlayerLaunchers())
    EXPECT_FALSE(launcher->showCrosshair || launcher->showHud);
  Seconds(0.03);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "0.05 s of grace";
  Seconds(0.05);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);

  controller->BtnClick("btnResume");
  EXPECT_FALSE(state->isGamePaused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
  EXPECT_TRUE(Shown(ui().gamePlayHud));
  EXPECT_TRUE(Shown(ui().indicationCanvas));
  EXPECT_FALSE(Shown(ui().pausePanel));
  for (const weapons::WeaponLauncher* launcher : PlayerLaunchers())
    EXPECT_TRUE(launcher->showCrosshair && launcher->showHud);
}

// The volume after a pause comes from two stored settings: CurrentVolume while Sound is on,
// silence while it is off. With 0.4 stored, resuming gives 0.4 or 0, not the full volume the
// controller could have assumed.
TEST_F(OutcomeTest, LeavingThePauseBringsBackTheStoredVolumeNotFullVolume) {
  struct Case {
    bool sound;
    float volume, heard;
  };
  for (const Case& c : {Case{true, 0.4f, 0.4f}, Case{false, 0.4f, 0.0f}}) {
    SCOPED_TRACE(c.sound);
    engine::Prefs::SetInt("Sound", c.sound ? 1 : 0);
    engine::Prefs::SetFloat("CurrentVolume", c.volume);
    controller->BtnClick("btnPasue");
    controller->BtnClick("btnResume");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, c.heard);
  }
}

// The freeze is still waiting when the pause is left, and it must not strike afterwards. The 0.2 s
// run well past the 0.05 s of grace, so a freeze that was not called off would show as 0.0001.
TEST_F(OutcomeTest, LeavingThePauseWithinItsGraceKeepsTheGameRunning) {
  for (const std::string leave : {"btnResume", "btnPasue", "btnMainMenu"}) {
    controller->BtnClick("btnPasue");
    Frames(1);
    controller->BtnClick(leave);
    // Two presses of pause may leave two freezes waiting, and one resume has to call off both.
    if (leave == "btnPasue") controller->BtnClick("btnResume");
    Seconds(0.2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << leave;
  }
}

TEST_F(OutcomeTest, PanelButtonsLeaveWithoutCrediting) {
  struct Case {
    std::string name;
    int levelsCompleted;
    std::string scene;
    int levelAfter;
  };
  // With 0 levels completed Next and Retry load GamePlay, with 1 they go to MainMenu; the main
  // menu button goes there anyway. Next selects level 5 after 4 in both cases.
  const Case cases[] = {{"btnNext", 0, "GamePlay", 5},
                        {"btnNext", 1, "MainMenu", 5},
                        {"btnRetry", 0, "GamePlay", 4},
                        {"btnRetry", 1, "MainMenu", 4},
                        {"btnMainMenu", 0, "MainMenu", 4}};
  for (const Case& c : cases) {
    SelectLevel(0, 4, 1);
    PlayerPrefsHandler::SetLevelsCompleted(c.levelsCompleted);
    // The cases share one loader, so it is hidden and its scene name cleared each time. Otherwise
    // the scene asked for by the case before could satisfy the check.
    loader->gameObject().SetActive(false);
    loader->sceneName_s.clear();
    state->isGamePaused = true;
    Time::SetTimeScale(0.0f);
    // A reward is left pending on purpose: these buttons must not pay it, and the wallet has to
    // stay at 0 through all the cases.
    controller->totalReward = 1500;
    controller->BtnClick(c.name);
    EXPECT_TRUE(LoaderAsked(c.scene)) << c.name << c.levelsCompleted;
    EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), c.levelAfter) << c.name;
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << c.name;
    EXPECT_FALSE(state->isGamePaused) << c.name;
    EXPECT_EQ(wallet->Coins(), 0) << c.name;
  }
}

// Closing the panel brings back the controls and normal time but leaves
// recoveryHealthPanelPopUpFlag raised. The state is set up anew for each name, so the second
// button can't pass on what the first one did.
TEST_F(OutcomeTest, NotNowButtonsCloseTheRecoveryPanelButKeepItsFlag) {
  for (const std::string name : {"btnNotNow", "btnNotNowRewarded"}) {
    state->recoveryHealthPanelPopUpFlag = true;
    state->isGamePaused = true;
    ui().recoverHealthPannel->SetActive(true);
    ui().playerControlsPanel->SetActive(false);
    Time::SetTimeScale(0.01f);
    controller->BtnClick(name);
    EXPECT_FALSE(Shown(ui().recoverHealthPannel)) << name;
    EXPECT_TRUE(Shown(ui().playerControlsPanel)) << name;
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << name;
    EXPECT_FALSE(state->isGamePaused) << name;
    EXPECT_TRUE(state->recoveryHealthPanelPopUpFlag) << name;
  }
}

// The first argument is the wait, the second the new scale. At a scale of 0.5 the 1 s wait takes 2
// s of real time, so nothing has changed at 1.9 s and the new scale holds at 2.1 s.
TEST_F(OutcomeTest, SetTimeScaleWaitsInGameTime) {
  Time::SetTimeScale(0.5f);
  controller->StartCoroutine(controller->SetTimeScale(1.0f, 0.2f));
  Seconds(1.9);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

TEST_F(OutcomeTest, RateUsOpensTheGamesStorePage) {
  auto opener = std::make_shared<engine::RecordingLinkOpener>();
  engine::Application::SetLinkOpener(opener);
  controller->RateUs();
  // The opener is global, so it is taken out before the assertion, which would leave the test
  // early on failure and keep the recorder installed for later tests.
  engine::Application::SetLinkOpener(nullptr);
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0],
            engine::Settings::Get("storeDetailsURL") + "?id=" + engine::Application::Identifier());
}

}  // namespace
