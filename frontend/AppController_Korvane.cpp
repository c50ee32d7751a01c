/*
 * Scales lengths between the reference resolution and the current screen, each axis on its own,
 * and applies one state to a list of objects. The screen size is read on every call, so a
 * converted value goes stale when the resolution changes.
 */
#include "frontend/AppController_Korvane.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"

namespace game {
namespace {

float Width() { return static_cast<float>(engine::Application::ScreenWidth()); }
float Height() { return static_cast<float>(engine::Application::ScreenHeight()); }

}  // namespace

float AppController_Korvane::getMWidth(float pWidth) { return pWidth / kReferenceWidth * Width(); }

float AppController_Korvane::getMHeight(float pHeight) {
  return pHeight / kReferenceHeight * Height();
}

// The screen width is the divisor and must not be zero. On a 1920 pixel wide screen, 960 pixels
// give 960 / 1920 * 1280 = 640.
float AppController_Korvane::getRWidth(float pWidth) { return pWidth / Width() * kReferenceWidth; }

float AppController_Korvane::getRHeight(float pHeight) {
  return pHeight / Height() * kReferenceHeight;
}

// The state is passed straight on, so true switches the objects on; unset entries are skipped.
void AppController_Korvane::ButtonsOff(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                       bool state) {
  for (const auto& object : objects)
    if (object) object->SetActive(state);
}

void AppController_Korvane::CollidersOff(
    const std::vector<engine::Ref<engine::GameObject>>& objects, bool state) {
  for (const auto& object : objects)
    if (object)
      if (auto* collider = object->GetComponent<engine::Collider>()) collider->SetEnabled(state);
}

}  // namespace game
