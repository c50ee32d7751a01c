/*
 * Drives the first ad network from consent through initialisation to loading, showing and paying
 * for ads, with ShowAdsController as the policy that holds the banner layout, the call kind and
 * the times of the last shows. Start gathers consent, consent leads to initialisation, and only a
 * successful initialisation wires the events and lets the full-screen availability checks load
 * anything. Those checks double as loaders: a false answer usually means a load was just
 * requested, and closing an ad runs the check again to fetch the next one. Network callbacks look
 * the controller up afresh instead of holding it, so a late one finds nothing to touch once it is
 * gone.
 */
#include "ads/AdmobAdsController.h"

#include <memory>

#include "ads/MainThreadCall.h"
#include "ads/ShowAdsController.h"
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

adnetwork::SimulatedAdNetwork& Network() { return adnetwork::SimulatedAdNetwork::First(); }

void Log(const std::string& line) { GameDebugExtensions::Log(line, true); }
void LogError(const std::string& line) { GameDebugExtensions::LogError(line, true); }

// The call carries no amount or id, so which reward is due must already be known to the wallet.
// Without a wallet nothing is paid.
void PayPendingReward() {
  if (auto* wallet = Data_Container::Instance()) wallet->RewardedAdWatched();
}

// A completion that pays at most once per show, however often the network repeats it.
std::function<void()> Once(std::function<void()> work) {
  // The flag sits behind a shared pointer because std::function may be copied, and separate copies
  // must still share one count. It is tested inside the main-thread wrapper and set before the
  // work runs, so if the network reports a close twice, the first call pays and the second
  // returns.
  auto done = std::make_shared<bool>(false);
  return OnMainThread<>([done, work = std::move(work)] {
    if (*done) return;
    *done = true;
    work();
  });
}

ShowAdsController* Policy() { return ShowAdsController::Instance(); }

}  // namespace

// The positions are set here because the header only forward-declares BannerPosition, so its
// enumerators are not known there.
AdmobAdsController::AdmobAdsController()
    : adPosition(adnetwork::BannerPosition::TopRight),
      adPosition_2(adnetwork::BannerPosition::TopLeft),
      adPosition_InSingleMode(adnetwork::BannerPosition::TopCenter) {}

bool AdmobAdsController::IsInternetAvailable() { return ShowAdsController::IsInternetAvailable(); }

void AdmobAdsController::Awake() {
  Singleton::Awake();
  _appId = engine::Settings::Get("admobAppId");
  _interstitialID = engine::Settings::Get("admobInterstitialId");
  _rewarded_id = engine::Settings::Get("admobRewardedId");
  _bannerID = engine::Settings::Get("admobBannerId");
  // Both banners share one unit id, and app-open ads reuse the interstitial's.
  _bannerID_2 = _bannerID;
  appOpenAd_id = _interstitialID;
  // Opens this network's consent answer to the rest of the game: ApplovinAdsController polls the
  // same gate before it initialises its own network.
  ConsentGate::SetCanRequestAds([] { return Network().CanRequestAds(); });
}

void AdmobAdsController::Start() {
  // Made here, not at creation: a scene that is waking must not gain new roots.
  adnetwork::AdScreen::Ensure();
  InitializeGoogleMobileAdsConsent();
}

// The form's question is the consent panel's, which holds the game while it asks; the flow
// itself does not freeze it, since a launch that cannot ask goes on and would stay frozen.
void AdmobAdsController::InitializeGoogleMobileAdsConsent() {
  Log("Google Mobile Ads gathering consent.");
  Log("Gathering consent.");
  // Consent may already allow requests, in which case initialisation need not wait for the
  // gathering to finish. The callback below tries again, and the guard in
  // InitializeGoogleMobileAds turns the second attempt into nothing.
  if (Network().CanRequestAds()) InitializeGoogleMobileAds();
  Network().GatherConsent(OnMainThread<std::string>([](std::string error) {
    if (!error.empty())
      LogError("Failed to gather consent with error: " + error);
    else
      Log("Google Mobile Ads consent updated: Obtained");
    // Tested after an error too, because what counts is whether the network may request ads, not
    // whether this gathering succeeded.
    if (Network().CanRequestAds())
      if (auto* self = AdmobAdsController::Instance()) self->InitializeGoogleMobileAds();
  }));
}

