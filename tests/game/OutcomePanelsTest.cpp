/*
 * Tests the panels around a level: the control-scheme choice on the pause panel, the first-level
 * gift and the tutorial panels of the vehicle screen. Each fixture adds the component to an
 * inactive panel, fills its fields and leaves it to the test to switch the panel on, since that is
 * when the pause and tutorial components decide what to show. Results are read from sprites,
 * labels, active flags, stored values and the captured log. The first two suites run in the
 * gameplay scene of OutcomeTest, while the tutorial suite needs only the bare engine.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "OutcomeFixture.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Image.h"
#include "gameplay/hud/PausePannelSettings.h"
#include "gameplay/hud/RewardPannelController.h"
#include "gameplay/hud/TutorialPannelController.h"
#include "gameplay/hud/VehicleSelectionTarget.h"
#include "persistence/PersistentKeys.h"

using engine::Time;
using game::PlayerPrefsHandler;

namespace {

// ---- the control-scheme choice on the pause panel ----

class PausePannelSettingsTest : public OutcomeTest {
 protected:
  void SetUp() override {
    OutcomeTest::SetUp();
    vehicle = player->GetComponent<vehicle::VehicleController>();
    // The panel is off while the images and sprite names are filled in, so the component never
    // refreshes with images that are not set yet.
    ui().pausePanel->SetActive(false);
    settings = &ui().pausePanel->AddComponent<game::PausePannelSettings>();
    settings->steeringWheel = engine::GameObject::Create("steeringWheel", ui().pausePanel.get())
                                  .AddComponent<engine::Image>();
    settings->touchControlsImage =
        engine::GameObject::Create("touchControlsImage", ui().pausePanel.get())
            .AddComponent<engine::Image>();
    settings->selectedSprite = "selected";
    settings->nonSelectedSprite = "plain";
  }

  std::string Wheel() const { return settings->steeringWheel->sprite; }
  std::string Touch() const { return settings->touchControlsImage->sprite; }

  vehicle::VehicleController* vehicle = nullptr;
  game::PausePannelSettings* settings = nullptr;
};

TEST_F(PausePannelSettingsTest, OpeningShowsThePlayersScheme) {
  struct Case {
    vehicle::InputMode mode;
    std::string wheel;
    std::string touch;
  };
  // The last case is a mode that is neither scheme: opening the panel must then leave both images
  // as the loop cleared them.
  const Case cases[] = {{vehicle::InputMode::TouchButtons, "plain", "selected"},
                        {vehicle::InputMode::SteeringWheel, "selected", "plain"},
                        {static_cast<vehicle::InputMode>(1), "", ""}};
  for (const Case& c : cases) {
    // Cleared on each pass, so a sprite left from the previous case cannot pass for a fresh one.
    settings->steeringWheel->sprite.clear();
    settings->touchControlsImage->sprite.clear();
    vehicle->inputMode = c.mode;
    ui().pausePanel->SetActive(true);
    EXPECT_EQ(Wheel(), c.wheel) << static_cast<int>(c.mode);
    EXPECT_EQ(Touch(), c.touch) << static_cast<int>(c.mode);
    // Closed again so that the next SetActive(true) is a real opening.
    ui().pausePanel->SetActive(false);
  }
}

TEST_F(PausePannelSettingsTest, ChoosingASchemeSetsThePlayerAndStoresIt) {
  settings->SelectSteeringWheel();
  EXPECT_EQ(vehicle->inputMode, vehicle::InputMode::SteeringWheel);
  // The stored number is not the InputMode value. The wheel is stored as 1, yet the opening test
  // shows that the mode with value 1 selects neither scheme, so the two must not be cast into each
  // other.
  EXPECT_EQ(game::keys::controls.Get(), 1);
  EXPECT_EQ(Wheel(), "selected");
  EXPECT_EQ(Touch(), "plain");

  // Switching back proves that the choice also clears the other image and overwrites the stored
  // value.
  settings->SelectTouchControl();
  EXPECT_EQ(vehicle->inputMode, vehicle::InputMode::TouchButtons);
  EXPECT_EQ(game::keys::controls.Get(), 0);
  EXPECT_EQ(Wheel(), "plain");
  EXPECT_EQ(Touch(), "selected");
}

TEST_F(PausePannelSettingsTest, WithoutAPlayerTheChoiceIsStillStored) {
  // The registry pointer is cleared along with the object, and the frame lets the destruction
  // finish before the choice is made.
  engine::Destroy(*player);
  registry->player = nullptr;
  Frames(1);
  settings->SelectSteeringWheel();
  EXPECT_EQ(game::keys::controls.Get(), 1);
  EXPECT_EQ(Wheel(), "selected");
}

// ---- the first-level gift ----

class RewardPannelTest : public OutcomeTest {
 protected:
  void SetUp() override {
    OutcomeTest::SetUp();
    engine::GameObject& panel = engine::GameObject::Create("rewardPannel");
    // Off before the component is added, so the test decides when the gift is raised.
    panel.SetActive(false);
    ui().rewardPannel = panel;
    gift = &panel.AddComponent<game::RewardPannelController>();
    gift->confetiObject = engine::GameObject::Create("confetiObject", &panel);
    gift->confetiObject->SetActive(false);
    gift->claimButton = engine::GameObject::Create("claimButton", &panel);
  }

  game::RewardPannelController* gift = nullptr;
};

TEST_F(RewardPannelTest, ClaimingAddsTheStarterSetAndGivesTheHudBack) {
  // Starting amounts other than zero show that the gift is added and does not replace: 1 + 2 = 3
  // health, 0 + 10 missiles, 10 + 200 = 210 bullets and 3 + 3 = 6 nos.
  PlayerPrefsHandler::SetHealthCount(1);
  PlayerPrefsHandler::SetMissileCount(0);
  PlayerPrefsHandler::SetBulletCount(10);
  PlayerPrefsHandler::SetNosCount(3);
  ui().rewardPannel->SetActive(true);
  // Raising the gift hides the HUD; closing it further down has to bring it back.
  EXPECT_FALSE(Shown(ui().gamePlayHud));

  gift->ClaimPannel();
  // The "gift" of assets/shop.json.
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 3);
  EXPECT_EQ(PlayerPrefsHandler::MissileCount(), 10);
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 210);
  EXPECT_EQ(PlayerPrefsHandler::NosCount(), 6);
  EXPECT_TRUE(gift->confetiObject->activeSelf());
  EXPECT_FALSE(gift->claimButton->activeSelf());
  EXPECT_EQ(TextOf(ui().healthCountText), "3") << "the consumable displays are refreshed";
  EXPECT_EQ(TextOf(ui().nosCountText), "6");

  // At half speed 3 s of game time take 6 s of real time: after 5.9 s only 2.95 s have passed and
  // the panel is still up, after 6.1 s it is 3.05 s and it has closed. Closing also has to set the
  // time scale back to 1.
  Time::SetTimeScale(0.5f);
  Seconds(5.9);
  EXPECT_TRUE(Shown(ui().rewardPannel)) << "3 s of game time";
  Seconds(0.2);
  EXPECT_FALSE(Shown(ui().rewardPannel));
  EXPECT_TRUE(Shown(ui().gamePlayHud));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(gift->claimButton->activeSelf());
  EXPECT_FALSE(gift->confetiObject->activeSelf());
}

// A gift amount the data gets wrong is logged and the usual one is given, the others as written.
TEST_F(RewardPannelTest, ANegativeGiftAmountInTheDataGivesTheUsualOneWithALogLine) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("gift-data-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // The whole folder is copied because the resources will read everything from it, not just the
  // shop data.
  std::filesystem::copy(engine::Paths::AssetsDir(), dir, std::filesystem::copy_options::recursive);
  nlohmann::json data = nlohmann::json::parse(std::ifstream(dir / "shop.json"));
  data["gift"]["bullets"] = -40;
  data["gift"]["missiles"] = 7;
  // The reading stream was a temporary and is already closed, so the file can be truncated and
  // rewritten here.
  std::ofstream(dir / "shop.json", std::ios::trunc) << data.dump();
  engine::Resources::SetAssetsDir(dir);  // the engine of the next test reads the real assets
  PlayerPrefsHandler::SetBulletCount(0);
  PlayerPrefsHandler::SetMissileCount(0);
  gift->ClaimPannel();
  // Both counts start at 0, so they show the gift itself: 25 is the built-in amount, not the 200
  // of the real shop data, and the changed 7 for missiles is still honoured.
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 25);
  EXPECT_EQ(PlayerPrefsHandler::MissileCount(), 7);
  EXPECT_TRUE(engine::Log::CapturedContains("shop.gift: a negative bullets"));
  std::filesystem::remove_all(dir);
}

// ---- the tutorial panels of the vehicle screen ----

class VehicleSelectionDouble : public engine::Component, public game::VehicleSelectionTarget {
 public:
  void SelectMonsterTruck(int no) override {
    calls.push_back("SelectMonsterTruck " + std::to_string(no));
  }
  void Continue() override { calls.push_back("Continue"); }
  std::vector<std::string> calls;
};

class TutorialPannelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    screen = &engine::GameObject::Create("vehicleSelectionPanel");
    screen->SetActive(false);
    tutorial = &screen->AddComponent<game::TutorialPannelController>();
    for (const char* name : {"tutorialHand", "tutorialText"}) {
      // Made as separate objects outside the screen, so switching the screen on or off leaves
      // their own flags alone.
      engine::GameObject& pannel = engine::GameObject::Create(name);
      pannel.SetActive(false);
      tutorial->pannelToEnable.emplace_back(pannel);
    }
  }

  // One hidden panel is enough for false, so true means the whole list is up.
  bool PannelsShown() const {
    for (const auto& pannel : tutorial->pannelToEnable)
      if (!pannel->activeSelf()) return false;
    return true;
  }

  engine::GameObject* screen = nullptr;
  game::TutorialPannelController* tutorial = nullptr;
};

TEST_F(TutorialPannelTest, PannelsShowUntilTheTutorialIsDoneOrWhenPreset) {
  struct Case {
    bool completed;
    bool preset;
    bool shown;
  };
  // In order: tutorial not done, panels show; done, they stay hidden; done but preset on the
  // component, they show anyway.
  for (const Case& c :
       {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    for (const auto& pannel : tutorial->pannelToEnable) pannel->SetActive(false);
    // The stored flag and the preset must be set before the screen goes active, because the
    // decision is made at that moment.
    game::keys::isTutorialCompleted.Set(c.completed);
    tutorial->isTutorial = c.preset;
    screen->SetActive(true);
    EXPECT_EQ(PannelsShown(), c.shown) << c.completed << c.preset;
    // The component writes its decision back: in the first case isTutorial goes from false to
    // true.
    EXPECT_EQ(tutorial->isTutorial, c.shown) << c.completed << c.preset;
    screen->SetActive(false);
  }
}

TEST_F(TutorialPannelTest, TestDriveSelectsVehicle17ThenContinues) {
  // Put on the same object as the tutorial component, which is where it gets found.
  auto& selection = screen->AddComponent<VehicleSelectionDouble>();
  tutorial->SelecTestingVehicle();
  // The order counts: vehicle 17 has to be selected before the screen continues.
  EXPECT_EQ(selection.calls, (std::vector<std::string>{"SelectMonsterTruck 17", "Continue"}));
}

TEST_F(TutorialPannelTest, TestDriveWithoutAVehicleScreenIsLogged) {
  // With no vehicle selection on the screen, the call must end in a log line and not a null
  // access.
  tutorial->SelecTestingVehicle();
  EXPECT_TRUE(engine::Log::CapturedContains("No vehicle selection"));
}

}  // namespace
