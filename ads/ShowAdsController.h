#pragma once

#include "foundation/Singleton.h"

namespace game {

// Decides whether an ad may be shown. Until the placement policy and the ad networks are
// built, this stand-in serves rewarded videos only: when showRewardedAdsFlag is on (tests
// and scenarios switch it on), a request "plays" at once and pays out on the next frame
// through the wallet hub, as a network callback would.
class ShowAdsController : public Singleton<ShowAdsController> {
 public:
  bool showInterstitialAdsFlag = false;
  bool showRewardedAdsFlag = false;
  bool showBannerAdsFlag = false;
  bool showCustomNativeAdsFlag = false;

  // True when a video was shown. The caller sets Data_Container::currentRewardedAdId first.
  bool ShowRewardedAd(bool doForceAdmobAd);
  int rewardedAdsShown() const { return rewardedAdsShown_; }

 private:
  int rewardedAdsShown_ = 0;
};

}  // namespace game