void AdmobAdsController::InitializeGoogleMobileAds() {
  // Any value, false included, means a start is under way or done, so a second call must not
  // initialise the network again.
  if (isAdmobInitialized.get().has_value()) return;
  isAdmobInitialized = std::optional<bool>(false);
  Log("Google Mobile Ads Initializing.");
  Network().Initialize(OnMainThread<bool>([](bool ok) {
    if (auto* self = AdmobAdsController::Instance()) self->OnInitialised(ok);
  }));
}

void AdmobAdsController::OnInitialised(bool ok) {
  if (!ok) {
    LogError("Google Mobile Ads initialization failed.");
    // Going back to unset, rather than false, lets a later call get past the guard and try again.
    isAdmobInitialized = std::optional<bool>();
    return;
  }
  Log("Adapter SimulatedFirstNetwork is Ready");
  Log("Google Mobile Ads initialization complete.");
  isAdmobInitialized = std::optional<bool>(true);
  // Listeners are added only on success, so failed attempts followed by a good one do not register
  // them twice. The events are members, so a listener holding this lives no longer than the
  // controller.
  OnInterstitialAdClosedEvent.AddListener([this] { OnInterstitialAdClosed(); });
  OnInterstitialAdLoadedEvent.AddListener([this] { OnInterstitialAdLoaded(); });
  OnRewardedInterstitialAdClosedEvent.AddListener([this] { OnRewardedInterstitialAdClosed(); });
  OnRewardedInterstitialAdLoadedEvent.AddListener([this] { OnRewardedInterstitialAdLoaded(); });
  if (auto* ads = Policy()) ads->InitialAdsCallForAllNetworks();
}

// ---- banners ----

bool AdmobAdsController::DualBanner() const {
  return Policy() && Policy()->bannerCountType == BannerCountType::DualBanner;
}

// The second banner is made first: the first one shows as soon as it is made, and brings the
// second along only if it is already there.
void AdmobAdsController::RequestBannerAd() {
  // Clears both handles first; otherwise RequestBannerAdSafeNullCheck would see the old banner and
  // return without making a new one.
  DestroyBannerAd();
  if (DualBanner()) {
    Network().CreateBanner(2, adPosition_2);
    bannerView_2 = true;
  }
  RequestBannerAdSafeNullCheck();
}

void AdmobAdsController::RequestBannerAdSafeNullCheck() {
  if (bannerView) return;
  // With the default positions, dual mode puts banner 1 top right and banner 2 top left, while
  // single mode puts banner 1 top centre.
  Network().CreateBanner(1, DualBanner() ? adPosition : adPosition_InSingleMode);
  // Must be set before ShowBannerAd, which calls back into this method while the handle is false;
  // the two would otherwise recurse without end.
  bannerView = true;
  ShowBannerAd();
}

void AdmobAdsController::DestroyBannerAd() {
  Network().DestroyBanner(1);
  Network().DestroyBanner(2);
  bannerView = bannerView_2 = false;
  if (auto* ads = Policy()) ads->DestroyBlackBarBannerCanvas();
}

void AdmobAdsController::ShowBannerAd() {
  if (!bannerView) {
    RequestBannerAdSafeNullCheck();
    return;
  }
  Network().ShowBanner(1);
  if (auto* ads = Policy()) ads->ShowBlackBarBannerCanvas();
  if (DualBanner() && bannerView_2) Network().ShowBanner(2);
}

// The handles stay set, so a later ShowBannerAd brings the same banners back instead of creating
// new ones.
void AdmobAdsController::HideBannerAd() {
  Network().HideBanner(1);
  Network().HideBanner(2);
  if (auto* ads = Policy()) ads->HideBlackBarBannerCanvas();
}

// ---- interstitial ----

