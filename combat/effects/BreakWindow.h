#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// Breakable glass or prop: a player or enemy vehicle driving into it swaps it for its broken
// version, which is cleared away 8 s later.
class BreakWindow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> breakAbleObject;  // shown when broken
  engine::Ref<engine::MeshRenderer> meshRenderer;   // the intact look

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine SleepWhenSettled();
  void Break();

  bool broken_ = false;
};

}  // namespace game
