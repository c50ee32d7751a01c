/*
 * Plays the end of a run and the pause in the real gameplay scene, pressing the same buttons a
 * player would. An outcome is forced through the run state or the controller, then the test steps
 * time until the panel appears and checks the reward, the stored progress and the time scale.
 * Buttons that reload the scene destroy its widgets and registry, so a reference to the old
 * registry is taken before the press and tells when the new scene has arrived.
 */
#include <string>

#include "combat/pickups/Items.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "engine/store/Prefs.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/GameplayFixture.h"

using game::PlayerPrefsHandler;

namespace {

// The outcome flow in the game's own gameplay scene, driven through its buttons.
class LevelOutcomeSceneTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    if (!engine::SceneManager::IsRegistered("MainMenu"))
      engine::SceneManager::Register(
          "MainMenu", [](engine::Scene&) { engine::GameObject::Create("menuRoot"); });
  }

  // Answers false for a null widget, for one without a button and for a refused press, so callers
  // can assert on it directly.
  static bool Press(engine::GameObject* widget) {
    auto* button = widget ? widget->GetComponent<engine::Button>() : nullptr;
    return button && button->Press();
  }
  static bool Shown(const game::UI::Object& object) { return object && object->activeSelf(); }
  // A fresh gameplay scene replaced the one the test started in. The old registry is told
  // apart by its reference, which reads empty once it is gone: a new one may well be
  // allocated at the old one's address.
  bool ReloadedFrom(const engine::Ref<game::GameObjectsContainer>& before) {
    return StepUntil(
        [&before] {
          // During the change there may be no active scene or no registry, so both are tested for
          // null before they are read.
          const engine::Scene* active = engine::SceneManager::GetActiveScene();
          return active && active->name() == "GamePlay" && !before && registry() &&
                 registry()->IsEnvLoaded;
        },
        20.0);
  }
};

TEST_F(LevelOutcomeSceneTest, KillingTheTargetWinsAndNextPlaysTheNextLevel) {
  // Level 4 of environment 1 is played with 5 unlocked and one level completed. The win then has
  // to raise these to 6 and 2, and the next button has to select level 5.
  game::keys::unlockLevelWRTEnv.Set(1, 5);
  PlayerPrefsHandler::SetLevelsCompleted(1);
  ASSERT_TRUE(LoadGamePlay({.mode = 0, .environment = 1, .level = 4}));
  const int kills = level()->tagetkill;
  // Reports each kill to the controller, which has to notice by itself that the level's own target
  // is reached.
  for (int kill = 0; kill < kills; ++kill) controller()->EnemyKilled();
  ASSERT_TRUE(StepUntil([] { return Shown(ui().nextButton_LC); }, 15.0));

  EXPECT_TRUE(Shown(ui().gameWinPanel));
  // A base of 1000 plus 500 for each kill: a target of 3 would show 2500, in the grouping of the
  // current number format.
  EXPECT_EQ(ui().totalRewardGainTextLW->text, engine::FormatNumber(1000 + 500 * kills));
  // The win leaves the game in slow motion behind the panel, and the reload below has to bring the
  // scale back to 1.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
  EXPECT_EQ(game::keys::unlockLevelWRTEnv.Get(1), 6);
  EXPECT_EQ(PlayerPrefsHandler::LevelsCompleted(), 2);

  const engine::Ref<game::GameObjectsContainer> before(registry());
  ASSERT_TRUE(Press(ui().nextButton_LC.get()));
  // The coins are paid by the press itself, so they are checked before the wait for the new scene.
  EXPECT_EQ(game::Data_Container::Instance()->Coins(), 1000 + 500 * kills);
  ASSERT_TRUE(ReloadedFrom(before));
  EXPECT_EQ(game::keys::selectedLevelWRTEnv.Get(1), 5);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelOutcomeSceneTest, DyingInSurvivalShowsTheCountedResultAndRetryReloads) {
  ASSERT_TRUE(LoadGamePlay({.mode = 1, .environment = 0}));
  state()->enemiesKilled = 2;
  auto* damage = registry()->Player_Damage_Component();
  ASSERT_NE(damage, nullptr);
  // Calls the death directly with the health already at zero, so no damage has to be dealt.
  damage->HP = 0.0f;
  damage->Dead();

  // The panel and its button belong to this scene and must not be read after the retry has
  // replaced it.
  engine::GameObject& panel = *ui().gameOverPanelSurvivalMode;
  engine::GameObject* retry = panel.FindChild("btnRetry");
  ASSERT_NE(retry, nullptr);
  ASSERT_TRUE(StepUntil([&] { return panel.activeSelf(); }, 5.0));
  EXPECT_FALSE(retry->activeSelf()) << "hidden while the counters run";
  ASSERT_TRUE(StepUntil([&] { return retry->activeSelf(); }, 5.0));
  EXPECT_EQ(panel.FindChild("killsText")->GetComponent<engine::Text>()->text, "2");
  // The two kills set above are worth 300 in survival, and the same sum has to reach the wallet
  // after the retry.
  EXPECT_EQ(panel.FindChild("totalRewardText")->GetComponent<engine::Text>()->text, "300");

  const engine::Ref<game::GameObjectsContainer> before(registry());
  ASSERT_TRUE(Press(retry));
  ASSERT_TRUE(ReloadedFrom(before));
  EXPECT_EQ(game::Data_Container::Instance()->Coins(), 300) << "the shown reward is kept";
}

