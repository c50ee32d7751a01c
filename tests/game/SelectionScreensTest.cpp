/*
 * Drives the garage, the level grid and the arena panel of the built menu and checks what they
 * show against what they store. A test usually seeds the persistent keys, opens the menu and one
 * panel through a fixture helper, then presses named buttons or calls the component directly.
 * Results are read from two sides: the visible objects and labels, and the keys for coins, cars,
 * achievements and the selected level. Seeding comes before opening wherever a test checks how a
 * panel first appears.
 */
#include "engine/Translation.h"
#include "engine/ui/Image.h"
#include "engine/window/UiPointer.h"
#include "frontend/menu/LevelSelection.h"
#include "frontend/menu/VehicleSelection.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/MenuFixture.h"
#include "ui/SceneLoader.h"

using game::PlayerPrefsHandler;
namespace keys = game::keys;

namespace {

class ShowroomTest : public MenuTest {
 protected:
  static constexpr int kVehicle4Price = 5500;  // vehicle 4 in assets/vehicles.json
  // The policy key is stored before the menu is built, and the closing frame lets the opened panel
  // update before a test looks at it.
  void OpenShowroom() {
    keys::privacyPolicy.Set(1);
    OpenMenu();
    menu().OpenBikesPanel();
    Frames(1);
  }
  // Looks the component up again on each call and dereferences the result unchecked, so call it
  // after OpenShowroom.
  static game::VehicleSelection& showroom() {
    return *engine::FindObjectOfType<game::VehicleSelection>();
  }
};

TEST_F(ShowroomTest, AFreshSaveOwnsOnlyTheFirstCar) {
  OpenShowroom();
  ASSERT_EQ(showroom().prices.size(), 26u);
  EXPECT_TRUE(Shown("selectButton"));
  EXPECT_FALSE(Shown("buyButton"));
  EXPECT_TRUE(Shown("showroom_Rustbucket"));
  EXPECT_FALSE(Find("vehicleLock0")->activeSelf());
  // Car 0 is the owned one, so the locks to check run from 1 to 25.
  for (int v = 1; v < 26; ++v) EXPECT_TRUE(Find("vehicleLock" + std::to_string(v))->activeSelf());
  // Picking a thumbnail is enough to swap SELECT for BUY, update the price and change the model on
  // show; nothing has been bought yet.
  ASSERT_TRUE(Press("vehicleThumb1"));
  EXPECT_TRUE(Shown("buyButton"));
  EXPECT_FALSE(Shown("selectButton"));
  EXPECT_EQ(TextOf("priceText"), engine::FormatNumber(showroom().prices[1]));
  EXPECT_FALSE(Shown("showroom_Rustbucket"));
}

// The boundary of the price check: 3500 coins against a price of 3500 must pass and leave 0, so a
// strict "more than" comparison would fail here.
TEST_F(ShowroomTest, BuyingWithExactlyThePriceLeavesNothing) {
  const int price = 3500;  // vehicle 1 in assets/vehicles.json
  keys::coins.Set(price);
  OpenShowroom();
  // Ties the literal to the loaded data, so a changed price stops the test here and not at a
  // confusing coin count.
  ASSERT_EQ(showroom().prices[1], price);
  ASSERT_TRUE(Press("vehicleThumb1"));
  ASSERT_TRUE(Press("buyButton"));
  EXPECT_EQ(keys::coins.Get(), 0);
  EXPECT_TRUE(keys::vehicle.Get(1));
  EXPECT_TRUE(Shown("selectButton"));
  EXPECT_FALSE(Find("vehicleLock1")->activeSelf());
  EXPECT_EQ(TextOf("vehicleCoinsText"), "0");
}

TEST_F(ShowroomTest, TooFewCoinsShowThePanelAndChangeNothing) {
  // One coin below the price of car 1, the largest balance that must still be refused.
  keys::coins.Set(3499);
  OpenShowroom();
  ASSERT_TRUE(Press("vehicleThumb1"));
  ASSERT_TRUE(Press("buyButton"));
  EXPECT_TRUE(Shown("notEnoughCashPanel"));
  // The panel is modal: BACK waits behind it until OK.
  const auto& back = *Find("notEnoughCashPanel")
                          ->parent()
                          ->FindChild("backButton")
                          ->GetComponent<engine::Button>();
  EXPECT_TRUE(engine::UiPointer::Covering(back));
  ASSERT_TRUE(Press("notEnoughCashOk"));
  EXPECT_FALSE(engine::UiPointer::Covering(back));
  EXPECT_EQ(keys::coins.Get(), 3499);
  EXPECT_FALSE(keys::vehicle.Get(1));
  EXPECT_TRUE(Shown("buyButton"));
}

// A car won while the garage was away (the day 3 prize) is owned when the garage shows again,
// and BUY never takes coins for it.
TEST_F(ShowroomTest, ACarWonMeanwhileShowsSelectAndIsNeverSoldAgain) {
  keys::coins.Set(15000);
  OpenShowroom();
  ASSERT_TRUE(Press("vehicleThumb8"));
  ASSERT_TRUE(Shown("buyButton"));
  showroom().Back();
  // The prize arrives while the garage is closed, so the garage can show SELECT afterwards only if
  // it looks at ownership again on reopening.
  game::Data_Container::DailyRewardCallBack(3, 0);
  menu().OpenBikesPanel();
  Frames(1);
  EXPECT_TRUE(Shown("selectButton"));
  EXPECT_FALSE(Shown("buyButton"));
  EXPECT_FALSE(Find("vehicleLock8")->activeSelf());
  // BUY is hidden by now, so the method is called directly to prove that it refuses an owned car
  // by itself.
  showroom().BuyVehicle();
  EXPECT_EQ(keys::coins.Get(), 15000);
}

// The title's coin bar stays up behind the garage; it must hear the charge.
TEST_F(ShowroomTest, ACarPurchaseReachesTheTitlesCoinBar) {
  keys::coins.Set(kVehicle4Price);
  OpenShowroom();
  ASSERT_EQ(showroom().prices[4], kVehicle4Price);
  // Confirms that the bar showed the full amount first; without this the later "0" would not prove
  // that the purchase updated it.
  ASSERT_EQ(TextOf("coinBarText"), engine::FormatNumber(kVehicle4Price));
  ASSERT_TRUE(Press("vehicleThumb4"));
  ASSERT_TRUE(Press("buyButton"));
  EXPECT_EQ(keys::coins.Get(), 0);
  EXPECT_EQ(TextOf("coinBarText"), "0");
}

// One purchase and its expected outcome. The vehicle is a zero-based index, so 4 means the fifth
// car.
struct AchievementCase {
  int vehicle;
  bool claimed;
  bool raised;
};

class VehicleAchievementTest : public ShowroomTest,
                               public ::testing::WithParamInterface<AchievementCase> {};

// Achievement slot 2 is raised by buying car 4, unless it has already been claimed. The coins are
// set far above the prices so that the balance does not decide the result.
TEST_P(VehicleAchievementTest, OnlyTheFifthCarRaisesIt) {
  keys::coins.Set(1000000);
  keys::achievementClaimed.Set(2, GetParam().claimed);
  OpenShowroom();
  showroom().SelectMonsterTruck(GetParam().vehicle);
  showroom().BuyVehicle();
  EXPECT_EQ(keys::achievementAvailable.Get(2), GetParam().raised);
}

// Car 4 is tried unclaimed and claimed, and its neighbours 3 and 5 show that no nearby index
// raises the achievement.
INSTANTIATE_TEST_SUITE_P(
    Menu, VehicleAchievementTest,
    ::testing::Values(AchievementCase{4, false, true}, AchievementCase{4, true, false},
                      AchievementCase{3, false, false}, AchievementCase{5, false, false}),
    [](const auto& test) {
      // The suffix keeps the two cases for car 4 apart, since test names within a suite must be
      // unique.
      return "Vehicle" + std::to_string(test.param.vehicle) + (test.param.claimed ? "Claimed" : "");
    });

TEST_F(ShowroomTest, BarsEaseTowardTheirTargets) {
  OpenShowroom();
  auto* bar = showroom().brakeFillBar.get();
  showroom().SelectMonsterTruck(0);
  // OpenShowroom has already run a frame, so the bar is reset to give the easing a known start.
  bar->fillAmount = 0.0f;
  const float target = 6.0f / 40.0f;
  Frames(1);
  // A frame covers 5% of the remaining distance. From 0 that gives 0.05 of the target, then 0.05 +
  // 0.05 * 0.95 = 0.0975 of it.
  EXPECT_NEAR(bar->fillAmount, 0.05f * target, 1e-6f);
  Frames(1);
  EXPECT_NEAR(bar->fillAmount, 0.0975f * target, 1e-6f);
}

// With 26 cars the valid indexes are 0 to 25. Stepping past either end, or selecting 26 outright,
// leaves the current car unchanged.
TEST_F(ShowroomTest, BrowsingStopsAtBothEnds) {
  OpenShowroom();
  EXPECT_FALSE(Shown("prevButton"));
  showroom().SelectMonsterTruck(25);
  EXPECT_FALSE(Shown("nextButton"));
  showroom().Next();
  EXPECT_EQ(showroom().currentVehicle, 25);
  showroom().Previous();
  EXPECT_EQ(showroom().currentVehicle, 24);
  EXPECT_TRUE(Shown("nextButton"));
  showroom().SelectMonsterTruck(0);
  showroom().Previous();
  EXPECT_EQ(showroom().currentVehicle, 0);
  showroom().SelectMonsterTruck(26);
  EXPECT_EQ(showroom().currentVehicle, 0);
}

TEST_F(ShowroomTest, ContinueOpensTheGridInTheLevelsModeAndLoadsTheLevelOtherwise) {
  OpenShowroom();
  PlayerPrefsHandler::SetSelectedMode(0);
  ASSERT_TRUE(Press("selectButton"));
  EXPECT_TRUE(Shown("levelSelectionPanel"));
  EXPECT_FALSE(Shown("sceneLoader"));

  // The grid is closed and the garage reopened by hand, so that the second press starts from the
  // garage again with only the mode changed.
  Find("levelSelectionPanel")->SetActive(false);
  menu().OpenBikesPanel();
  PlayerPrefsHandler::SetSelectedMode(1);
  ASSERT_TRUE(Press("selectButton"));
  EXPECT_FALSE(Shown("levelSelectionPanel"));
  EXPECT_TRUE(Shown("sceneLoader"));
  EXPECT_EQ(Find("sceneLoader")->GetComponent<game::SceneLoader>()->sceneName_s, "GamePlay");
  EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 0);
}

