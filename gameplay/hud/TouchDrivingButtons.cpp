/*
 * Picks each frame whether the on-screen driving buttons show, from the input used in that frame.
 * With no input at all the group keeps its last state, so the buttons don't flicker between
 * presses.
 */
#include "gameplay/hud/TouchDrivingButtons.h"

#include <cmath>

#include "engine/Input.h"
#include "frontend/settings/ControlBindings.h"

namespace game {
namespace {

// A gamepad's sticks and triggers rest within this of nothing.
constexpr float kAtRest = 0.15f;

bool DrivingByKeysOrPad() {
  for (const char* action : {"Forward", "Reverse", "SteerLeft", "SteerRight", "Handbrake"})
    if (ControlBindings::Held(action)) return true;
  for (const char* axis : {"Steer", "Throttle", "Brake"})
    if (std::abs(engine::Input::GetAxis(axis)) > kAtRest) return true;
  return false;
}

bool TouchedOrClicked() {
  return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0);
}

}  // namespace

void TouchDrivingButtons::Update() {
  engine::GameObject* group = buttons.get();
  if (!group) return;
  // Tested first, so a touch or click wins over a key held in the same frame.
  if (TouchedOrClicked()) {
    if (!group->activeSelf()) group->SetActive(true);
  } else if (DrivingByKeysOrPad() && group->activeSelf()) {
    group->SetActive(false);
  }
}

}  // namespace game
