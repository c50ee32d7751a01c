#pragma once

#include "engine/GameObject.h"
#include "engine/Static.h"

namespace game {

// The policy-then-sign-up flow: until a local account exists the reward panels stay hidden
// and the privacy policy, then the sign-up panel, come first. The newest instance wins and
// survives scene changes.
class MainMenuSubManager : public engine::Component {
 public:
  static inline engine::Static<engine::Ref<MainMenuSubManager>> instance{};

  engine::Ref<engine::GameObject> loginPanel, timeRewardMainPanel, timeRewardChildPanel,
      dailyRewardMainPanel, mainMenuPanel, privacyPolicyPanel, privacyPolicyOnWarningPanel;

  void AcceptPrivacyPolicy();
  void DeclinedPrivacyPolicy();
  void QuitGameOnDeclinedPrivacyPolicy();
  void Restart();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