class LevelGridTest : public MenuTest {
 protected:
  // Activates the panel directly instead of going through the garage, so these tests do not depend
  // on the selected mode.
  void OpenGrid() {
    keys::privacyPolicy.Set(1);
    OpenMenu();
    Find("levelSelectionPanel")->SetActive(true);
    Frames(1);
  }
};

TEST_F(LevelGridTest, AFreshSaveOpensAndPreselectsLevelOne) {
  OpenGrid();
  EXPECT_TRUE(Interactable("levelButton0"));
  EXPECT_FALSE(Find("levelLock0")->activeSelf());
  EXPECT_TRUE(Shown("levelOutline0"));
  for (int level = 1; level < 20; ++level) {
    EXPECT_FALSE(Interactable("levelButton" + std::to_string(level))) << level;
    EXPECT_TRUE(Find("levelLock" + std::to_string(level))->activeSelf()) << level;
    EXPECT_FALSE(Shown("levelOutline" + std::to_string(level))) << level;
  }
}

TEST_F(LevelGridTest, FourteenUnlockedRaiseBothAchievementsAndPreselectTheNewest) {
  // Fourteen unlocked levels are indexes 0 to 13, so 13 is preselected and button 14 stays locked.
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(0, 14);
  OpenGrid();
  EXPECT_TRUE(keys::achievementAvailable.Get(4));
  EXPECT_TRUE(keys::achievementAvailable.Get(6));
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), 13);
  EXPECT_TRUE(Shown("levelOutline13"));
  EXPECT_TRUE(Interactable("levelButton13"));
  EXPECT_FALSE(Interactable("levelButton14"));
}

