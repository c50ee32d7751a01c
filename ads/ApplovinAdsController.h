#pragma once

#include <string>

#include "foundation/Singleton.h"

namespace game {

// The mediation network: banners, interstitials (which also serve rewarded requests, paying
// when their revenue is reported) and app-open ads. Starts once consent allows ad requests.
class ApplovinAdsController : public Singleton<ApplovinAdsController> {
 public:
  // Keys and ids come from the settings; they are never logged.
  std::string sdkKey, AppOpenAdUnitId, BannerAdUnitId_1, BannerAdUnitId_2, InterstitialAdUnitId;
  bool isInterstitialInProgress = false;
  bool isLocallyInitializedFlag = false;
  bool isFirstAppOpenAdShown = false;
  int interstitialRetryAttempt = 0;
  bool interstitialInitializedLocally = false;

  bool IsInitialized() const;
  void InitialAdsCallForApplovin();
  void InitializeAllAds();
  void InitializeInterstitialAds();

  bool IsAppOpenReadyToShow();
  void LoadAppOpenAd();
  void ShowAdIfReady();

  bool IsInterstitialAdAvailable();
  void LoadInterstitial();
  void ShowInterstitialAd();
  void RetryAdLoadingOnFailed();
  void RetryAdLoadingOnFailedToShow();
  void LoadNewAdOnFinish();
  void CheckForReward();

  void RequestBannerAd();
  void HideBannerAd();
  void DestroyBannerAd();
  void ShowBannerAdIndividual(int banner);
  void ShowBannerAd();
  static bool IsInternetAvailable();
  // The network's debugging screen (a log line here: the simulated network has none).
  void ShowMediationDebugger();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine WaitUntilConsentIsTaken();
  engine::Routine CheckAgainAfter(float seconds);
  bool DualBanner() const;
};

}  // namespace game
