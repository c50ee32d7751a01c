#pragma once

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

  void RewardedAdWatched();

  static void DailyRewardCallBack(int day, int reward);
  static void TimeRewardCallBack(int index);
  // Achievement rewards are paid by the achievements screen; these only accept the calls.
  static void OnAchievementCallBack(int achievementId);
  static void AchievementAddProgress(int id, int countProgress);

 private:
  void Credit(int coins);
  void PayWatchVideoStore() const;
};

}  // namespace game