// A claim blocks its own achievement alone: with the same progress, 4 stays down while 6 is still
// raised.
TEST_F(LevelGridTest, ClaimedAchievementsAreNotRaisedAgain) {
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(0, 14);
  keys::achievementClaimed.Set(4, true);
  OpenGrid();
  EXPECT_FALSE(keys::achievementAvailable.Get(4));
  EXPECT_TRUE(keys::achievementAvailable.Get(6));
}

TEST_F(LevelGridTest, ReopeningPreselectsTheNewestLevelAgain) {
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(0, 14);
  OpenGrid();
  ASSERT_TRUE(Press("levelButton5"));
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), 5);
  EXPECT_TRUE(Shown("levelOutline5"));
  EXPECT_FALSE(Shown("levelOutline13"));
  // Hiding and showing the panel must drop the player's pick of level 5 and return to the newest
  // one, 13.
  Find("levelSelectionPanel")->SetActive(false);
  Find("levelSelectionPanel")->SetActive(true);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), 13);
}

TEST_F(LevelGridTest, ButtonsPopGrowShrinkAndSettle) {
  OpenGrid();
  engine::GameObject* panel = Find("levelSelectionPanel");
  // Restarts the animation, because OpenGrid has already advanced it by a frame.
  panel->SetActive(false);
  panel->SetActive(true);
  const engine::GameObject* button = Find("levelButton0");
  std::vector<float> shown;
  for (int frame = 0; frame < 22; ++frame) {
    // Sampled before the frame runs, so the first entry is the scale right after activation, which
    // is 0.
    shown.push_back(button->transform().localScale.x);
    Frames(1);
  }
  // Steps of 0.1 a frame: up to 1.2 at index 12, down to 0.8 at index 16, back to 1.0 at index 18,
  // then still.
  const std::vector<float> expected{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f,
                                    0.8f, 0.9f, 1.0f, 1.1f, 1.2f, 1.1f, 1.0f, 0.9f,
                                    0.8f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f};
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(shown[i], expected[i], 1e-6f) << i;
}

