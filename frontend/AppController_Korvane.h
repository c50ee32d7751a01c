#pragma once

#include <vector>

#include "engine/GameObject.h"

namespace game {

// Screen-size conversions against the 1280 x 720 reference resolution, and switches for
// groups of objects.
class AppController_Korvane {
 public:
  static constexpr float kReferenceWidth = 1280.0f;
  static constexpr float kReferenceHeight = 720.0f;

  // Reference units to screen pixels.
  static float getMWidth(float pWidth);
  static float getMHeight(float pHeight);
  // Screen pixels to reference units.
  static float getRWidth(float pWidth);
  static float getRHeight(float pHeight);

  static void ButtonsOff(const std::vector<engine::Ref<engine::GameObject>>& objects, bool state);
  // Switches the colliders of the objects on or off.
  static void CollidersOff(const std::vector<engine::Ref<engine::GameObject>>& objects, bool state);
};

}  // namespace game
