/*
 * Drives the main menu as a player would and checks what it shows and what it stores. A test
 * usually seeds saved values, opens the menu with OpenMenu, then presses buttons by name or calls
 * the menu's methods directly, and looks at panels, buttons and stored keys. The order matters:
 * values that decide how the menu comes up are stored before OpenMenu, and work spread over
 * several frames needs Frames before it is checked. Two parameterised suites cover the mode gates
 * and the daily coins, and small fixtures add recorded links and key presses.
 */
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "ads/ShowAdsController.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/store/Prefs.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontend/UiKeyboard.h"
#include "frontend/menu/LevelSelection.h"
#include "frontend/menu/VehicleSelection.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/AdsDouble.h"
#include "support/MenuFixture.h"

using game::PlayerPrefsHandler;
namespace keys = game::keys;

namespace {

// One stored count of completed levels and whether each of the three later modes should then be
// open.
struct GateCase {
  int levelsCompleted;
  bool survival, free, cash;
};

class ModeGateTest : public MenuTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ModeGateTest, LaterModesOpenWithLevelsWon) {
  PlayerPrefsHandler::SetLevelsCompleted(GetParam().levelsCompleted);
  OpenMenu();
  const std::pair<const char*, bool> gates[] = {{"survivalModeBtn", GetParam().survival},
                                                {"freeModeBtn", GetParam().free},
                                                {"cashModeBtn", GetParam().cash}};
  for (const auto& [button, open] : gates) {
    // A locked mode shows in two places that have to agree: the button does not react, and the
    // object named after it plus "ContainerToDisable" is active. With 3 completed levels, survival
    // reacts and its container is off, while the other two are the reverse.
    EXPECT_EQ(Interactable(button), open) << button;
    EXPECT_EQ(Find(std::string(button) + "ContainerToDisable")->activeSelf(), !open) << button;
  }
  // The levels mode has no gate, so it must react even with 0 completed levels.
  EXPECT_TRUE(Interactable("levelsModeBtn"));
}

// The counts sit around the thresholds: survival is closed at 2 and open at 3, free is closed at 5
// and open at 6, and cash is closed at 6 and open at 8. The count also forms the test name, such
// as Completed3, so a count may appear once.
INSTANTIATE_TEST_SUITE_P(
    Menu, ModeGateTest,
    ::testing::Values(GateCase{0, false, false, false}, GateCase{2, false, false, false},
                      GateCase{3, true, false, false}, GateCase{5, true, false, false},
                      GateCase{6, true, true, false}, GateCase{8, true, true, true}),
    [](const auto& test) { return "Completed" + std::to_string(test.param.levelsCompleted); });

TEST_F(MenuTest, FirstLaunchSeedsSoundAndControlsAndAsksForConsentOnce) {
  OpenMenu();
  EXPECT_TRUE(Shown("policyPanel"));
  // The fallback of -1 matches neither expected value, so these checks pass only if opening the
  // menu really wrote both keys.
  EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 1);
  EXPECT_EQ(engine::Prefs::GetInt("Controls", -1), 0);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 1.0f);
  ASSERT_TRUE(Press("acceptPolicyButton"));
  EXPECT_FALSE(Shown("policyPanel"));
  EXPECT_EQ(keys::privacyPolicy.Get(), 1);

  // The second opening works on the same stored values, so the accepted policy must keep the panel
  // away.
  OpenMenu();
  EXPECT_FALSE(Shown("policyPanel"));
  EXPECT_TRUE(Shown("mainPanel"));
}

TEST_F(MenuTest, StoredSoundOffMutesTheMenuAndStaysOff) {
  keys::sound.Set(false);
  OpenMenu();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);
  // Seeding the default of 1 must leave an existing value alone, otherwise a muted player would
  // hear sound again at the next start.
  EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 0);
}

TEST_F(MenuTest, DecliningThePolicyQuits) {
  OpenMenu();
  ASSERT_TRUE(Press("declinePolicyButton"));
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  // Has is asked instead of Get because declining must leave no stored answer at all.
  EXPECT_FALSE(keys::privacyPolicy.Has());
}

