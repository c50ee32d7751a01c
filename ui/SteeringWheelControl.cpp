/*
 * Turns the pointer's sideways distance from the wheel's centre into a steering value, and shows
 * either the wheel or the two steer buttons to suit the input mode. Steering depends on held, so a
 * hidden or released wheel steers 0.
 */
#include "ui/SteeringWheelControl.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiPointer.h"
#include "packages/vehicle/VehicleController.h"

namespace game {
namespace {

// Accepts a missing object, and leaves one already in the wanted state alone.
void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

// A mode that is neither of the two hides the wheel and both buttons. The buttons are looked up
// through the parent, so without one just the wheel changes.
void SteeringWheelControl::ShowFor(vehicle::InputMode mode) {
  SetActive(&gameObject(), mode == vehicle::InputMode::SteeringWheel);
  const bool buttons = mode == vehicle::InputMode::TouchButtons;
  if (engine::GameObject* panel = gameObject().parent()) {
    SetActive(panel->FindChild("leftButton"), buttons);
    SetActive(panel->FindChild("rightButton"), buttons);
  }
}

bool SteeringWheelControl::held() const {
  return isActiveAndEnabled() && engine::UiPointer::Pressed() == this &&
         engine::Input::GetMouseButton(0);
}

// For an area from x 100, 200 wide, the centre is 200: a pointer at 250 gives 0.5, and one at 350
// gives 1.5, cut to 1. The pointer may thus leave the wheel and still steer fully.
float SteeringWheelControl::Steering() const {
  auto* rect = GetComponent<engine::RectTransform>();
  auto* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  if (!held() || !rect || !canvas) return 0.0f;
  const glm::vec2 window{static_cast<float>(engine::Application::ScreenWidth()),
                         static_cast<float>(engine::Application::ScreenHeight())};
  const engine::CanvasFit fit = engine::CanvasFit::Of(*canvas, window);
  const engine::Rect area = rect->ScreenRect(fit.size);
  // Keeps the division by halfWidth below from dividing by zero.
  if (area.width <= 0.0f) return 0.0f;
  // The pointer is counted from the bottom, the fit from the top.
  const glm::vec2 pointer = engine::Input::mousePosition();
  const float x = fit.ToCanvas({pointer.x, window.y - pointer.y}, window).x;
  const float halfWidth = area.width / 2;
  return std::clamp((x - (area.x + halfWidth)) / halfWidth, -1.0f, 1.0f);
}

}  // namespace game
