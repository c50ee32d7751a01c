/*
 * Drives the gamepad code through SDL's virtual joystick, with no hardware. Values set on the
 * virtual device reach the game only through Pump, which moves them into SDL's event queue and
 * hands the events to the pads. The results are then read from Input by axis and button name, so
 * the mapping is covered as well.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/window/Gamepad.h"
#include "support/EngineFixture.h"

namespace {

class GamepadTest : public EngineTest {
 protected:
  // Needed after each change to the device; until then Input still shows the old state.
  void Pump() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) pads.Handle(event);
  }

  engine::Gamepads pads;
};

// SDL's virtual joystick stands in for a pad plugged in, used, and pulled out.
TEST_F(GamepadTest, AVirtualPadIsAcceptedDrivesAndLetsGoWhenUnplugged) {
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump();
  ASSERT_EQ(pads.connected(), 1);
  EXPECT_TRUE(engine::Log::CapturedContains("Gamepad connected"));

  SDL_Joystick* stick = SDL_JoystickOpen(device);
  ASSERT_NE(stick, nullptr);
  // Full deflection on SDL's scale of -32768 to 32767, so the axes should read -1 and 1.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
  Pump();
  EXPECT_NEAR(engine::Input::GetAxis("Steer"), -1.0f, 1e-3f);
  EXPECT_NEAR(engine::Input::GetAxis("Throttle"), 1.0f, 1e-3f);
  EXPECT_TRUE(engine::Input::GetPadButton("a"));
  EXPECT_TRUE(engine::Input::GetPadButton("start"));
  pads.Rumble();  // a pad without a motor takes it quietly

  // Only the test's own handle is closed. The button is still down and the stick still at full
  // left, so the zeros below come from the unplugging.
  SDL_JoystickClose(stick);
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  Pump();
  EXPECT_EQ(pads.connected(), 0);
  EXPECT_FALSE(engine::Input::GetPadButton("a"));
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Steer"), 0.0f);
}

TEST_F(GamepadTest, AStickAtRestInsideTheDeadZoneDoesNotSteer) {
  const int device = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  Pump();
  SDL_Joystick* stick = SDL_JoystickOpen(device);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // a worn stick's drift
  Pump();
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Steer"), 0.0f);
  // 16000 is 0.49 of full travel. The bounds below leave room for the dead zone to be taken off
  // that.
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 16000);
  Pump();
  EXPECT_GT(engine::Input::GetAxis("Steer"), 0.3f);
  EXPECT_LT(engine::Input::GetAxis("Steer"), 0.5f);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(device);
  // Handles the removal now, so it is not left in SDL's queue, which the next test shares.
  Pump();
}

}  // namespace