TEST_F(MenuTest, FreeRideSkipsTheArenaChoice) {
  // Six completed levels are enough to open the free mode, as the gate cases above show.
  PlayerPrefsHandler::SetLevelsCompleted(6);
  OpenMenu();
  ASSERT_TRUE(Press("playButton"));
  ASSERT_TRUE(Press("freeModeBtn"));
  EXPECT_EQ(PlayerPrefsHandler::SelectedMode(), 2);
  EXPECT_TRUE(Shown("vehicleSelectionPanel"));
  EXPECT_FALSE(Shown("environmentSelectionPanel"));
  EXPECT_FALSE(Shown("modePanel"));
}

TEST_F(MenuTest, CoinRunOpensTheArenaChoiceOnlyOnceTheVideoPays) {
  PlayerPrefsHandler::SetLevelsCompleted(8);
  OpenMenu();
  ASSERT_TRUE(Press("playButton"));
  // With no rewarded video on offer, choosing mode 3 must leave the player on the mode panel, even
  // after a few frames.
  game::ShowAdsController::Instance()->showRewardedAdsFlag = false;
  menu().SelectMode(3);
  Frames(3);
  EXPECT_TRUE(Shown("modePanel"));
  EXPECT_FALSE(Shown("environmentSelectionPanel"));

  ASSERT_TRUE(ReadyRewardedVideo(*engine));
  menu().SelectMode(3);
  // The reward id is set during the call itself, but the arena choice must still be closed then.
  // It opens within the next two frames, once the video has paid, so checking the panel right
  // after SelectMode would be too early.
  EXPECT_EQ(game::Data_Container::currentRewardedAdId.get(), 50);
  EXPECT_FALSE(Shown("environmentSelectionPanel"));
  Frames(2);
  EXPECT_TRUE(Shown("environmentSelectionPanel"));
  EXPECT_FALSE(Shown("modePanel"));
}

TEST_F(MenuTest, BackButtonsRetraceTheWay) {
  OpenMenu();
  ASSERT_TRUE(Press("playButton"));
  ASSERT_TRUE(Press("levelsModeBtn"));
  // Both panels have a child named backButton, so the full path says which one is pressed.
  ASSERT_TRUE(
      Press("MenuCanvas/environmentSelectionPanel/environmentSelectionPanelContent/backButton"));
  EXPECT_TRUE(Shown("modePanel"));
  ASSERT_TRUE(Press("MenuCanvas/modePanel/modePanelContent/backButton"));
  EXPECT_TRUE(Shown("mainPanel"));
  ASSERT_TRUE(Press("quitButton"));
  ASSERT_TRUE(Press("quitNoButton"));
  EXPECT_FALSE(Shown("quitPanel"));
  EXPECT_FALSE(engine::Application::IsQuitRequested());
}

// A claimed day and the coins it must add; 0 stands for a day that pays no coins.
struct PrizeCase {
  int day;
  int coins;
};

class DailyPrizeCoinsTest : public MenuTest, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(DailyPrizeCoinsTest, PaysTheDaysCoinsThroughTheWallet) {
  OpenMenu();
  int notified = 0;
  // The listener is added after the menu has opened, so updates sent while it comes up are not
  // counted. A paying day must notify exactly once and a day without coins not at all.
  game::Data_Container::Instance()->onCoinsUpdate.AddListener([&] { ++notified; });
  menu().OnClaimPrizeDailyRewards(GetParam().day);
  EXPECT_EQ(keys::coins.Get(), GetParam().coins);
  EXPECT_EQ(notified, GetParam().coins > 0 ? 1 : 0);
}

// Days 1, 3, 5 and 7 pay coins, while 2, 4 and 6 give other prizes, tested below. Days 0 and 8 lie
// just outside the week and must pay nothing.
INSTANTIATE_TEST_SUITE_P(Menu, DailyPrizeCoinsTest,
                         ::testing::Values(PrizeCase{1, 1000}, PrizeCase{2, 0}, PrizeCase{3, 5000},
                                           PrizeCase{4, 0}, PrizeCase{5, 20000}, PrizeCase{6, 0},
                                           PrizeCase{7, 50000}, PrizeCase{8, 0}, PrizeCase{0, 0}),
                         [](const auto& test) { return "Day" + std::to_string(test.param.day); });

