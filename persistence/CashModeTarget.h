#pragma once

namespace game {

// The main menu as the wallet sees it: opens the coin mode for reward 50 when a component
// implementing it is on an active object.
class CashModeTarget {
 public:
  virtual ~CashModeTarget() = default;
  virtual void CashModeRewardedAdCallBack() = 0;
};

}  // namespace game
