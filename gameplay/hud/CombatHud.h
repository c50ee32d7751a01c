#pragma once

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"

namespace engine {
class Camera;
class GameObject;
class Image;
}  // namespace engine

namespace game {

// The fight's marks over the level, placed once the chase camera has moved each frame: the
// reticle where the guns point (on the enemy the aim assist holds, and red then), the missile
// lock's bracket over the enemy being locked on (closing in while it locks, red once locked)
// and, for a moment after a shot of the player's lands, the hit marker over the reticle.
class CombatHud : public engine::Component {
 public:
  static constexpr float kHitMarkerSeconds = 0.25f;
  // How far ahead the reticle sits with no enemy in the guns' sight.
  static constexpr float kFreeAimMetres = 20.0f;
  static constexpr engine::Color kFreeAim{1.0f, 1.0f, 1.0f, 0.8f};
  static constexpr engine::Color kOnTarget{1.0f, 0.25f, 0.2f, 1.0f};
  static constexpr engine::Color kLocking{1.0f, 0.85f, 0.3f, 1.0f};
  static constexpr engine::Color kLocked{1.0f, 0.15f, 0.15f, 1.0f};

  engine::Ref<engine::Image> reticle;
  engine::Ref<engine::Image> lockMarker;
  engine::Ref<engine::Image> hitMarker;

  // A shot of the player's landed on an enemy: its flash, the hit marker and its tick.
  static void ShotLanded(engine::GameObject& enemy);

 protected:
  void OnEnable() override;

 private:
  engine::Routine PlaceEveryFrame();
  void Place();
  void PlaceReticle(const engine::Camera& camera);
  void PlaceLock(const engine::Camera& camera);

  float hitShownUntil_ = -1.0f;
};

}  // namespace game