TEST_F(MenuTest, DayTwoGivesVehicleSixAndDayFourOpensTheCoinRun) {
  OpenMenu();
  menu().OnClaimPrizeDailyRewards(2);
  EXPECT_TRUE(keys::vehicle.Get(6));
  // No completed levels are stored here, so the button starts locked and the day four prize alone
  // must open it, without the menu being opened again.
  ASSERT_FALSE(Interactable("cashModeBtn"));
  menu().OnClaimPrizeDailyRewards(4);
  EXPECT_TRUE(keys::coinsMode.Get());
  EXPECT_TRUE(Interactable("cashModeBtn"));
  EXPECT_FALSE(Find("cashModeBtnContainerToDisable")->activeSelf());
}

TEST_F(MenuTest, DaySixOwnsVehiclesUpToNineOnTheOpenShowroomToo) {
  OpenMenu();
  menu().OpenBikesPanel();
  Frames(1);
  auto* showroom = engine::FindObjectOfType<game::VehicleSelection>();
  ASSERT_NE(showroom, nullptr);
  menu().OnClaimPrizeDailyRewards(6);
  // The stored keys and the showroom's own vehiclesUnlocked list are separate, so a prize claimed
  // while the showroom is open has to update both. Vehicle 10 is the first that must stay locked.
  for (int v = 0; v <= 9; ++v) {
    EXPECT_TRUE(keys::vehicle.Get(v)) << v;
    EXPECT_TRUE(showroom->vehiclesUnlocked[v]) << v;
  }
  EXPECT_FALSE(keys::vehicle.Get(10));
  EXPECT_FALSE(showroom->vehiclesUnlocked[10]);
}

TEST_F(MenuTest, DaySevenOpensEveryLevelOfTheArenaOnTheOpenGrid) {
  PlayerPrefsHandler::SetSelectedEnvironment(2);
  OpenMenu();
  Find("levelSelectionPanel")->SetActive(true);
  Frames(1);
  ASSERT_FALSE(Interactable("levelButton19"));
  menu().OnClaimPrizeDailyRewards(7);
  // Twenty levels are unlocked, and since buttons and levels count from zero, the last one is 19.
  // The grid is already open, so its buttons have to change in place.
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(2), 20);
  EXPECT_TRUE(Interactable("levelButton19"));
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), 19);
}

// Loads the real settings and swaps in an opener that records addresses, so tests can compare what
// would have been opened with the same settings. The opener is made with the fixture object,
// before SetUp hands it over.
class MenuLinksTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    engine::Settings::Load(engine::Paths::AssetsDir() / "settings.json", std::nullopt);
    engine::Application::SetLinkOpener(opener);
  }
  std::shared_ptr<engine::RecordingLinkOpener> opener =
      std::make_shared<engine::RecordingLinkOpener>();
};

TEST_F(MenuLinksTest, RateUsOpensTheStorePageOfThisApplication) {
  keys::privacyPolicy.Set(1);
  OpenMenu();
  ASSERT_TRUE(Press("rateUsButton"));
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0],
            engine::Settings::Get("storeDetailsURL") + "?id=" + engine::Application::Identifier());
}

TEST_F(MenuLinksTest, AnIdentifierCannotAddQueryParameters) {
  // The characters &, = and # have to arrive as %26, %3D and %23. Left as they are, & would start
  // a second parameter and # would turn the rest into a fragment.
  engine::Application::SetIdentifier("com.x&id=evil#top");
  keys::privacyPolicy.Set(1);
  OpenMenu();
  menu().RateUs();
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0],
            engine::Settings::Get("storeDetailsURL") + "?id=com.x%26id%3Devil%23top");
}

TEST_F(MenuLinksTest, MoreGamesAndThePolicyOpenTheirSettings) {
  // No answer to the policy is stored, so its panel is up and both of its buttons can be pressed
  // first.
  OpenMenu();
  ASSERT_TRUE(Press("readPolicyButton"));
  ASSERT_TRUE(Press("acceptPolicyButton"));
  ASSERT_TRUE(Press("moreGamesButton"));
  ASSERT_EQ(opener->opened.size(), 2u);
  EXPECT_EQ(opener->opened[0], engine::Settings::Get("privacyPolicyURL"));
  EXPECT_EQ(opener->opened[1], engine::Settings::Get("developerPageURL"));
}

class MenuKeyboardTest : public MenuTest {
 protected:
  // Holds the key for one frame and releases it for another, so two taps of the same key count as
  // two separate presses.
  void Tap(const char* key) {
    engine::Input::SetKey(key, true);
    Frames(1);
    engine::Input::SetKey(key, false);
    Frames(1);
  }
};

