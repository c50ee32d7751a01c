/*
 * Drives a level or the menu to the point where a panel opens, then compares its text with amounts
 * worked out by hand. The tests that end a level set the kill count first, because the result
 * texts are made from it, and then let time run so the panel can open.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "support/GameplayFixture.h"
#include "support/MenuFixture.h"

namespace {

// An unset label reads as "<missing>", so the comparison fails with a readable value instead of
// dereferencing null.
std::string TextOf(const game::UI::Label& label) { return label ? label->text : "<missing>"; }

// What the level's panels tell the player: how the reward adds up, why a level was lost and
// what the run got to, what the gift holds.
class ResultTextsTest : public GameplayTest {};

TEST_F(ResultTextsTest, TheWinShowsHowTheTotalIsMade) {
  ASSERT_TRUE(LoadGamePlay());
  state()->enemiesKilled = 3;
  // LevelWin is a coroutine, so it has to be started on the controller and then given time to
  // reach the panel.
  controller()->StartCoroutine(controller()->LevelWin());
  Seconds(4.0);
  ASSERT_TRUE(ui().gameWinPanel->activeInHierarchy());
  EXPECT_EQ(TextOf(ui().rewardSumTextLW), "1,000 + 500 x 3 kills = 2,500");
  EXPECT_EQ(TextOf(ui().totalRewardGainTextLW), "2,500");
}

TEST_F(ResultTextsTest, GameOverSaysWhyAndWhatTheRunGotTo) {
  ASSERT_TRUE(LoadGamePlay());
  state()->enemiesKilled = 2;
  controller()->LevelFail();
  Seconds(3.0);
  ASSERT_TRUE(ui().gameOverPanel->activeInHierarchy());
  const std::string stats = TextOf(ui().gameOverStatsText);
  // rfind with position 0 can match only at the start, so this pins the opening of the text and
  // leaves what follows free.
  EXPECT_EQ(stats.rfind("KILLS 2 / " + std::to_string(state()->totalEnimiesToKill), 0), 0u)
      << stats;
  EXPECT_NE(stats.find("YOUR COINS"), std::string::npos) << stats;
}

TEST_F(ResultTextsTest, TheSurvivalResultShowsHowItsRewardAddsUp) {
  ASSERT_TRUE(LoadGamePlay({.mode = 1}));
  state()->enemiesKilled = 2;
  controller()->LevelFail();
  Seconds(6.0);
  auto* sum = engine::FindObject("survivalSumText")->GetComponent<engine::Text>();
  EXPECT_EQ(sum->text, "150 x 2 kills = 300");
}

TEST_F(ResultTextsTest, TheWelcomeGiftSaysWhatItHolds) {
  ASSERT_TRUE(LoadGamePlay({.tutorialCompleted = false}));
  Frames(2);
  ASSERT_TRUE(ui().rewardPannel->activeInHierarchy());
  auto* contents = engine::FindObject("giftContents")->GetComponent<engine::Text>();
  EXPECT_EQ(contents->text, "2 HEALTH KITS   10 MISSILES   200 BULLETS   3 NITROUS REFILLS");
}

class WatchVideoMessageTest : public MenuTest {};

TEST_F(WatchVideoMessageTest, AVideoTapWithNoAdToShowSaysSo) {
  engine::Application::SetInternetReachability(
      engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  OpenMenu();
  Find("watchVideoStorePanel")->SetActive(true);
  Frames(1);
  ASSERT_TRUE(Press("watchVideoButton0"));
  ASSERT_TRUE(Shown("watchVideoErrorPanel"));
  EXPECT_EQ(Find("watchVideoErrorPanel")->GetComponentInChildren<engine::Text>()->text,
            "NO VIDEO TO WATCH RIGHT NOW: TRY AGAIN IN A MINUTE");

  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // Closed by hand so the second tap starts from a hidden panel; with the network gone, the same
  // button has to give the other message.
  Find("watchVideoErrorPanel")->SetActive(false);
  ASSERT_TRUE(Press("watchVideoButton0"));
  EXPECT_EQ(Find("watchVideoErrorPanel")->GetComponentInChildren<engine::Text>()->text,
            "NO INTERNET CONNECTION");
}

}  // namespace