bool AdmobAdsController::IsInterstitialAdAvailable() {
  // Not a pure query: when the network is ready for requests but has no ad, it asks for one and
  // still answers false, so the caller has to ask again later.
  return IsAvailable(AdFormat::Interstitial, &AdmobAdsController::RequestAndLoadInterstitialAd);
}

void AdmobAdsController::RequestAndLoadInterstitialAd() {
  LoadFullScreen(AdFormat::Interstitial, _interstitialID, &AdmobAdsController::interstitialAd,
                 &AdmobAdsController::OnInterstitialAdLoadedEvent);
}

void AdmobAdsController::ShowInterstitialAd() {
  ShowAdsController* ads = Policy();
  // Readiness is asked of the network, not of interstitialAd, which showing an ad does not clear.
  if (!ads || !Network().IsReady(AdFormat::Interstitial)) return;
  adnetwork::ShowCallbacks callbacks;
  callbacks.hidden = Once([] {
    if (auto* self = AdmobAdsController::Instance()) self->OnInterstitialAdClosedEvent.Invoke();
  });
  // A refused show returns before the time is stamped, so it does not count as an ad shown. The
  // stamp goes to the rewarded or the interstitial time, depending on which kind of call this ad
  // is serving.
  if (!Network().Show(AdFormat::Interstitial, std::move(callbacks))) return;
  (ads->isCurrentCallIsRewardedCall ? ads->lastTimeRewardedAdCalled
                                    : ads->lastTimeInterstitialAdCalled) = engine::Time::time();
}

void AdmobAdsController::DestroyInterstitialAd() {
  Network().Destroy(AdFormat::Interstitial);
  interstitialAd = false;
}

void AdmobAdsController::OnInterstitialAdClosed() {
  // An interstitial can stand in for a rewarded video, and it then pays on closing, since no
  // earned-reward callback is set for it. The call kind is read now, not at show time, so it must
  // not change while the ad is open.
  IsInterstitialAdAvailable();
  if (Policy() && Policy()->isCurrentCallIsRewardedCall) PayPendingReward();
}

// ---- rewarded interstitial ----

bool AdmobAdsController::IsRewardedInterstitialAdAvailable() {
  return IsAvailable(AdFormat::RewardedInterstitial,
                     &AdmobAdsController::RequestAndLoadRewardedInterstitialAd);
}

void AdmobAdsController::RequestAndLoadRewardedInterstitialAd() {
  LoadFullScreen(AdFormat::RewardedInterstitial, _rewarded_id,
                 &AdmobAdsController::rewardedInterstitialAd,
                 &AdmobAdsController::OnRewardedInterstitialAdLoadedEvent);
}

// The two interstitial kinds load alike: only their unit, handle and event differ.
bool AdmobAdsController::IsAvailable(adnetwork::AdFormat format,
                                     void (AdmobAdsController::*load)()) {
  // Unset and false both count as not ready, so nothing is loaded before initialisation completes.
  if (!isAdmobInitialized.get().value_or(false)) return false;
  if (Network().IsReady(format)) return true;
  (this->*load)();
  return false;
}

void AdmobAdsController::LoadFullScreen(adnetwork::AdFormat format, const std::string& unitId,
                                        bool AdmobAdsController::*handle,
                                        engine::Event<> AdmobAdsController::*loaded) {
  // Returning before Destroy keeps whatever ad is already held when there is no connection to
  // replace it.
  if (!IsInternetAvailable()) return;
  Network().Destroy(format);
  this->*handle = false;
  // The member pointers are captured instead of the controller, which lets one callback serve both
  // kinds and set the right handle and event on whichever instance exists when the load ends.
  Network().Load(format, unitId, OnMainThread<std::string>([handle, loaded](std::string error) {
                   if (!error.empty())
                     return LogError("interstitial ad failed to load an ad with error : " + error);
                   Log("Interstitial ad loaded with response : simulated");
                   auto* self = AdmobAdsController::Instance();
                   if (!self) return;
                   self->*handle = true;
                   (self->*loaded).Invoke();
                 }));
}