TEST_F(MenuKeyboardTest, TabReturnAndEscapeWalkTheMenu) {
  keys::privacyPolicy.Set(1);
  OpenMenu();
  engine::GameObject::Create("keys").AddComponent<game::UiKeyboard>();
  Frames(1);
  // The first Tab lands on the play button, as the Return after it shows. Each Escape then goes
  // back one panel.
  Tap("Tab");
  Tap("Return");
  EXPECT_TRUE(Shown("modePanel"));
  Tap("Down");
  Tap("Return");
  EXPECT_TRUE(Shown("environmentSelectionPanel"));
  Tap("Escape");
  EXPECT_TRUE(Shown("modePanel"));
  Tap("Escape");
  EXPECT_TRUE(Shown("mainPanel"));
}

TEST_F(MenuKeyboardTest, TheArrowsSkipLockedButtons) {
  keys::privacyPolicy.Set(1);
  OpenMenu();
  menu().Play();
  engine::GameObject::Create("keys").AddComponent<game::UiKeyboard>();
  Frames(1);
  Tap("Right");
  Tap("Right");  // survival, free ride and coin run are locked: the back button comes next
  Tap("Return");
  EXPECT_TRUE(Shown("mainPanel"));
}

// A full-screen panel on a canvas drawn over the menu (an ad, say, made before the menu
// came up) has the keys; the menu's buttons under it get none until it goes.
TEST_F(MenuKeyboardTest, ThePanelDrawnOnTopHasTheKeysWhateverTheSceneOrder) {
  keys::privacyPolicy.Set(1);
  auto& overlay = engine::GameObject::Create("overlayCanvas");
  // The overlay is made before the menu and has to survive the scene load in OpenMenu. Its sorting
  // order of 100 draws it above the menu.
  engine::DontDestroyOnLoad(overlay);
  engine::RectTransform::AddTo(overlay, {0, 0}, {1, 1}, {0, 0});
  overlay.AddComponent<engine::Canvas>().sortingOrder = 100;
  auto& panel = engine::GameObject::Create("overlayPanel", &overlay);
  engine::RectTransform::AddTo(panel, {0, 0}, {1, 1}, {0, 0});
  panel.AddComponent<engine::Image>();
  auto& close = engine::GameObject::Create("overlayClose", &panel);
  engine::RectTransform::AddTo(close, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
  int closed = 0;
  close.AddComponent<engine::Button>().onClick.AddListener([&] {
    panel.SetActive(false);
    ++closed;
  });
  OpenMenu();
  engine::GameObject::Create("keys").AddComponent<game::UiKeyboard>();
  Frames(1);
  Tap("Tab");
  Tap("Return");
  // The first Return must close the overlay without also pressing play. After that the same two
  // keys reach the menu.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Shown("mainPanel")) << "the play button under the panel took no key";
  Frames(1);
  Tap("Tab");
  Tap("Return");
  EXPECT_TRUE(Shown("modePanel"));
}

}  // namespace

namespace {

TEST_F(MenuTest, AShowroomCarShownAgainStartsFacingTheFront) {
  OpenMenu();
  menu().OpenBikesPanel();
  Frames(1);
  auto* showroom = engine::FindObjectOfType<game::VehicleSelection>();
  ASSERT_NE(showroom, nullptr);
  engine::GameObject* first = showroom->vehicles.at(0).get();
  ASSERT_TRUE(first && first->activeSelf());
  // A copy, so it keeps the starting rotation while the car turns.
  const glm::quat front = first->transform().rotation();
  Seconds(2.0);
  // The absolute value is needed because a quaternion and its negative describe the same rotation.
  // The dot product is the cosine of half the angle between them, so below 0.999 means turned by
  // more than about 5 degrees, and above 0.9999 means within about 1.6 degrees.
  ASSERT_LT(std::abs(glm::dot(first->transform().rotation(), front)), 0.999f) << "not turned";
  // No frame runs between these calls and the check, so the rotation has to be reset by the
  // switching itself.
  showroom->Next();
  showroom->Previous();
  EXPECT_GT(std::abs(glm::dot(first->transform().rotation(), front)), 0.9999f);
}

}  // namespace
