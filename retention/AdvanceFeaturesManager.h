#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace rewards {
class DailyRewards;
class TimedRewards;
}  // namespace rewards

namespace game {

// The retention facade that lives across scenes: claims of the calendar, the timed shelf and
// the achievements reach the game through it. The newest one wins, so each menu start brings
// a fresh one.
class AdvanceFeaturesManager : public Singleton<AdvanceFeaturesManager> {
 public:
  enum class NotificationType {
    TimeReward = 0,
    DailyReward = 1,
    ApplicationClosed = 2,
    Simple = 3,
    Custom = 4
  };

  engine::Ref<rewards::DailyRewards> dailyRewards;
  engine::Ref<rewards::TimedRewards> timedRewards;

  void OnClaimDailyReward(int day);
  // Credits the coins the shelf shows for that reward.
  void OnClaimTimeReward(int index);
  // Pays an unlocked achievement's reward once.
  void OnClaimAchievement(int achievementId);
  void AddProgress(int id, std::uint8_t countProgress);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
