#include "gameplay/hud/KeyboardDriving.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/window/UiPointer.h"
#include "frontend/settings/ControlBindings.h"
#include "frontend/settings/SettingManager.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/replay/PlayerControlScope.h"
#include "packages/vehicle/VehicleController.h"
#include "ui/HoldButton.h"
#include "ui/SteeringWheelControl.h"

namespace game {
namespace {

bool Held(const char* action) { return ControlBindings::Held(action); }

float Axis(bool negative, bool positive) {
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

// The HUD's stunt buttons in the order of their actions, "Stunt1" to "Stunt6".
constexpr std::array<const char*, 6> kStuntButtons{"frontFlipButton",       "backFlipButton",
                                                   "rightBarrelRollButton", "leftBarrelRollButton",
                                                   "rightFlatSpinButton",   "leftFlatSpinButton"};

// True on the frame the button goes down or comes up; `held` follows it.
bool Changed(const char* action, bool& held) {
  const bool now = Held(action);
  if (now == held) return false;
  held = now;
  return true;
}

}  // namespace

void KeyboardDriving::Update() {
  Drive();
  Actions();
  HoldUnderPointer();
}

void KeyboardDriving::OnDisable() {
  if (HoldButton* button = held_.get()) button->Release();
  held_ = nullptr;
}

void KeyboardDriving::Drive() {
  vehicle::VehicleController* car = PlayerCar();
  if (!car) return;
  vehicle::DrivingInput& input = car->input;
  // Keys and a gamepad's triggers add up to one pedal: forward, or brake then reverse.
  const float pedal =
      std::clamp(Axis(Held("Reverse"), Held("Forward")) + engine::Input::GetAxis("Throttle") -
                     engine::Input::GetAxis("Brake"),
                 -1.0f, 1.0f);
  const bool braking = pedal < 0.0f && car->forwardSpeed() > brakeAboveSpeed;
  input.throttle = braking ? 0.0f : pedal;
  input.brake = braking ? -pedal : 0.0f;
  SteeringWheelControl* wheel = Wheel();
  if (wheel) wheel->ShowFor(car->inputMode);
  const float keys = Axis(Held("SteerLeft"), Held("SteerRight"));
  const float steering = wheel && wheel->held() ? wheel->Steering()
                         : keys != 0.0f         ? keys
                                                : engine::Input::GetAxis("Steer");
  input.steering = steering * SettingManager::GetSensitivity();
  input.handbrake = Held("Handbrake");
  // The on-screen nitrous button raises the same flag the key stands in for.
  const GameStateHandler* state = GameStateHandler::Instance();
  input.boost = Held("Nitro") || (state && state->NOSInputFlag);
}

void KeyboardDriving::Actions() {
  // The pause key taps the resume button when one shows, else the level's or the coin run's
  // pause button.
  if (Changed("Pause", pauseDown_) && pauseDown_ && !engine::UiPointer::TapButton("btnResume") &&
      !engine::UiPointer::TapButton("btnPasue"))
    engine::UiPointer::TapButton("btnPause");
  GameController* controller = GameController::Instance();
  if (!controller) return;
  if (Changed("Fire1", bulletDown_)) {
    if (bulletDown_)
      controller->GetButtonDownShootBullet();
    else
      controller->GetButtonUpShootBullet();
  }
  if (Changed("Fire2", missileDown_)) {
    if (missileDown_)
      controller->GetButtonDownShootMissile();
    else
      controller->GetButtonUpShootMissile();
  }
  if (Changed("Health", healthDown_) && healthDown_)
    engine::UiPointer::TapButton("healthRecoveryButton");
  if (Changed("Reset", resetDown_) && resetDown_) engine::UiPointer::TapButton("btnResetCar");
  // A stunt key taps its button while the buttons show (not in the middle of a stunt).
  for (std::size_t i = 0; i < kStuntButtons.size(); ++i) {
    const bool down = ControlBindings::Held("Stunt" + std::to_string(i + 1));
    if (down && !stuntKeysDown_[i]) engine::UiPointer::TapButton(kStuntButtons[i]);
    stuntKeysDown_[i] = down;
  }
}

void KeyboardDriving::HoldUnderPointer() {
  auto* under = dynamic_cast<HoldButton*>(engine::UiPointer::Pressed());
  if (held_ == under) return;
  if (HoldButton* previous = held_.get()) previous->Release();
  held_ = under;
  if (under) under->Press();
}

// Looked up again after a level reload; the wheel is hidden under the touch-button scheme.
SteeringWheelControl* KeyboardDriving::Wheel() {
  if (!wheel_) wheel_ = engine::FindObjectOfType<SteeringWheelControl>(true);
  return wheel_.get();
}

}  // namespace game
