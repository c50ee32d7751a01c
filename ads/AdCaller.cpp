/*
 * Passes ad requests from scene objects to the shared ads controller, and switches the native-ad
 * panel by that controller's flag. A rewarded request stores its id in Data_Container before the
 * ad is asked for, because payment comes later, from an ad callback. With no controller, no ad is
 * asked for.
 */
#include "ads/AdCaller.h"

#include "ads/ShowAdsController.h"
#include "engine/GameObject.h"
#include "persistence/Data_Container.h"

namespace game {

void AdCaller::OnEnable() {
  if (doShowStaticAdOnEnable) ShowStaticAd(false);
  if (doShowRewardedAdOnEnable) ShowRewardedAd();
}

void AdCaller::ShowStaticAd(bool doConsiderAsRewardedAd) {
  // A plain interstitial leaves the stored id as it was, so it cannot replace the id of an earlier
  // rewarded request.
  if (doConsiderAsRewardedAd) Data_Container::currentRewardedAdId = currentRewardedAdId;
  if (auto* ads = ShowAdsController::Instance())
    ads->ShowInterstitialAd(doForceToPlayAdmobAd, doConsiderAsRewardedAd);
}

void AdCaller::ShowRewardedAd() {
  Data_Container::currentRewardedAdId = currentRewardedAdId;
  if (auto* ads = ShowAdsController::Instance()) ads->ShowRewardedAd(doForceToPlayAdmobAd);
}

bool AdCaller::IsInternetAvailable() { return ShowAdsController::IsInternetAvailable(); }

void ShowRewardedAdInstance::ShowRewardedAd() {
  Data_Container::currentRewardedAdId = adNo;
  auto* ads = ShowAdsController::Instance();
  if (ads && ads->showRewardedAdsFlag) ads->ShowRewardedAd(false);
}

void ShouldGamePlayNativeBeShown::OnEnable() {
  auto* ads = ShowAdsController::Instance();
  if (customGamePlayNativePanel)
    customGamePlayNativePanel->SetActive(ads && ads->showCustomNativeAdsFlag);
}

void ShouldGamePlayNativeBeShown::HideIcons() {
  if (customGamePlayNativePanel) customGamePlayNativePanel->SetActive(false);
}

}  // namespace game
