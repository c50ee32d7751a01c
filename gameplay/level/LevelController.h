#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// On the root of every level template: spawns the selected vehicle at playerPosition,
// publishes the kill target and answers whether the run is won or lost.
class LevelController : public engine::Component {
 public:
  enum class LevelType { ArcadeMode = 0, SurvivalMode = 1, FreeMode = 2, CashMode = 3 };

  LevelType levelType = LevelType::ArcadeMode;
  engine::Ref<engine::GameObject> playerPosition;
  int tagetkill = 1;

  bool CheckLevelWinCondition() const;
  bool CheckLevelFailCondition() const;

 protected:
  void Awake() override;
};

}  // namespace game
