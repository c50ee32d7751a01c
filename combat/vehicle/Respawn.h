#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// A trigger that puts whatever enters it back at a spawn point.
class Respawn : public engine::Component {
 public:
  engine::Ref<engine::GameObject> RespawnNode;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
