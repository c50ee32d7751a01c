#include "ads/ShowAdsController.h"

#include "persistence/Data_Container.h"

namespace game {

bool ShowAdsController::ShowRewardedAd(bool /*doForceAdmobAd*/) {
  if (!showRewardedAdsFlag) return false;
  ++rewardedAdsShown_;
  // Network callbacks arrive off the frame; the hub is paid on the main thread.
  engine::Engine::Current().mainThread().Post([] {
    if (auto* wallet = Data_Container::Instance()) wallet->RewardedAdWatched();
  });
  return true;
}

}  // namespace game
