#pragma once

namespace game {

// The gameplay controller as the wallet sees it: paid the tripled win reward for reward 11
// when a component implementing it is on an active object.
class LevelRewardTarget {
 public:
  virtual ~LevelRewardTarget() = default;
  virtual void RewardedAdCallBack() = 0;
};

}  // namespace game
