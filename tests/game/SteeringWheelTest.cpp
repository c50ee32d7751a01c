/*
 * Drives the on-screen steering wheel with made-up SDL events and reads the result from the player
 * vehicle's input. Load starts the level with a chosen control scheme, Send hands events to the
 * router, and Step runs a frame so that they take effect. The tests cover which controls are
 * shown, how the pointer's position becomes steering, and the keyboard as the other way to steer.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/InputRouter.h"
#include "gameplay/hud/KeyboardDriving.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/PersistentKeys.h"
#include "support/GameplayFixture.h"
#include "support/SdlKeys.h"
#include "ui/SteeringWheelControl.h"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// Coordinates are whole pixels, so the fraction is cut off; the steering checks allow for this
// with a tolerance.
SDL_Event MouseEvent(Uint32 type, glm::vec2 pixel) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = static_cast<Sint32>(pixel.x);
  event.button.y = static_cast<Sint32>(pixel.y);
  return event;
}

SDL_Event MotionEvent(glm::vec2 pixel) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Sint32>(pixel.x);
  event.motion.y = static_cast<Sint32>(pixel.y);
  return event;
}

// The level as the windowed run plays it, with "Controls" saved before the level loads.
class SteeringWheelTest : public GameplayTest {
 protected:
  void Load(int controls) {
    game::keys::controls.Set(controls);
    ASSERT_TRUE(LoadGamePlay());
    ASSERT_NE(registry()->Player_Vehicle_Component(), nullptr);
    engine::Application::SetResolution(kWidth, kHeight, false);
    engine::GameObject::Create("keyboard").AddComponent<game::KeyboardDriving>();
    Step();
  }
  // Events sent since the last step show their effect only after this, so a test sends first,
  // steps, and then checks.
  void Step() {
    router.BeginFrame();
    Frames(1);
  }
  void Send(const SDL_Event& event) { router.Handle(event, kWidth, kHeight); }

  // A missing control fails the test here, but the null is still returned.
  static engine::GameObject* Named(const std::string& name) {
    engine::GameObject* object =
        ui().gamePlayHud->FindChild("playerControlsPanel/touchDriving/" + name);
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  // A missing control counts as hidden, but Named has already reported it, so a check that expects
  // a hidden control cannot pass on a wrong name. Being shown also needs every parent to be
  // active.
  static bool Shown(const std::string& name) {
    engine::GameObject* object = Named(name);
    return object && object->activeInHierarchy();
  }
  // The window pixel (rows from the top) at the wheel's centre, moved by a share of its width.
  static glm::vec2 OnWheel(float shareOfWidth) {
    // The layout counts y from the bottom and SDL from the top, hence the subtraction from
    // kHeight. With a rectangle at x 100 and 400 wide, a share of 0.25 gives 100 + 400 * 0.75 =
    // 400 in the layout and pixel 200 in the window.
    const engine::Rect rect = Named("steeringWheelControl")
                                  ->GetComponent<engine::RectTransform>()
                                  ->ScreenRect({1920.0f, 1080.0f});
    const float scale = static_cast<float>(kWidth) / 1920.0f;
    const float x = rect.x + rect.width * (0.5f + shareOfWidth);
    return {x * scale, kHeight - (rect.y + rect.height / 2) * scale};
  }
  static vehicle::DrivingInput& input() { return registry()->Player_Vehicle_Component()->input; }

  engine::InputRouter router;
};

struct SchemeCase {
  const char* name;
  int controls;
  bool wheelShown;
};

class SteeringWheelSchemeTest : public SteeringWheelTest,
                                public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SteeringWheelSchemeTest, SavedControlsPickTheWheelOrTheSteerButtons) {
  const SchemeCase& c = GetParam();
  Load(c.controls);
  EXPECT_EQ(Shown("steeringWheelControl"), c.wheelShown);
  EXPECT_EQ(Shown("leftButton"), !c.wheelShown);
  EXPECT_EQ(Shown("rightButton"), !c.wheelShown);
}

// The value 5 shows that anything but 0 selects the wheel, not just 1.
INSTANTIATE_TEST_SUITE_P(Controls, SteeringWheelSchemeTest,
                         ::testing::Values(SchemeCase{"TouchButtons", 0, false},
                                           SchemeCase{"SteeringWheel", 1, true},
                                           SchemeCase{"AnyNonZero", 5, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Changes the live vehicle's inputMode and leaves the saved setting alone; the next frame has to
// swap the controls both ways.
TEST_F(SteeringWheelTest, ChangingTheSchemeMidLevelSwapsTheControls) {
  Load(0);
  registry()->Player_Vehicle_Component()->inputMode = vehicle::InputMode::SteeringWheel;
  Step();
  EXPECT_TRUE(Shown("steeringWheelControl"));
  EXPECT_FALSE(Shown("leftButton"));
  registry()->Player_Vehicle_Component()->inputMode = vehicle::InputMode::TouchButtons;
  Step();
  EXPECT_FALSE(Shown("steeringWheelControl"));
  EXPECT_TRUE(Shown("rightButton"));
}

// Steering is the distance from the centre over half the wheel's width: 0.25 of the width gives
// 0.5, and -0.1 gives -0.2. At 1.5 the ratio would be 3 and is held at 1. Letting go outside the
// wheel still returns the steering to 0.
TEST_F(SteeringWheelTest, HeldPointerSteersByItsDistanceFromTheCentreAndReleaseCentres) {
  Load(1);
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, OnWheel(0.25f)));
  Step();
  EXPECT_NEAR(input().steering, 0.5f, 0.02f);
  // Holding the wheel is steering, not firing.
  EXPECT_FALSE(state()->ShootBulletInputFlag);
  Send(MotionEvent(OnWheel(-0.1f)));
  Step();
  EXPECT_NEAR(input().steering, -0.2f, 0.02f);
  // Dragged past the rim it stays at full lock.
  Send(MotionEvent(OnWheel(1.5f)));
  Step();
  EXPECT_FLOAT_EQ(input().steering, 1.0f);
  Send(MouseEvent(SDL_MOUSEBUTTONUP, OnWheel(1.5f)));
  Step();
  EXPECT_FLOAT_EQ(input().steering, 0.0f);
}

// The wheel scheme is on but no pointer holds the wheel, so the idle wheel must not overwrite the
// key's full left lock of -1 with its own 0.
TEST_F(SteeringWheelTest, KeyboardStillSteersWhileTheWheelIsLetGo) {
  Load(1);
  Send(KeyEvent(SDL_KEYDOWN, SDLK_a));
  Step();
  EXPECT_FLOAT_EQ(input().steering, -1.0f);
}

}  // namespace
