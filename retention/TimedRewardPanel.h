#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// The menu's timed shelf: each reward's name and coins, its countdown ("READY" once it can be
// claimed) and its claim button, live only while it is ready.
class TimedRewardPanel : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Text>> nameTexts;
  std::vector<engine::Ref<engine::Text>> countdownTexts;
  std::vector<engine::Ref<engine::Button>> claimButtons;

  void Claim(int index);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
};

}  // namespace game
