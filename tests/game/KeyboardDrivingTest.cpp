/*
 * Plays a loaded level with simulated keys, mouse clicks and gamepad values, and checks what the
 * car, the weapons, the pause panel and the on-screen buttons do with them. SDL events go into the
 * fixture's router together with the window size, while pad buttons and axes are set directly on
 * engine::Input. Nothing is read back until a frame has run, so a test sends its input, steps, and
 * then looks at the player's driving input, the gameplay state or the HUD. Load has to come before
 * any of that, because it waits for the level and adds the keyboard component. Settings the level
 * needs while it starts, such as ammunition or kits, are stored ahead of Load.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/platform/Handheld.h"
#include "engine/scenario/ObjectPath.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/InputRouter.h"
#include "engine/window/UiPointer.h"
#include "frontend/settings/ControlBindings.h"
#include "frontend/settings/SettingManager.h"
#include "gameplay/hud/KeyboardDriving.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/DamageReceiver.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/GameplayFixture.h"
#include "support/SdlKeys.h"
#include "ui/HoldButton.h"
#include "ui/SceneLoader.h"

namespace {

// Half of the 1920 by 1080 space the HUD is laid out in, with the same shape, so one scale factor
// serves both axes in MiddleOf.
constexpr int kWidth = 960;
constexpr int kHeight = 540;

// The type has to be a mouse button one, since the button and position go into that member of the
// SDL event union. Fractions of a pixel are cut off.
SDL_Event MouseEvent(Uint32 type, glm::vec2 pixel) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = static_cast<Sint32>(pixel.x);
  event.button.y = static_cast<Sint32>(pixel.y);
  return event;
}

// The level as the windowed run plays it: the keyboard component next to the scene, the
// window's events going through the router before each frame.
class KeyboardDrivingTest : public GameplayTest {
 protected:
  // Until the environment's loading screen has gone, as a player waits for it.
  void Load() {
    // The ASSERT macros return from the function they stand in, so Load has to return void.
    ASSERT_TRUE(LoadGamePlay());
    ASSERT_TRUE(StepUntil([] { return !registry()->AssetsLoader->gameObject().activeSelf(); }, 1));
    ASSERT_NE(registry()->Player_Vehicle_Component(), nullptr);
    // Made only once the loading screen has gone, so the component sees no frame of the first
    // load. The Retry test loads a second level and still needs this same object to answer the
    // pause key.
    auto& keyboard = engine::GameObject::Create("keyboard");
    engine::DontDestroyOnLoad(keyboard);  // as the windowed run keeps it across levels
    keyboard.AddComponent<game::KeyboardDriving>();
  }

  // Changes the keys without running a frame, so keys given together, or in several calls before
  // the next Step, are seen as one combination. A key stays down until a second call with false.
  void Hold(const std::vector<SDL_Keycode>& keys, bool down) {
    for (SDL_Keycode key : keys)
      router.Handle(KeyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, key), kWidth, kHeight);
  }
  // The frame between press and release lets the component see the key down. The frame after the
  // release lets it see the key up, so the next Tap counts as a new press.
  void Tap(SDL_Keycode key) {
    Hold({key}, true);
    Step();
    Hold({key}, false);
    Step();
  }
  // Events must be handed to the router before this call for the frame it runs to see them.
  void Step() {
    router.BeginFrame();
    Frames(1);
  }
  // The window pixel (rows from the top) at the middle of a HUD widget.
  static glm::vec2 MiddleOf(const std::string& name) {
    engine::GameObject* object = engine::FindGameObject(name);
    EXPECT_NE(object, nullptr);
    const engine::Rect rect =
        object->GetComponent<engine::RectTransform>()->ScreenRect({1920.0f, 1080.0f});
    // 960 / 1920 gives 0.5. Widget rows count from the bottom and window rows from the top, hence
    // the subtraction: a widget at (100, 100) sized 200 by 80 has its middle at (200, 140), which
    // becomes pixel (100, 470).
    const float scale = static_cast<float>(kWidth) / 1920.0f;
    return {(rect.x + rect.width / 2) * scale, kHeight - (rect.y + rect.height / 2) * scale};
  }
  // Looked up through the registry on each call, so it follows the current level's car. Load has
  // checked that the component exists.
  static vehicle::DrivingInput& input() { return registry()->Player_Vehicle_Component()->input; }

  engine::InputRouter router;
};

// The name ends up in the test's name, so it must be unique within the suite and made of
// characters GoogleTest accepts there.
struct DrivingCase {
  const char* name;
  std::vector<SDL_Keycode> keys;
  vehicle::DrivingInput expected;
};

// The parameter is mixed in here and not in the base fixture, so the plain TEST_F tests can share
// the helpers without needing one.
class KeyboardDrivingCaseTest : public KeyboardDrivingTest,
                                public ::testing::WithParamInterface<DrivingCase> {};

// Keys give whole values, and steering is then scaled by the stored sensitivity. The expected full
// -1 and 1 therefore rely on that setting being 1.
TEST_P(KeyboardDrivingCaseTest, HeldKeysDriveThePlayersCarAndLettingGoStopsIt) {
  const DrivingCase& c = GetParam();
  Load();
  Hold(c.keys, true);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, c.expected.throttle);
  EXPECT_FLOAT_EQ(input().brake, c.expected.brake);
  EXPECT_FLOAT_EQ(input().steering, c.expected.steering);
  EXPECT_EQ(input().handbrake, c.expected.handbrake);
  EXPECT_EQ(input().boost, c.expected.boost);
  Hold(c.keys, false);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, 0.0f);
  EXPECT_FLOAT_EQ(input().steering, 0.0f);
  EXPECT_FALSE(input().handbrake);
  EXPECT_FALSE(input().boost);
}

// The expected values follow the field order of DrivingInput: throttle, brake, steering,
// handbrake, boost. DownLeft gives -1 for throttle and -1 for steering. BothWays holds A and the
// right arrow, two different bindings, and the opposite directions cancel to 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardDrivingCaseTest,
    ::testing::Values(
        DrivingCase{"W", {SDLK_w}, {1.0f, 0.0f, 0.0f, false, false}},
        DrivingCase{"Up", {SDLK_UP}, {1.0f, 0.0f, 0.0f, false, false}},
        // Standing still, the reverse key backs up.
        DrivingCase{"S", {SDLK_s}, {-1.0f, 0.0f, 0.0f, false, false}},
        DrivingCase{"DownLeft", {SDLK_DOWN, SDLK_LEFT}, {-1.0f, 0.0f, -1.0f, false, false}},
        DrivingCase{"WD", {SDLK_w, SDLK_d}, {1.0f, 0.0f, 1.0f, false, false}},
        DrivingCase{"BothWays", {SDLK_a, SDLK_RIGHT}, {0.0f, 0.0f, 0.0f, false, false}},
        DrivingCase{"Space", {SDLK_SPACE}, {0.0f, 0.0f, 0.0f, true, false}},
        DrivingCase{"Nitro", {SDLK_w, SDLK_LSHIFT}, {1.0f, 0.0f, 0.0f, false, true}}),
    [](const auto& test) { return std::string(test.param.name); });

// An AZERTY keyboard prints Z where a US one has W: the key at that place still throttles,
// and the one labelled W (where a US keyboard has Z) does not.
TEST_F(KeyboardDrivingTest, AnotherLayoutDrivesWithTheKeysAtTheSamePlaces) {
  Load();
  // The label and the place are passed separately here: keycode Z at the place of W, then Q at the
  // place of A.
  router.Handle(KeyEvent(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W), kWidth, kHeight);
  router.Handle(KeyEvent(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_A), kWidth, kHeight);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, 1.0f);
  EXPECT_FLOAT_EQ(input().steering, -1.0f);
  router.Handle(KeyEvent(SDL_KEYUP, SDLK_z, SDL_SCANCODE_W), kWidth, kHeight);
  router.Handle(KeyEvent(SDL_KEYUP, SDLK_q, SDL_SCANCODE_A), kWidth, kHeight);
  // The first two keys are let go beforehand, so any throttle in the next frame could come only
  // from this one.
  router.Handle(KeyEvent(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_Z), kWidth, kHeight);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, 0.0f);
  EXPECT_FLOAT_EQ(input().steering, 0.0f);
}

TEST_F(KeyboardDrivingTest, ARebindingDrivesWithTheNewKeyAndPadButton) {
  Load();
  // Changed after Load, so the new binding has to take effect in a running level. Slot 0 is the
  // one that held W, and writing it replaces that key.
  game::ControlBindings::SetKey("Forward", 0, "I");
  game::ControlBindings::SetPad("Handbrake", "leftshoulder");
  Hold({SDLK_w}, true);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, 0.0f) << "W is no longer bound";
  Hold({SDLK_w}, false);
  Hold({SDLK_i}, true);
  engine::Input::SetPadButton("leftshoulder", true);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, 1.0f);
  EXPECT_TRUE(input().handbrake);
}

// The level's hints name the keys as they are bound.
TEST_F(KeyboardDrivingTest, TheHintsNameTheBoundKeys) {
  // Unlike the rebinding test, the keys are set before Load, so the hints are checked as a freshly
  // started level shows them.
  game::ControlBindings::SetKey("Stunt6", 0, "F");
  game::ControlBindings::SetKey("Forward", 0, "I");
  game::keys::isTutorialCompleted.Set(false);
  Load();
  // A missing button or label yields a marker text, so the comparison fails with a readable
  // message and no null pointer is followed.
  const auto text = [](const char* button, const char* label) {
    engine::GameObject* object = engine::FindObject(button);
    engine::GameObject* child = object ? object->FindChild(label) : nullptr;
    return child ? child->GetComponent<engine::Text>()->text : std::string("<missing>");
  };
  // Only Stunt6 and Forward were rebound. The front flip's 1, the reset's R and the S, A and D of
  // the sentence below are the untouched defaults.
  EXPECT_EQ(text("leftFlatSpinButton", "keyBadge/key"), "F");
  EXPECT_EQ(text("frontFlipButton", "keyBadge/key"), "1");
  EXPECT_EQ(text("btnResetCar", "label"), "R");
  EXPECT_EQ(engine::FindObject("tutorialDriveText")->GetComponent<engine::Text>()->text,
            "Drive with I / S, steer with A / D. Wreck every enemy car to win!");
}

TEST_F(KeyboardDrivingTest, PadButtonsStandForTheirActions) {
  game::PlayerPrefsHandler::SetBulletCount(50);
  Load();
  engine::Input::SetPadButton("a", true);
  Step();
  EXPECT_TRUE(state()->ShootBulletInputFlag);
  // Clearing the pad does not touch the flag by itself; it falls in the next frame, when the
  // buttons are read again.
  engine::Input::ReleasePadButtons();
  Step();
  EXPECT_FALSE(state()->ShootBulletInputFlag);
}

TEST_F(KeyboardDrivingTest, SteeringFollowsTheStoredSensitivity) {
  Load();
  // Written while the level runs, so the value is picked up without a reload. A fully held key
  // gives 1.0 * 0.5 = 0.5.
  engine::Prefs::SetFloat("SensitivityValue", 0.5f);
  Hold({SDLK_d}, true);
  Step();
  EXPECT_FLOAT_EQ(input().steering, 0.5f);
}

TEST_F(KeyboardDrivingTest, ReverseKeyBrakesWhileTheCarRollsForward) {
  Load();
  Hold({SDLK_w}, true);
  // The same key means reverse at rest and brake while rolling, so the car needs real forward
  // speed first. W is then released, so that any throttle left would be a failure.
  ASSERT_TRUE(StepUntil(
      [] { return registry()->Player_Vehicle_Component()->forwardSpeed() > 3.0f; }, 10.0));
  Hold({SDLK_w}, false);
  Hold({SDLK_s}, true);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, 0.0f);
  EXPECT_FLOAT_EQ(input().brake, 1.0f);
}

TEST_F(KeyboardDrivingTest, FireKeysHoldTheShootingFlagsUntilReleased) {
  Load();
  Hold({SDLK_j}, true);
  Step();
  EXPECT_TRUE(state()->ShootBulletInputFlag);
  EXPECT_FALSE(state()->ShootMissileInputFlag);
  // J is still down here, so both weapons are held at once until the shared release.
  Hold({SDLK_k}, true);
  Step();
  EXPECT_TRUE(state()->ShootMissileInputFlag);
  Hold({SDLK_j, SDLK_k}, false);
  Step();
  EXPECT_FALSE(state()->ShootBulletInputFlag);
  EXPECT_FALSE(state()->ShootMissileInputFlag);
}

TEST_F(KeyboardDrivingTest, EscapePausesAndAgainResumes) {
  Load();
  Tap(SDLK_ESCAPE);
  EXPECT_TRUE(ui().pausePanel->activeSelf());
  EXPECT_FALSE(ui().gamePlayHud->activeSelf());
  EXPECT_TRUE(state()->isGamePaused);
  // Held down it pauses once, not once a frame.
  Hold({SDLK_p}, true);
  // The first frame resumes the game. If the held key acted again in the second, the panel would
  // be back and the checks below would fail.
  Step();
  Step();
  EXPECT_FALSE(ui().pausePanel->activeSelf());
  EXPECT_TRUE(ui().gamePlayHud->activeSelf());
  EXPECT_FALSE(state()->isGamePaused);
}

TEST_F(KeyboardDrivingTest, HealthKeyUsesAKit) {
  // The key stands for the health button, which shows only with kits to use.
  game::PlayerPrefsHandler::SetHealthCount(2);
  Load();
  game::VehicleDamage& damage = *registry()->Player_Damage_Component();
  // At 60 percent there is room to heal, so a kit must raise the value. Of the two kits exactly
  // one may go, although Tap runs two frames.
  damage.HP = static_cast<float>(damage.maxXp) * 0.6f;
  const float before = damage.HP;
  Tap(SDLK_h);
  EXPECT_GT(damage.HP, before);
  EXPECT_EQ(game::PlayerPrefsHandler::HealthCount(), 1);
}

TEST_F(KeyboardDrivingTest, PointerHoldsTheOnScreenFireButtonUntilItLifts) {
  // The fire button shows only with bullets to fire.
  game::PlayerPrefsHandler::SetBulletCount(500);
  Load();
  ASSERT_TRUE(ui().bulletShootingButton->activeInHierarchy());
  auto* button = ui().bulletShootingButton->GetComponent<game::HoldButton>();
  ASSERT_NE(button, nullptr);
  const glm::vec2 fire = MiddleOf("bulletShootingButton");
  router.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, fire), kWidth, kHeight);
  Step();
  EXPECT_TRUE(button->held());
  EXPECT_TRUE(state()->ShootBulletInputFlag);
  // No new event is sent before this frame: the press lasts until the button-up event, not just
  // for the frame it arrived in.
  Step();
  EXPECT_TRUE(state()->ShootBulletInputFlag);
  router.Handle(MouseEvent(SDL_MOUSEBUTTONUP, fire), kWidth, kHeight);
  Step();
  EXPECT_FALSE(button->held());
  EXPECT_FALSE(state()->ShootBulletInputFlag);
}

// Returns the first button with that name. A reference cannot be empty, so a miss is recorded as a
// failure and then thrown, which ends the test.
engine::Button& ShownButton(const std::string& name) {
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>())
    if (button->gameObject().name == name) return *button;
  ADD_FAILURE() << "no button " << name;
  throw std::runtime_error(name);
}

// Retry on the pause panel brings up the loading screen over it: neither the pause key nor
// a tap reaches the buttons behind it, and the level starts again at normal speed.
TEST_F(KeyboardDrivingTest, NothingBehindTheLoadingScreenTakesAKeyOrATap) {
  Load();
  Tap(SDLK_ESCAPE);
  ASSERT_TRUE(state()->isGamePaused);
  // Tap reports whether the button was reached: true here with the pause panel on top, false for
  // btnResume once the loading screen covers it.
  ASSERT_TRUE(engine::UiPointer::Tap(ShownButton("btnRetry")));
  Step();
  ASSERT_TRUE(ui().sceneLoader->gameObject().activeInHierarchy());
  EXPECT_FALSE(engine::UiPointer::Tap(ShownButton("btnResume")));
  const glm::vec2 resume = MiddleOf("btnResume");
  // The same attempt again as real window events, so the path through the router is covered as
  // well as the direct tap.
  router.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, resume), kWidth, kHeight);
  router.Handle(MouseEvent(SDL_MOUSEBUTTONUP, resume), kWidth, kHeight);
  Tap(SDLK_ESCAPE);
  Tap(SDLK_p);
  EXPECT_FALSE(state()->isGamePaused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(ui().pausePanel->activeSelf()) << "left as it was under the loading screen";

  // By reference: the new level's registry may well take the old one's address.
  const engine::Ref<game::GameObjectsContainer> old(registry());
  // The reference turns false once the old registry is destroyed. Asking for a current registry as
  // well rules out the moment between the two levels.
  ASSERT_TRUE(StepUntil([&old] { return registry() && !old; }, 5));
  ASSERT_TRUE(registry()->AssetsLoader->gameObject().activeInHierarchy());
  EXPECT_FALSE(engine::UiPointer::Tap(ShownButton("btnPasue"))) << "under the level's own";
  // The new level's own loading screen is still up, so the key must do nothing. The same tap after
  // that screen has gone does pause, which shows that the key works again.
  Tap(SDLK_ESCAPE);
  EXPECT_FALSE(state()->isGamePaused);
  ASSERT_TRUE(StepUntil([] { return !registry()->AssetsLoader->gameObject().activeSelf(); }, 5));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Tap(SDLK_ESCAPE);
  EXPECT_TRUE(state()->isGamePaused);
}

TEST_F(KeyboardDrivingTest, ClickOnThePauseButtonPausesLikeTheKey) {
  Load();
  const glm::vec2 pause = MiddleOf("btnPasue");
  // Press and release both arrive before a single frame, and the click must still count.
  router.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, pause), kWidth, kHeight);
  router.Handle(MouseEvent(SDL_MOUSEBUTTONUP, pause), kWidth, kHeight);
  Step();
  EXPECT_TRUE(ui().pausePanel->activeSelf());
  EXPECT_TRUE(state()->isGamePaused);
}

}  // namespace

namespace {

// A gamepad's stick and triggers reach the car as the keys do, in between values too.
TEST_F(KeyboardDrivingTest, GamepadStickAndTriggersSteerAndDrive) {
  Load();
  engine::Input::SetAxis("Steer", -0.5f);
  engine::Input::SetAxis("Throttle", 0.75f);
  Step();
  // Steering is multiplied by the sensitivity, while the throttle below passes through unscaled.
  // The product is compared with a small tolerance.
  EXPECT_NEAR(input().steering, -0.5f * game::SettingManager::GetSensitivity(), 1e-5f);
  EXPECT_FLOAT_EQ(input().throttle, 0.75f);
  // The brake trigger on a car at rest backs it up.
  engine::Input::SetAxis("Throttle", 0.0f);
  engine::Input::SetAxis("Brake", 1.0f);
  Step();
  EXPECT_FLOAT_EQ(input().throttle, -1.0f);
  // Held keys win over a resting stick.
  engine::Input::SetAxis("Brake", 0.0f);
  // The Steer axis still stands at -0.5 from the start of the test, so a positive result can come
  // only from the key.
  Hold({SDLK_d}, true);
  Step();
  EXPECT_GT(input().steering, 0.0f);
}

TEST_F(KeyboardDrivingTest, AHitShakesTheCameraAndBuzzesOnlyWithVibrationOn) {
  Load();
  vehicle::ChaseCamera* camera = registry()->mainCameraChaseScript.get();
  ASSERT_NE(camera, nullptr);
  auto* damage = registry()->player->GetComponent<game::VehicleDamage>();
  // Lets the camera come to rest behind the car, so the movement measured after the hit is the
  // jolt and not the camera still settling.
  Frames(30);
  const glm::vec3 before = camera->transform().position();
  game::SettingManager::SetVibrationFlag(0);
  damage->ApplyDamage(weapons::DamageRecord{1.0f, {}});
  // Checked without running a frame, so a buzz would have to come from ApplyDamage itself. The
  // camera needs a frame before its movement shows, and it must shake even with vibration off.
  EXPECT_EQ(engine::Handheld::vibrations(), 0);
  Frames(1);
  EXPECT_GT(glm::distance(before, camera->transform().position()), 0.01f);
  game::SettingManager::SetVibrationFlag(1);
  damage->ApplyDamage(weapons::DamageRecord{1.0f, {}});
  EXPECT_EQ(engine::Handheld::vibrations(), 1);
  // The jolt dies down within a second of the car standing still.
  Frames(60);
  // Compares two neighbouring frames and not the position before the hit, so the camera may rest
  // somewhere else as long as it has stopped moving.
  const glm::vec3 settled = camera->transform().position();
  Frames(1);
  EXPECT_LT(glm::distance(settled, camera->transform().position()), 0.01f);
}

}  // namespace

namespace {

// A hidden parent counts as hidden, and so does a name that is not found. The tests therefore
// check that a button is shown before they expect it to be gone.
bool ShownNamed(const std::string& name) {
  engine::GameObject* object = engine::FindGameObject(name);
  return object && object->activeInHierarchy();
}

const char* const kTouchDriving[] = {"accelerateButton", "brakeButton", "leftButton",
                                     "rightButton"};

// Driving by keys hides the on-screen steering, throttle and brake (the fire, nitrous and
// stunt buttons stay); a click on the screen brings them back.
TEST_F(KeyboardDrivingTest, DrivingKeysHideTheTouchPedalsAndAClickBringsThemBack) {
  Load();
  for (const char* name : kTouchDriving) EXPECT_TRUE(ShownNamed(name)) << name;
  Hold({SDLK_w}, true);
  Step();
  for (const char* name : kTouchDriving) EXPECT_FALSE(ShownNamed(name)) << name;
  for (const char* name : {"nosButton", "frontFlipButton", "btnPasue"})
    EXPECT_TRUE(ShownNamed(name)) << name;
  Hold({SDLK_w}, false);
  Step();
  EXPECT_FALSE(ShownNamed("accelerateButton")) << "they stay hidden while the keys rest";
  // The middle of the window, (480, 270), since the hidden pedals cannot be clicked themselves.
  router.Handle(MouseEvent(SDL_MOUSEBUTTONDOWN, {kWidth / 2.0f, kHeight / 2.0f}), kWidth, kHeight);
  Step();
  router.Handle(MouseEvent(SDL_MOUSEBUTTONUP, {kWidth / 2.0f, kHeight / 2.0f}), kWidth, kHeight);
  Step();
  for (const char* name : kTouchDriving) EXPECT_TRUE(ShownNamed(name)) << name;
}

TEST_F(KeyboardDrivingTest, AGamepadStickHidesTheTouchPedals) {
  Load();
  engine::Input::SetAxis("Steer", 0.05f);  // a stick at rest
  Step();
  EXPECT_TRUE(ShownNamed("leftButton"));
  // The limit between a resting and a used stick lies somewhere between 0.05 and 0.8; the test
  // does not pin it further.
  engine::Input::SetAxis("Steer", 0.8f);
  Step();
  EXPECT_FALSE(ShownNamed("leftButton"));
  // The axis lives in engine::Input and not in the fixture's router, so it is put back to rest
  // here.
  engine::Input::SetAxis("Steer", 0.0f);
}

// Each stunt button says what it does and its key, and the key does it.
TEST_F(KeyboardDrivingTest, EachStuntButtonNamesItsKeyAndTheKeyRunsIt) {
  Load();
  // The order matters: the badge of entry i must read i + 1, so the last one, leftFlatSpinButton
  // at index 5, shows 6.
  const std::pair<const char*, SDL_Keycode> stunts[] = {
      {"frontFlipButton", SDLK_1},       {"backFlipButton", SDLK_2},
      {"rightBarrelRollButton", SDLK_3}, {"leftBarrelRollButton", SDLK_4},
      {"rightFlatSpinButton", SDLK_5},   {"leftFlatSpinButton", SDLK_6}};
  for (std::size_t i = 0; i < std::size(stunts); ++i) {
    engine::GameObject* button = engine::FindGameObject(stunts[i].first);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->FindChild("caption")->GetComponent<engine::Text>()->text.empty());
    EXPECT_EQ(button->FindChild("keyBadge/key")->GetComponent<engine::Text>()->text,
              std::to_string(i + 1));
  }
  // Rules out a stunt already under way, so the state checked after the tap comes from the key.
  ASSERT_FALSE(controller()->inStuntState);
  Tap(SDLK_3);
  EXPECT_TRUE(controller()->inStuntState);
}

}  // namespace
