#pragma once

#include <functional>
#include <string_view>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Static.h"
#include "foundation/Singleton.h"

namespace game {

// The wallet ("Coins") and the switchboard that turns a finished rewarded video into the
// reward its screen promised. Holds no coin count of its own.
class Data_Container : public Singleton<Data_Container> {
 public:
  engine::Event<> onCoinsUpdate;
  // The reward the next finished video pays; screens set it before asking for a video, and
  // it keeps its value afterwards.
  static inline engine::Static<int> currentRewardedAdId{0};
  // The watch-video store (a WatchVideoStoreTarget) registers itself here when it starts.
  engine::Ref<engine::Component> watchVideoStore;

  int Coins() const;
  // Raises onCoinsUpdate after every write, changed or not.
  void SetCoins(int value);
  // Credits (or, negative, charges) through the instance. Saturates instead of wrapping.
  static void CoinsAddition(int coins);
  // Runs a change that moves coins together with other saved values as one save step: all
  // of it reaches the save, or none of it. When the save refuses a part, the step is dropped
  // with a log line naming `what`, the coin counters are told the coins as they are again,
  // and the answer is false.
  static bool AllOrNothing(std::string_view what, const std::function<void()>& change);

  void RewardedAdWatched();

  static void DailyRewardCallBack(int day, int reward);
  static void TimeRewardCallBack(int index);
  // Achievement rewards are paid by the achievements screen; these only accept the calls.
  static void OnAchievementCallBack(int achievementId);
  static void AchievementAddProgress(int id, int countProgress);

 protected:
  // A save step dropped anywhere (a claim, say) may have moved coins the counters showed.
  void Update() override;

 private:
  void Credit(int coins);
  void PayWatchVideoStore() const;

  int dropsSeen_ = 0;
};

}  // namespace game
