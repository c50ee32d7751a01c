#pragma once

namespace engine {
class GameObject;
}

namespace game {

// What the tutorial check needs of the gameplay scene's registry: the first-level gift panel
// and the HUD it covers. The registry implements this; either object may be missing.
class TutorialPanels {
 public:
  virtual ~TutorialPanels() = default;
  virtual engine::GameObject* GetRewardPannel() const = 0;
  virtual engine::GameObject* GetGamePlayHud() const = 0;
};

}  // namespace game
