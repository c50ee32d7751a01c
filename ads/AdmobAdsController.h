#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Static.h"
#include "foundation/Singleton.h"

namespace adnetwork {
enum class AdFormat;
enum class BannerPosition;
}  // namespace adnetwork

namespace game {

enum class BannerSize {
  Banner = 0,
  SmartBanner = 1,
  MediumRectangle = 2,
  IABBanner = 3,
  Leaderboard = 4
};

// The first ad network: banners, interstitials, rewarded interstitials and app-open ads,
// behind its consent form. Its callbacks come from the network's thread and are handed to
// the main thread before they touch the game.
class AdmobAdsController : public Singleton<AdmobAdsController> {
 public:
  // Unset: not started; false: initialising; true: ready.
  static inline engine::Static<std::optional<bool>> isAdmobInitialized{};
  static inline engine::Static<std::vector<std::string>> TestDeviceIds{};

  // Ids come from the settings; they are never logged.
  std::string _appId, appOpenAd_id, _bannerID, _bannerID_2, _interstitialID, _rewarded_id;
  BannerSize adSize_InSingleMode = BannerSize::SmartBanner;
  adnetwork::BannerPosition adPosition, adPosition_2, adPosition_InSingleMode;
  bool bannerView = false, bannerView_2 = false;
  bool interstitialAd = false, rewardedInterstitialAd = false, _appOpenAd = false;
  engine::Event<> OnInterstitialAdClosedEvent, OnInterstitialAdLoadedEvent;
  engine::Event<> OnRewardedInterstitialAdClosedEvent, OnRewardedInterstitialAdLoadedEvent;
  double TIMEOUT = 4 * 3600.0;  // seconds a loaded app-open ad stays showable
  double _expireTime = 0.0;     // engine real time
  bool isFirstAppOpenAdShown = false;

  AdmobAdsController();
  static bool IsInternetAvailable();
  void InitializeGoogleMobileAdsConsent();
  void InitializeGoogleMobileAds();

  void RequestBannerAd();
  void RequestBannerAdSafeNullCheck();
  void DestroyBannerAd();
  void ShowBannerAd();
  void HideBannerAd();

  bool IsInterstitialAdAvailable();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void OnInterstitialAdClosed();
  void OnInterstitialAdLoaded() {}

  bool IsRewardedInterstitialAdAvailable();
  void RequestAndLoadRewardedInterstitialAd();
  void ShowRewardedInterstitialAd();
  void DestroyRewardedInterstitialAd();
  void OnRewardedInterstitialAdClosed();
  void OnRewardedInterstitialAdLoaded() {}
  void OnRewardedInterstitialAdEarnedReward();

  void LoadAppOpenAd();
  bool IsAppOpenReadyToShow();
  void ShowAppOpenAd();
  void DestroyAd();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnInitialised(bool ok);
  bool DualBanner() const;
  bool IsAvailable(adnetwork::AdFormat format, void (AdmobAdsController::*load)());
  void LoadFullScreen(adnetwork::AdFormat format, const std::string& unitId,
                      bool AdmobAdsController::*handle,
                      engine::Event<> AdmobAdsController::*loaded);
};

}  // namespace game
