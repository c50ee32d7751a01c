#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
class WheelCollider;
}

namespace game {

// A tyre that takes hits through its trigger and, once worn out, flies off as a loose wheel
// while the car rides on the rim.
class TyresDamageManager : public engine::Component {
 public:
  std::vector<std::string> tagsToDetect;
  float Health = 100.0f;
  engine::Ref<engine::WheelCollider> wheelCollider;
  float lastDamageTime = 0.0f;
  engine::Ref<engine::GameObject> newTyre;
  bool isDamaged = false;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool Detects(const std::string& tag) const;
  void PopOff();
};

}  // namespace game
