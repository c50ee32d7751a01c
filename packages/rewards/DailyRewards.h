#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace rewards {

// One day of the calendar as it is shown; what a claim pays is the game's business.
struct DailyPrize {
  int day = 0;
  int reward = 0;
  std::string label;
};

// The seven-day calendar: one claim per calendar day (UTC), the days claimed in turn. A missed
// day keeps the streak: the next claim is the next day of the calendar. After day 7 the next
// claim starts again at day 1. A clock set back before the last claim pays nothing until it
// has passed that day again. State is in the save, written with the payout in one step.
class DailyRewards : public engine::Component {
 public:
  enum class DayState { Claimed, Ready, Locked };
  static constexpr int kDays = 7;

  std::vector<DailyPrize> prizes;  // from assets/rewards.json, "daily"
  // (day 1..7, the prize's reward figure); runs inside the claim's save step.
  engine::Event<int, int> onClaimPrize;
  engine::Event<> onChanged;

  bool CanClaim() const;
  // The day the next claim pays.
  int NextDay() const;
  DayState StateOf(int day) const;
  // Until the next calendar day starts (zero while a claim is open).
  std::chrono::seconds TimeUntilNextClaim() const;
  // False, with a log line, when today's prize was taken.
  bool Claim();

 protected:
  void Awake() override;

 private:
  int ClaimedThisRound() const;
};

}  // namespace rewards