TEST_F(LevelGridTest, PlayLoadsTheLevelThroughTheLoadingPanel) {
  OpenGrid();
  ASSERT_TRUE(Press("levelPlayButton"));
  EXPECT_TRUE(Shown("sceneLoader"));
  // Gives the loading panel time to finish before the active scene is checked.
  Frames(200);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GamePlay");
}

TEST_F(MenuTest, ArenasOpenAfterThreeWinsInTheOneBefore) {
  // Four unlocked levels mean three wins, shown as "3/20". That opens arena 1, which has no wins
  // of its own, so arena 2 stays locked.
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(0, 4);
  keys::privacyPolicy.Set(1);
  OpenMenu();
  Find("environmentSelectionPanel")->SetActive(true);
  EXPECT_TRUE(Interactable("environmentBtn0"));
  EXPECT_TRUE(Interactable("environmentBtn1"));
  EXPECT_FALSE(Find("lockImage1")->activeSelf());
  EXPECT_FALSE(Interactable("environmentBtn2"));
  EXPECT_TRUE(Find("lockImage2")->activeSelf());
  EXPECT_FALSE(Interactable("environmentBtn3"));
  EXPECT_EQ(TextOf("levelsCount0"), "3/20");
  EXPECT_EQ(TextOf("levelsCount1"), "0/20");
}

}  // namespace
