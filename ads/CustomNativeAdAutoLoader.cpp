/*
 * Drives the small widget. Enabling it picks the list, copies the feed's data and, if the ads
 * policy allows native ads and there is a connection, shows the frame and starts the inherited
 * rotation; disabling it stops the coroutines and hides the parts.
 */
#include "ads/CustomNativeAdAutoLoader.h"

#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/ShowAdsController.h"
#include "engine/GameObject.h"

namespace game {
namespace {

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void CustomNativeAdAutoLoader::OnEnable() {
  // The list number comes first, since RecheckForData finds the feed through it.
  AdoptListNumber();
  RecheckForData();
  auto* ads = ShowAdsController::Instance();
  if (ads && ads->showCustomNativeAdsFlag) showIcons();
}

void CustomNativeAdAutoLoader::OnDisable() {
  StopAllCoroutines();
  HideIcons();
}

void CustomNativeAdAutoLoader::showIcons() {
  if (!ShowAdsController::IsInternetAvailable()) return;
  Show(IconObject, true);
  Show(crossButton, true);
  Show(label, true);
  ChangeGame(1);
}

void CustomNativeAdAutoLoader::HideIcons() {
  Show(IconObject, false);
  Show(crossButton, false);
  Show(label, false);
}

void CustomNativeAdAutoLoader::CheckForAllImagesToDownload() {
  // Read before the copy: when it is true, the copy below is made from a feed with its first four
  // pictures in. While it is false the check repeats a second later.
  const bool all = AllImagesToDownloaded();
  RecheckForData();
  showIcons();
  if (!all) StartCoroutine(CheckAgainAfterASecond());
}

engine::Routine CustomNativeAdAutoLoader::CheckAgainAfterASecond() {
  co_await engine::Wait::Seconds(1.0);
  CheckForAllImagesToDownload();
}

void CustomNativeAdAutoLoader::CustomNativeIconClicked() {
  if (auto* registry = CustomCrossPromotionalReferenceContainer::Instance())
    registry->ShowCustomNativePanel(customPrmotionalListNo);
}

}  // namespace game
