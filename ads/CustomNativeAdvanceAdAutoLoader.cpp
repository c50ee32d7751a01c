/*
 * Fills the large panel with pictures, names and descriptions from its list's feed. Enabling it
 * copies what has arrived so far, then a check runs about once a second, copying and showing
 * again, until the feed's first four pictures are in or the panel is disabled.
 */
#include "ads/CustomNativeAdvanceAdAutoLoader.h"

#include "ads/ShowAdsController.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Stops at the shorter list and passes over null slots; slots beyond the feed's texts keep what
// they showed.
void CopyTexts(const std::vector<std::string>& from, const std::vector<engine::Text*>& into) {
  for (std::size_t i = 0; i < from.size() && i < into.size(); ++i)
    if (into[i]) into[i]->text = from[i];
}

}  // namespace

void CustomNativeAdvanceAdAutoLoader::OnEnable() {
  AdoptListNumber();
  RecheckForData();
  showIcons();
  StartCoroutine(CheckAfterASecond());
}

void CustomNativeAdvanceAdAutoLoader::OnDisable() {
  StopAllCoroutines();
  HideIcons();
}

void CustomNativeAdvanceAdAutoLoader::RecheckForData() {
  PromotionIcons::RecheckForData();
  if (JsonParsing* feed = Feed()) {
    CopyTexts(feed->gameNames, GameNamesArray);
    CopyTexts(feed->gameDescriptions, GameDescriptionArray);
  }
}

void CustomNativeAdvanceAdAutoLoader::showIcons() {
  if (!ShowAdsController::IsInternetAvailable()) return;
  if (IconObject) IconObject->SetActive(true);
  // A slot stays hidden until its picture arrives, and a later check brings it up.
  for (engine::Image* image : GameImageArray)
    if (image) image->gameObject().SetActive(image->picture != nullptr);
}

void CustomNativeAdvanceAdAutoLoader::HideIcons() {
  if (IconObject) IconObject->SetActive(false);
}

void CustomNativeAdvanceAdAutoLoader::CheckForAllImagesToDownload() {
  const bool all = AllImagesToDownloaded();
  RecheckForData();
  showIcons();
  if (!all) StartCoroutine(CheckAfterASecond());
}

engine::Routine CustomNativeAdvanceAdAutoLoader::CheckAfterASecond() {
  co_await engine::Wait::Seconds(1.0);
  CheckForAllImagesToDownload();
}

}  // namespace game