void AdmobAdsController::ShowRewardedInterstitialAd() {
  ShowAdsController* ads = Policy();
  if (!ads || !Network().IsReady(AdFormat::RewardedInterstitial)) return;
  adnetwork::ShowCallbacks callbacks;
  // Here the reward hangs on the earned callback alone; closing the ad only fetches the next one.
  callbacks.rewarded = Once([] {
    if (auto* self = AdmobAdsController::Instance()) self->OnRewardedInterstitialAdEarnedReward();
  });
  callbacks.hidden = Once([] {
    if (auto* self = AdmobAdsController::Instance())
      self->OnRewardedInterstitialAdClosedEvent.Invoke();
  });
  if (!Network().Show(AdFormat::RewardedInterstitial, std::move(callbacks))) return;
  ads->lastTimeRewardedAdCalled = engine::Time::time();
}

void AdmobAdsController::DestroyRewardedInterstitialAd() {
  Network().Destroy(AdFormat::RewardedInterstitial);
  rewardedInterstitialAd = false;
}

void AdmobAdsController::OnRewardedInterstitialAdClosed() { IsRewardedInterstitialAdAvailable(); }

void AdmobAdsController::OnRewardedInterstitialAdEarnedReward() { PayPendingReward(); }

// ---- app-open ----

void AdmobAdsController::LoadAppOpenAd() {
  if (_appOpenAd) {
    Log("Destroying app open ad.");
    DestroyAd();
  }
  Log("Loading app open ad.");
  Network().Load(AdFormat::AppOpen, appOpenAd_id, OnMainThread<std::string>([](std::string error) {
                   if (!error.empty())
                     return LogError("App open ad failed to load an ad with error : " + error);
                   Log("App open ad loaded with response : simulated");
                   auto* self = AdmobAdsController::Instance();
                   if (!self) return;
                   self->_appOpenAd = true;
                   // The limit is in real time: with the default TIMEOUT of 14400 seconds, an ad
                   // loaded at 100 stays showable until just before 14500.
                   self->_expireTime = engine::Time::realtimeSinceStartup() + self->TIMEOUT;
                   // Only the first ad to load is offered to the policy at once; later ones wait
                   // until they are asked for.
                   if (self->isFirstAppOpenAdShown) return;
                   self->isFirstAppOpenAdShown = true;
                   if (auto* ads = Policy()) ads->ShowAppOpenAd();
                 }));
}

bool AdmobAdsController::IsAppOpenReadyToShow() {
  // An expired ad fails this test with _appOpenAd still true, so the LoadAppOpenAd below destroys
  // it before requesting a fresh one.
  if (_appOpenAd && Network().IsReady(AdFormat::AppOpen) &&
      engine::Time::realtimeSinceStartup() < _expireTime)
    return true;
  LoadAppOpenAd();
  return false;
}

void AdmobAdsController::ShowAppOpenAd() {
  // Expiry is not tested here, only in IsAppOpenReadyToShow, so that check has to come before this
  // call.
  if (!_appOpenAd || !Network().IsReady(AdFormat::AppOpen)) {
    LogError("App open ad is not ready yet.");
    return;
  }
  Log("Showing app open ad.");
  if (auto* ads = Policy()) ads->lastTimeAppOpenAdCalled = engine::Time::time();
  adnetwork::ShowCallbacks callbacks;
  callbacks.displayed = OnMainThread<>([] { Log("App open ad full screen content opened."); });
  callbacks.hidden = Once([] {
    Log("App open ad full screen content closed.");
    if (auto* self = AdmobAdsController::Instance()) self->LoadAppOpenAd();
    if (auto* ads = Policy()) ads->ShowBannerAd();
  });
  // A shown ad is spent. Clearing the handle now means the reload on closing does not go through
  // DestroyAd first.
  _appOpenAd = false;
  Network().Show(AdFormat::AppOpen, std::move(callbacks));
}

void AdmobAdsController::DestroyAd() {
  Network().Destroy(AdFormat::AppOpen);
  _appOpenAd = false;
}

}  // namespace game
