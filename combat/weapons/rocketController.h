#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// The power-up rocket: pushed off along its nose, it blows up on the first thing it touches
// and wrecks the enemy it struck.
class rocketController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> explosion;  // a template

 protected:
  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool exploded_ = false;
};

}  // namespace game
