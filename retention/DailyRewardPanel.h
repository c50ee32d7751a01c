#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// The menu's calendar: each day's prize and state, the claim button (live only while today's
// prize is open) and the time to the next one.
class DailyRewardPanel : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> prizeTexts;  // day 1..7
  std::vector<engine::Ref<engine::Text>> stateTexts;
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::Text> nextRewardText;

  void Claim();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
};

}  // namespace game
