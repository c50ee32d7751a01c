#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

// The one place where the HUD's passing pop-ups show (pick-up and hit texts, the kill count,
// stunt banners, arrivals, the arena card, achievements): its own rectangle, which lies clear
// of every control and of the car as the chase camera shows it. The newest pop-up goes on
// top and pushes the others down; one pushed out of the bottom is switched off early.
class PopUpQueue : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> popUps;
  // Objects whose shown children are pop-ups too (the achievement overlay's copies).
  std::vector<engine::Ref<engine::GameObject>> holders;
  float gap = 8.0f;  // canvas units between two pop-ups

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Placed {
    engine::Ref<engine::GameObject> popUp;
    glm::vec2 anchoredPosition{0.0f};  // where it stood before, given back once it goes
    glm::vec2 sizeDelta{0.0f};
    glm::vec3 offset{0.0f};  // its transform's own shift
  };
  void TakeNewArrivals();
  void Admit(engine::GameObject& popUp);
  void LayOut();
  static void GiveBack(const Placed& placed);

  std::vector<Placed> shown_;  // newest first
};

}  // namespace game
