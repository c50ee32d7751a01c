#pragma once

#include "engine/Component.h"
#include "gameplay/level/GameObjectsContainer.h"

namespace game {

// A stunt trigger on a ramp: the player's car driving through it spins, rolls or flips, at
// most once every 4 s of game time.
class PerformStuntInstance : public engine::Component {
 public:
  GameObjectsContainer::StuntType stuntType = GameObjectsContainer::StuntType::FrontFlip;
  float lastPerformedTime = 0.0f;
  int forceToAdd = 0;

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void ShowBonusText(const engine::GameObject& car) const;
};

}  // namespace game
