#pragma once

#include "engine/Event.h"
#include "engine/Object.h"
#include "foundation/Singleton.h"

namespace game {

enum class BannerCountType { SingleBanner = 0, DualBanner = 1 };

// The one place that decides whether an ad may be shown now and which network serves it.
// Its switches start off; the remote ad-flag table sets them.
class ShowAdsController : public Singleton<ShowAdsController> {
 public:
  bool showInterstitialAdsFlag = false;
  bool showRewardedAdsFlag = false;
  bool showBannerAdsFlag = false;
  bool showCustomNativeAdsFlag = false;
  bool doShowMediatedBanner = false;
  bool doShowMediatedAppOpen = false;
  bool doShowAppOpenAfterAd = false;
  float interstitialAdDelayTime = 10.0f;
  float rewardedAdDelayTime = 30.0f;
  float lastTimeInterstitialAdCalled = -30.0f;
  float lastTimeRewardedAdCalled = -30.0f;
  float lastTimeAppOpenAdCalled = -30.0f;
  BannerCountType bannerCountType = BannerCountType::DualBanner;
  bool isCurrentCallIsRewardedCall = false;
  engine::Ref<engine::GameObject> canvasBlackBarInstantiateObject;
  bool isInitialAdsCallForAllNetworksAlreadyCalled = false;
  bool isApplicationPaused = false;
  int bannerLoadCount = 0;

  // Starts the networks' ads once both are initialised and the flag table is applied.
  void InitialAdsCallForAllNetworks();
  void ShowInterstitialAd(bool doForceAdmobAd, bool doConsiderAsRewardedAd);
  // True when a video was shown. The caller sets Data_Container::currentRewardedAdId first.
  bool ShowRewardedAd(bool doForceAdmobAd);

  void LoadBannerAd();
  void ShowBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  // The platform's foreground notification.
  void OnAppStateChanged(bool foreground);
  // The platform's pause notification (leaving for the background and coming back).
  void OnApplicationPause(bool paused) override;

  void ShowBlackBarBannerCanvas();
  void HideBlackBarBannerCanvas();
  void DestroyBlackBarBannerCanvas();

  static bool IsInternetAvailable();

 protected:
  void OnDestroy() override;

 private:
  engine::Routine RetryBannerLoad(float seconds);

  engine::ListenerId appStateListener_ = 0;
};

}  // namespace game
