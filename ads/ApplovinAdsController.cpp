/*
 * Runs the mediation network: it waits for consent, initialises, then loads and shows app-open
 * ads, interstitials and banners. Interstitials form a loop in which closing one, or failing to
 * show it, checks availability again, and that check loads the next. isInterstitialInProgress
 * keeps the loop to one load at a time, so each way a load can end has to clear it.
 * ShowAdsController supplies the banner layout and the call kind, and receives the times of shows.
 */
#include "ads/ApplovinAdsController.h"

#include <algorithm>
#include <cmath>

#include "ads/MainThreadCall.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "foundation/ConsentGate.h"
#include "foundation/GameDebugExtensions.h"
#include "packages/adnetwork/AdScreen.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"
#include "persistence/Data_Container.h"

namespace game {
namespace {

using adnetwork::AdFormat;
constexpr int kInterstitialRetries = 4;

adnetwork::SimulatedAdNetwork& Network() { return adnetwork::SimulatedAdNetwork::Mediation(); }
void Log(const std::string& line) { GameDebugExtensions::Log(line, true); }
ShowAdsController* Policy() { return ShowAdsController::Instance(); }

// Looks the controller up when the callback runs instead of capturing it, and skips the work if it
// is gone by then.
template <class Work>
void WithSelf(Work work) {
  if (auto* self = ApplovinAdsController::Instance()) work(*self);
}

}  // namespace

bool ApplovinAdsController::IsInternetAvailable() {
  return ShowAdsController::IsInternetAvailable();
}

void ApplovinAdsController::Awake() {
  Singleton::Awake();
  sdkKey = engine::Settings::Get("secondNetworkAppKey");
  InterstitialAdUnitId = engine::Settings::Get("secondNetworkInterstitialId");
  AppOpenAdUnitId = InterstitialAdUnitId;
  BannerAdUnitId_1 = BannerAdUnitId_2 = engine::Settings::Get("secondNetworkBannerId");
}

void ApplovinAdsController::Start() {
  // Made here, not at creation: a scene that is waking must not gain new roots.
  adnetwork::AdScreen::Ensure();
  StartCoroutine(WaitUntilConsentIsTaken());
}

// Polls once a frame for as long as consent is withheld; the network is not initialised before the
// gate opens. The gate's answer is the one AdmobAdsController registers in its Awake.
engine::Routine ApplovinAdsController::WaitUntilConsentIsTaken() {
  while (!ConsentGate::CanRequestAds()) co_await engine::Wait::EndOfFrame();
  Network().Initialize(OnMainThread<bool>([](bool ok) {
    if (ok)
      WithSelf([](ApplovinAdsController& self) { self.InitialAdsCallForApplovin(); });
    else
      GameDebugExtensions::LogError("Mediation network failed to initialise", true);
  }));
}

bool ApplovinAdsController::IsInitialized() const { return Network().IsInitialized(); }

void ApplovinAdsController::InitialAdsCallForApplovin() {
  // The first network's controller makes the same call when it is ready, so the policy can receive
  // it once from each.
  if (auto* ads = Policy()) ads->InitialAdsCallForAllNetworks();
}

void ApplovinAdsController::InitializeAllAds() {
  auto* flags = ShowAdsFlag_ServerDownload::Instance();
  // Repeated calls are expected: each early return leaves the flag false, so a call made before
  // the network or the downloaded flags are ready can be followed by one that succeeds. After
  // that, further calls do nothing.
  if (isLocallyInitializedFlag || !IsInitialized() || !flags ||
      !flags->dataDownloadedFromServerFlag)
    return;
  if (Policy() && Policy()->showInterstitialAdsFlag) InitializeInterstitialAds();
  isLocallyInitializedFlag = true;
}

void ApplovinAdsController::InitializeInterstitialAds() {
  // Set before LoadInterstitial, which comes back here while it is false; the two would otherwise
  // call each other without end.
  interstitialInitializedLocally = true;
  if (!isInterstitialInProgress) LoadInterstitial();
}

// ---- app-open ----

bool ApplovinAdsController::IsAppOpenReadyToShow() {
  if (Network().IsReady(AdFormat::AppOpen)) return true;
  LoadAppOpenAd();
  return false;
}

void ApplovinAdsController::LoadAppOpenAd() {
  Network().Load(
      AdFormat::AppOpen, AppOpenAdUnitId, OnMainThread<std::string>([](std::string error) {
        if (!error.empty()) return;
        WithSelf([](ApplovinAdsController& self) {
          // The first-show flag is set only when the policy wants mediated app-open ads, so while
          // they are off, a later load can still trigger that first show.
          if (self.isFirstAppOpenAdShown || !Policy() || !Policy()->doShowMediatedAppOpen) return;
          self.isFirstAppOpenAdShown = true;
          Policy()->ShowAppOpenAd();
        });
      }));
}

void ApplovinAdsController::ShowAdIfReady() {
  if (!Network().IsReady(AdFormat::AppOpen)) {
    LoadAppOpenAd();
    return;
  }
  if (auto* ads = Policy()) ads->lastTimeAppOpenAdCalled = engine::Time::time();
  adnetwork::ShowCallbacks callbacks;
  callbacks.hidden = OnMainThread<>([] { WithSelf([](auto& self) { self.LoadAppOpenAd(); }); });
  Network().Show(AdFormat::AppOpen, std::move(callbacks));
}

// ---- interstitial ----

bool ApplovinAdsController::IsInterstitialAdAvailable() {
  if (!IsInternetAvailable() || !IsInitialized()) return false;
  if (Network().IsReady(AdFormat::Interstitial)) return true;
  // The answer is false even though a load may just have started; the caller has to ask again. The
  // flag stops frequent checks from starting a second load over a pending one.
  if (!isInterstitialInProgress) LoadInterstitial();
  return false;
}

void ApplovinAdsController::LoadInterstitial() {
  // Reached when an availability check comes before InitializeAllAds, or when that ran with
  // interstitials off. The detour sets the flag and calls back here to do the load.
  if (!interstitialInitializedLocally) {
    InitializeInterstitialAds();
    return;
  }
  isInterstitialInProgress = true;
  Network().Load(AdFormat::Interstitial, InterstitialAdUnitId,
                 OnMainThread<std::string>([](std::string error) {
                   WithSelf([&error](ApplovinAdsController& self) {
                     if (!error.empty()) return self.RetryAdLoadingOnFailed();
                     Log("Interstitial loaded");
                     // A success resets the count, so the next run of failures gets its full set
                     // of timed retries again.
                     self.interstitialRetryAttempt = 0;
                     self.isInterstitialInProgress = false;
                   });
                 }));
}

void ApplovinAdsController::ShowInterstitialAd() {
  ShowAdsController* ads = Policy();
  if (!ads || !Network().IsReady(AdFormat::Interstitial)) return;
  adnetwork::ShowCallbacks callbacks;
  // The game stands still while a mediation ad covers it.
  callbacks.displayed = OnMainThread<>([] { engine::Time::SetTimeScale(0.0f); });
  // Shared between copies of the callback, so a revenue report that repeats for one show pays
  // once. The flag belongs to this show; the next one gets its own.
  auto paid = std::make_shared<bool>(false);
  // The reward hangs on the revenue report, not on the ad closing.
  callbacks.revenuePaid = OnMainThread<>([paid] {
    if (*paid) return;
    *paid = true;
    WithSelf([](ApplovinAdsController& self) { self.CheckForReward(); });
  });
  auto hidden = std::make_shared<bool>(false);
  callbacks.hidden = OnMainThread<>([hidden] {
    if (*hidden) return;
    *hidden = true;
    // Undoes the zero set when the ad appeared; without it the game would stay frozen after the
    // ad.
    engine::Time::SetTimeScale(1.0f);
    WithSelf([](ApplovinAdsController& self) { self.LoadNewAdOnFinish(); });
  });
  // On a refused show, the time stamp below is skipped and the loop goes straight back to checking
  // for an ad.
  if (!Network().Show(AdFormat::Interstitial, std::move(callbacks))) {
    RetryAdLoadingOnFailedToShow();
    return;
  }
  (ads->isCurrentCallIsRewardedCall ? ads->lastTimeRewardedAdCalled
                                    : ads->lastTimeInterstitialAdCalled) = engine::Time::time();
}

void ApplovinAdsController::RetryAdLoadingOnFailed() {
  ++interstitialRetryAttempt;
  // Cleared even past the last retry, so that a later availability check loads again.
  isInterstitialInProgress = false;
  // The count is not reset here. Once the retries are used up, a load started by a later check
  // gets no timed retry if it fails, until one succeeds.
  if (interstitialRetryAttempt > kInterstitialRetries) return;
  // The wait doubles with each failure: 2, 4, 8 and 16 seconds after the first to fourth. The
  // fifth has already returned above.
  const float seconds = std::pow(2.0f, static_cast<float>(std::min(6, interstitialRetryAttempt)));
  StartCoroutine(CheckAgainAfter(seconds));
}

engine::Routine ApplovinAdsController::CheckAgainAfter(float seconds) {
  co_await engine::Wait::Seconds(seconds);
  // Goes through the availability check rather than loading directly, so nothing happens if an ad
  // arrived or another load began during the wait.
  IsInterstitialAdAvailable();
}

void ApplovinAdsController::RetryAdLoadingOnFailedToShow() {
  isInterstitialInProgress = false;
  IsInterstitialAdAvailable();
}

void ApplovinAdsController::LoadNewAdOnFinish() {
  Log("Interstitial dismissed");
  // Cleared before the check, which would otherwise take a load to be pending and not start one.
  isInterstitialInProgress = false;
  IsInterstitialAdAvailable();
}

void ApplovinAdsController::CheckForReward() {
  // The call kind is read when revenue is reported, so it must still be the one the ad was shown
  // for. Plain interstitials stop here and pay nothing.
  if (!Policy() || !Policy()->isCurrentCallIsRewardedCall) return;
  if (auto* wallet = Data_Container::Instance()) wallet->RewardedAdWatched();
}

// ---- banners ----

bool ApplovinAdsController::DualBanner() const {
  return Policy() && Policy()->bannerCountType == BannerCountType::DualBanner;
}

void ApplovinAdsController::RequestBannerAd() {
  if (!IsInternetAvailable()) return;
  const int banners = DualBanner() ? 2 : 1;
  for (int banner = 1; banner <= banners; ++banner) {
    // In dual mode banner 1 goes top left and banner 2 top right; a single banner goes top centre.
    Network().CreateBanner(banner, !DualBanner() ? adnetwork::BannerPosition::TopCenter
                                   : banner == 1 ? adnetwork::BannerPosition::TopLeft
                                                 : adnetwork::BannerPosition::TopRight);
    // Each callback copies its banner number, because the loop will have moved on by the time the
    // load ends. A banner is shown as soon as its own load succeeds, without waiting for the
    // other.
    Network().Load(AdFormat::Banner, banner == 1 ? BannerAdUnitId_1 : BannerAdUnitId_2,
                   OnMainThread<std::string>([banner](std::string error) {
                     if (!error.empty()) {
                       GameDebugExtensions::LogError(
                           "Banner ad failed to load with error code: " + error, true);
                       return;
                     }
                     WithSelf([banner](auto& self) { self.ShowBannerAdIndividual(banner); });
                     Log("Banner ad loaded");
                   }));
  }
}

void ApplovinAdsController::ShowBannerAdIndividual(int banner) { Network().ShowBanner(banner); }

void ApplovinAdsController::ShowBannerAd() {
  Network().ShowBanner(1);
  if (DualBanner()) Network().ShowBanner(2);
}

void ApplovinAdsController::HideBannerAd() {
  Network().HideBanner(1);
  if (DualBanner()) Network().HideBanner(2);
}

void ApplovinAdsController::DestroyBannerAd() {
  Network().DestroyBanner(1);
  if (DualBanner()) Network().DestroyBanner(2);
}

void ApplovinAdsController::ShowMediationDebugger() {
  Log("Mediation debugger: network " + std::string(IsInitialized() ? "ready" : "not ready") +
      ", interstitial " + (Network().IsReady(AdFormat::Interstitial) ? "loaded" : "not loaded"));
}

}  // namespace game
