#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

// The video-goals shelf of the shop: four goals that pay coins after a number of rewarded
// videos, and a five-minute special-offer countdown.
class Store : public engine::Component {
 public:
  engine::Ref<engine::Text> reward1Text, reward2Text, reward3Text, reward4Text;
  engine::Ref<engine::Text> specialOfferTime;
  engine::Ref<engine::GameObject> storePanel;
  int v1Count = 0, v2Count = 0, v3Count = 0, v4Count = 0;
  int currentReward = 1;  // the goal the next RewardUser pays toward
  int v1Target = 1, v2Target = 5, v3Target = 8, v4Target = 12;
  std::string colonText = " : ";
  float wait = 1.0f;  // between countdown ticks

  static constexpr int kSpecialOfferSeconds = 300;

  void RewardUser();
  void OpenStore();
  void CloseStore();

 protected:
  void OnEnable() override;

 private:
  engine::Routine SpecialOfferCountdown();
  void ShowRemaining(int seconds);

  engine::RoutineHandle countdown_;
};

}  // namespace game
