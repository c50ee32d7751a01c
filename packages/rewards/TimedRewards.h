#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace rewards {

// One reward of the shelf: what it shows, and how long it takes to come back once claimed.
struct TimedReward {
  std::string name;
  int coins = 0;
  std::chrono::seconds cooldown{0};
};

// A shelf of rewards, each with its own countdown: ready at first, claimable again once its
// cooldown has run after a claim. The time each one is next ready is in the save (UTC), written
// in one step with what the claim pays; a clock set back shows a longer countdown and pays
// nothing early.
class TimedRewards : public engine::Component {
 public:
  std::vector<TimedReward> rewards;  // from assets/rewards.json, "timed"
  // The claimed index, before the claim is recorded; runs inside the claim's save step.
  engine::Event<int> onClaim;
  // The claimed index, once recorded: the moment to show what it paid.
  engine::Event<int> onRewardShown;

  bool IsReady(int index) const;
  std::chrono::seconds Remaining(int index) const;
  // False, with a log line, for an index that names no reward or one still counting down.
  bool Claim(int index);

 protected:
  void Awake() override;
};

}  // namespace rewards