TEST_F(LevelOutcomeSceneTest, PausePanelPicksTheSteeringWheelAndResumes) {
  ASSERT_TRUE(LoadGamePlay({.mode = 2, .environment = 3}));
  // The start of a level may run at another time scale. Waiting for 1 makes sure that the pause is
  // entered from normal speed, which the resume is then checked against.
  ASSERT_TRUE(StepUntil([] { return engine::Time::timeScale() == 1.0f; }, 5.0));
  ASSERT_TRUE(Press(engine::FindGameObject("btnPasue")));
  engine::GameObject& pause = *ui().pausePanel;
  ASSERT_TRUE(pause.activeSelf());
  auto sprite = [&](const char* name) {
    return pause.FindChild(name)->GetComponent<engine::Image>()->sprite;
  };
  EXPECT_EQ(sprite("touchControlsImage"), "option_selected") << "touch buttons by default";
  EXPECT_EQ(sprite("steeringWheel"), "option_normal");
  Seconds(0.1);
  // The pause slows time to a tiny fraction instead of stopping it, so scaled time still creeps
  // forward.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0001f);

  ASSERT_TRUE(Press(pause.FindChild("steeringWheel")));
  // The choice is both stored for later runs and given to the car that is being driven, with no
  // reload in between.
  EXPECT_EQ(game::keys::controls.Get(), 1);
  EXPECT_EQ(registry()->Player_Vehicle_Component()->inputMode, vehicle::InputMode::SteeringWheel);
  EXPECT_EQ(sprite("steeringWheel"), "option_selected");

  ASSERT_TRUE(Press(pause.FindChild("btnResume")));
  EXPECT_FALSE(pause.activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(state()->isGamePaused);
}

// The pause mutes the game; the settings opened over it, their sound button and the volume
// slider must not bring the sound back, and the button says what it is set to.
TEST_F(LevelOutcomeSceneTest, ThePauseMuteHoldsThroughItsSettingsPanel) {
  engine::Prefs::SetFloat("CurrentVolume", 0.8f);
  ASSERT_TRUE(LoadGamePlay({.mode = 2, .environment = 0}));
  ASSERT_TRUE(Press(engine::FindGameObject("btnPasue")));
  engine::GameObject& pause = *ui().pausePanel;
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f);

  ASSERT_TRUE(Press(pause.FindChild("btnSettings")));
  engine::GameObject* settings = pause.FindChild("settingPannel");
  ASSERT_TRUE(settings && settings->activeSelf());
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f) << "opening the settings";
  engine::GameObject* sound = settings->FindChild("soundImage");
  // Reads the label anew at each call, as every press changes its text.
  auto soundLabel = [&] { return sound->FindChild("label")->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(soundLabel(), "ON");

  ASSERT_TRUE(Press(sound));
  EXPECT_EQ(soundLabel(), "OFF");
  ASSERT_TRUE(Press(sound));
  EXPECT_EQ(soundLabel(), "ON");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f) << "sound switched back on";
  // The slider's value has to be remembered while the mute holds. Resuming then gives 0.5, the new
  // volume, and not the 0.8 stored before the load.
  settings->FindChild("volumeSlider")->GetComponent<engine::Slider>()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f) << "the volume slider";

  ASSERT_TRUE(Press(settings->FindChild("btnSettingsBack")));
  EXPECT_FALSE(settings->activeSelf());
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.0f) << "back on the pause panel";
  ASSERT_TRUE(Press(pause.FindChild("btnResume")));
  EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.5f) << "the volume set while paused";
}

}  // namespace

// The free ride holds the video case in every arena, so its offer panel is reached in play.
class VideoCaseTest : public LevelOutcomeSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(VideoCaseTest, TheFreeRideHoldsAVideoCaseThatOpensItsOffer) {
  ASSERT_TRUE(LoadGamePlay({.mode = 2, .environment = GetParam()}));
  // Stays null when the arena holds no such item. With several, the last one found is used, which
  // makes no difference to the check.
  game::Items* videoCase = nullptr;
  for (game::Items* item : engine::FindObjectsOfType<game::Items>())
    if (item->itemType == game::Items::ItemType::ShowRewardedVideo) videoCase = item;
  ASSERT_NE(videoCase, nullptr);
  // Triggers the pickup directly, so the player does not have to drive to it.
  videoCase->ItemPickUpFunc();
  EXPECT_TRUE(ui().rewardedItemPannel->activeSelf());
}

// The end of the range is not included, so the arenas are 0 to 3 and the tests are named Env0 to
// Env3.
INSTANTIATE_TEST_SUITE_P(Arenas, VideoCaseTest, ::testing::Range(0, 4),
                         [](const auto& test) { return "Env" + std::to_string(test.param); });
