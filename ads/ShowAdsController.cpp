/*
 * Gates ad requests by remote switches, elapsed time and connectivity, then hands them to one of
 * two networks. InitialAdsCallForAllNetworks opens the flow once both networks and the flag table
 * are ready; after that the Show methods pick a network and, for some formats, fall back to the
 * other. They read the lastTime fields to space the ads out but do not advance them.
 */
#include "ads/ShowAdsController.h"

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameDebugExtensions.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"

namespace game {
namespace {

constexpr float kAppOpenGapSeconds = 5.0f;
constexpr int kBannerRetries = 3;

// No value yet counts as not initialised.
bool FirstReady() { return AdmobAdsController::isAdmobInitialized.get().value_or(false); }

bool MediationReady() {
  auto* mediation = ApplovinAdsController::Instance();
  return mediation && mediation->IsInitialized();
}

// Until the table is applied the switches may still hold their starting values, so nothing should
// be decided from them.
bool FlagTableApplied() {
  auto* flags = ShowAdsFlag_ServerDownload::Instance();
  return flags && flags->dataDownloadedFromServerFlag;
}

float Now() { return engine::Time::time(); }

// Coming back to a video left in the background must not stack an app-open ad on it.
bool FullScreenAdOnScreen() {
  return adnetwork::SimulatedAdNetwork::First().IsShowing() ||
         adnetwork::SimulatedAdNetwork::Mediation().IsShowing();
}

}  // namespace

bool ShowAdsController::IsInternetAvailable() {
  return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// May be called repeatedly: calls before all three parts are ready do nothing, and those after the
// first success stop at the flag, so the listener is added once.
void ShowAdsController::InitialAdsCallForAllNetworks() {
  if (isInitialAdsCallForAllNetworksAlreadyCalled) return;
  if (!FirstReady() || !MediationReady() || !FlagTableApplied()) return;
  appStateListener_ = engine::Application::AppStateChanged().AddListener(
      [this](engine::AppState state) { OnAppStateChanged(state == engine::AppState::Foreground); });
  isInitialAdsCallForAllNetworksAlreadyCalled = true;
  if (showBannerAdsFlag) LoadBannerAd();
  // This switch also holds back the app-open and rewarded loads and the mediation network's
  // InitializeAllAds, so the rewarded load needs both switches on.
  if (!showInterstitialAdsFlag) return;
  LoadAppOpenAd();
  auto* first = AdmobAdsController::Instance();
  if (first) first->IsInterstitialAdAvailable();
  if (first && showRewardedAdsFlag) first->IsRewardedInterstitialAdAvailable();
  if (auto* mediation = ApplovinAdsController::Instance()) mediation->InitializeAllAds();
}

void ShowAdsController::OnDestroy() {
  // The listener captures this, so it must be removed before the object goes. An id of 0 means it
  // was never added.
  if (appStateListener_) engine::Application::AppStateChanged().RemoveListener(appStateListener_);
  Singleton::OnDestroy();
}

void ShowAdsController::ShowInterstitialAd(bool doForceAdmobAd, bool doConsiderAsRewardedAd) {
  if (!showInterstitialAdsFlag) return;
  // Strictly later: with the starting values the limit is -30 + 10 = -20, so a first call at time
  // 0 passes.
  if (!(Now() > lastTimeInterstitialAdCalled + interstitialAdDelayTime)) return;
  isCurrentCallIsRewardedCall = doConsiderAsRewardedAd;
  auto* first = AdmobAdsController::Instance();
  auto* mediation = ApplovinAdsController::Instance();
  // Only a forced call tries the first network, and it falls through to mediation if nothing is
  // ready there. An unforced call has no fallback.
  if (doForceAdmobAd && first && first->IsInterstitialAdAvailable())
    first->ShowInterstitialAd();
  else if (mediation && mediation->IsInterstitialAdAvailable())
    mediation->ShowInterstitialAd();
}

bool ShowAdsController::ShowRewardedAd(bool doForceAdmobAd) {
  if (!IsInternetAvailable() || !showRewardedAdsFlag) return false;
  // With the starting values the limit is -30 + 30 = 0, so a call is refused at time 0 and allowed
  // just after.
  if (!(Now() > lastTimeRewardedAdCalled + rewardedAdDelayTime)) return false;
  // Set before showing, because mediation serves a rewarded call with an interstitial and this
  // flag marks it as rewarded.
  isCurrentCallIsRewardedCall = true;
  auto* first = AdmobAdsController::Instance();
  auto* mediation = ApplovinAdsController::Instance();
  const auto tryMediation = [&] {
    if (!mediation || !mediation->IsInterstitialAdAvailable()) return false;
    mediation->ShowInterstitialAd();
    return true;
  };
  const auto tryFirst = [&] {
    if (!first || !first->IsRewardedInterstitialAdAvailable()) return false;
    first->ShowRewardedInterstitialAd();
    return true;
  };
  // The second network is asked only when the preferred one showed nothing, so one call starts at
  // most one video.
  return doForceAdmobAd ? (tryFirst() || tryMediation()) : (tryMediation() || tryFirst());
}

void ShowAdsController::LoadBannerAd() {
  if (!showBannerAdsFlag) return;
  if (doShowMediatedBanner && MediationReady()) {
    ApplovinAdsController::Instance()->RequestBannerAd();
    return;
  }
  if (!doShowMediatedBanner && FirstReady() && AdmobAdsController::Instance()) {
    AdmobAdsController::Instance()->RequestBannerAd();
    return;
  }
  // The chosen network is not ready. Rather than use the other one, try again after waits of 5, 10
  // and 15 s, then give up; the count is not reset here.
  if (bannerLoadCount >= kBannerRetries) return;
  ++bannerLoadCount;
  StartCoroutine(RetryBannerLoad(static_cast<float>(bannerLoadCount) * 5.0f));
}

engine::Routine ShowAdsController::RetryBannerLoad(float seconds) {
  co_await engine::Wait::Seconds(seconds);
  LoadBannerAd();
}

void ShowAdsController::ShowBannerAd() {
  // Show, hide and destroy pick the network by the same switch as the load, so changing it while a
  // banner is up would send the call to the other network.
  if (doShowMediatedBanner) {
    if (auto* mediation = ApplovinAdsController::Instance()) mediation->ShowBannerAd();
  } else if (auto* first = AdmobAdsController::Instance()) {
    first->ShowBannerAd();
  }
}

void ShowAdsController::HideBannerAd() {
  if (doShowMediatedBanner) {
    if (auto* mediation = ApplovinAdsController::Instance()) mediation->HideBannerAd();
  } else if (auto* first = AdmobAdsController::Instance()) {
    first->HideBannerAd();
  }
}

void ShowAdsController::DestroyBannerAd() {
  if (doShowMediatedBanner) {
    if (auto* mediation = ApplovinAdsController::Instance()) mediation->DestroyBannerAd();
  } else if (auto* first = AdmobAdsController::Instance()) {
    first->DestroyBannerAd();
  }
}

void ShowAdsController::LoadAppOpenAd() {
  if (auto* first = AdmobAdsController::Instance()) first->LoadAppOpenAd();
  if (auto* mediation = ApplovinAdsController::Instance()) mediation->LoadAppOpenAd();
}

void ShowAdsController::ShowAppOpenAd() {
  if (!IsInternetAvailable() || !showInterstitialAdsFlag || FullScreenAdOnScreen()) return;
  // A gap of exactly 5 s is enough; the starting value gives -30 + 5 = -25, which lets the first
  // call through.
  if (Now() < lastTimeAppOpenAdCalled + kAppOpenGapSeconds) return;
  auto* first = AdmobAdsController::Instance();
  auto* mediation = ApplovinAdsController::Instance();
  const auto tryFirst = [&] {
    if (!first || !first->IsAppOpenReadyToShow()) return false;
    first->ShowAppOpenAd();
    return true;
  };
  const auto tryMediation = [&] {
    if (!mediation || !mediation->IsAppOpenReadyToShow()) return false;
    mediation->ShowAdIfReady();
    return true;
  };
  // The results are dropped: the || serves only to stop after the first network that shows an ad.
  if (doShowMediatedAppOpen)
    tryMediation() || tryFirst();
  else
    tryFirst() || tryMediation();
}

void ShowAdsController::OnAppStateChanged(bool foreground) {
  if (foreground) ShowAppOpenAd();
}

void ShowAdsController::OnApplicationPause(bool paused) {
  GameDebugExtensions::Log(std::string("IsAplicationPaused : ") + (paused ? "True" : "False"));
  auto* mediation = ApplovinAdsController::Instance();
  // Acts only on the change from paused to running, so isApplicationPaused must keep the previous
  // state until this test is done. Only mediation is tried, with the same 5 s gap as
  // ShowAppOpenAd.
  if (isApplicationPaused && !paused && doShowAppOpenAfterAd && showInterstitialAdsFlag &&
      IsInternetAvailable() && Now() >= lastTimeAppOpenAdCalled + kAppOpenGapSeconds && mediation &&
      !FullScreenAdOnScreen() && mediation->IsAppOpenReadyToShow())
    mediation->ShowAdIfReady();
  isApplicationPaused = paused;
}

void ShowAdsController::ShowBlackBarBannerCanvas() {
  // Built on first use and then reused across scenes.
  if (!canvasBlackBarInstantiateObject) {
    auto& strip = engine::GameObject::Create("canvasBlackBar");
    engine::DontDestroyOnLoad(strip);
    strip.AddComponent<engine::Canvas>().sortingOrder = 900;
    auto& bar = engine::GameObject::Create("blackBar", &strip);
    auto& rect = bar.AddComponent<engine::RectTransform>();
    // Anchors are shares of the parent and a zero sizeDelta adds nothing to them: full width, and
    // 1 - 0.92 = 8 % of the height.
    rect.anchorMin = {0.0f, 0.92f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    // A backdrop for the banner: it takes no taps of its own.
    auto& backdrop = bar.AddComponent<engine::Image>();
    backdrop.color = engine::Color::Black();
    backdrop.raycastTarget = false;
    canvasBlackBarInstantiateObject = engine::Ref<engine::GameObject>(&strip);
  }
  canvasBlackBarInstantiateObject->SetActive(true);
}

void ShowAdsController::HideBlackBarBannerCanvas() {
  if (canvasBlackBarInstantiateObject) canvasBlackBarInstantiateObject->SetActive(false);
}

void ShowAdsController::DestroyBlackBarBannerCanvas() {
  if (canvasBlackBarInstantiateObject) engine::Destroy(canvasBlackBarInstantiateObject.get());
  // Cleared at once, so the next ShowBlackBarBannerCanvas builds a new strip rather than waking
  // the destroyed one.
  canvasBlackBarInstantiateObject = engine::Ref<engine::GameObject>();
}

}  // namespace game
