#pragma once

#include "engine/Component.h"

namespace game {

// On a panel: asks for an interstitial (and, if set, a rewarded video) each time it opens.
class AdCaller : public engine::Component {
 public:
  bool doForceToPlayAdmobAd = true;
  bool doShowStaticAdOnEnable = true;
  bool doShowRewardedAdOnEnable = false;
  int currentRewardedAdId = 9999;

  void ShowStaticAd(bool doConsiderAsRewardedAd);
  void ShowRewardedAd();
  static bool IsInternetAvailable();

 protected:
  void OnEnable() override;
};

// On a button: asks for a rewarded video paying adNo.
class ShowRewardedAdInstance : public engine::Component {
 public:
  int adNo = 0;
  void ShowRewardedAd();
};

// Shows the gameplay native-ad panel exactly when native ads are switched on.
class ShouldGamePlayNativeBeShown : public engine::Component {
 public:
  engine::GameObject* customGamePlayNativePanel = nullptr;
  void HideIcons();

 protected:
  void OnEnable() override;
};

}  // namespace game
