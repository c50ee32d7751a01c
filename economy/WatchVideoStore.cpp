/*
 * Counts rewarded videos for each slot and pays coins when a slot reaches its target. A tap goes
 * through WatchVideoBtnClicked to ShowRewardedAd, which notes the slot and asks for an ad;
 * WatchVideoSuccess takes a slot number and records the view. The slot number indexes the vectors
 * and also selects the stored count, so reordering the vectors would attach old counts to other
 * rewards.
 */
#include "economy/WatchVideoStore.h"

#include <string>

#include "ads/ShowAdsController.h"
#include "engine/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"

namespace game {
namespace {

template <class T>
T* At(const std::vector<T*>& list, std::size_t i) {
  return i < list.size() ? list[i] : nullptr;
}

}  // namespace

int WatchVideoStore::GetWatchedVideo(int i) { return keys::getWatchVideo.Get(i); }

void WatchVideoStore::SetWatchedVideo(int videoNo, int value) {
  keys::getWatchVideo.Set(videoNo, value);
}

void WatchVideoStore::Start() {
  UpdateWatchedVideosCountText();
  UpdateTotalWatchedVideosCountText();
  // TrN chooses the singular or plural form by the amount, and Fill puts the formatted number in
  // place of {1}: 500 reads "500 Coins" in English.
  for (std::size_t i = 0; i < watchVideoReward.size(); ++i)
    if (engine::Text* text = At(rewardTextWatchVideo, i))
      text->text = engine::Fill(engine::TrN("{1} Coin", "{1} Coins", watchVideoReward[i]),
                                {engine::FormatNumber(watchVideoReward[i])});
  // Gives the wallet a reference to this store, through which it can be reached as a
  // WatchVideoStoreTarget.
  if (auto* wallet = Data_Container::Instance())
    wallet->watchVideoStore = engine::Ref<engine::Component>(this);
}

void WatchVideoStore::UpdateWatchedVideosCountText() {
  for (std::size_t i = 0; i < watchedVideosCountText.size(); ++i)
    if (engine::Text* text = watchedVideosCountText[i])
      text->text = engine::FormatNumber(GetWatchedVideo(static_cast<int>(i)));
}

void WatchVideoStore::UpdateTotalWatchedVideosCountText() {
  for (std::size_t i = 0; i < numberOfvideo.size(); ++i)
    if (engine::Text* text = At(TotalWatchVideoText, i))
      text->text = engine::FormatNumber(numberOfvideo[i]);
}

// A tap that shows no video says why.
void WatchVideoStore::WatchVideoBtnClicked(int value) {
  // Kept for the message below, which has to tell being offline from having no video.
  const bool online = IsInternetAvailable();
  if (online && ShowRewardedAd(value)) return;
  if (!erroPanel) return;
  // The text is set before the panel is switched on, so an older message does not show first.
  if (auto* text = erroPanel->GetComponentInChildren<engine::Text>(true))
    text->text = online ? engine::Tr("NO VIDEO TO WATCH RIGHT NOW: TRY AGAIN IN A MINUTE")
                        : engine::Tr("NO INTERNET CONNECTION");
  erroPanel->SetActive(true);
}

bool WatchVideoStore::ShowRewardedAd(int rewardedAdId) {
  if (!IsInternetAvailable()) return false;
  // Noted before the ad is requested, so the slot is already in place whenever the ad reports
  // back.
  Data_Container::currentRewardedAdId = rewardedAdId;
  auto* ads = ShowAdsController::Instance();
  return ads && ads->ShowRewardedAd(false);
}

void WatchVideoStore::WatchVideoSuccess(int videoNo) {
  const auto slot = static_cast<std::size_t>(videoNo);
  // The sign is tested on videoNo, as the cast turns -1 into a huge slot. Both vectors must cover
  // the slot because both are read below.
  if (videoNo < 0 || slot >= numberOfvideo.size() || slot >= watchVideoReward.size()) {
    GameDebugExtensions::LogWarning("No watch-video slot " + std::to_string(videoNo), this, true);
    return;
  }
  // The count and the coins it pays land together.
  Data_Container::AllOrNothing("a watch-video reward", [&] {
    SetWatchedVideo(videoNo, GetWatchedVideo(videoNo) + 1);
    // With a target of 3 and a stored count of 2, this video makes it 3, pays the reward and
    // starts again from 0.
    if (GetWatchedVideo(videoNo) >= numberOfvideo[slot]) {
      if (auto* wallet = Data_Container::Instance())
        wallet->SetCoins(wallet->Coins() + watchVideoReward[slot]);
      SetWatchedVideo(videoNo, 0);
    }
  });
  // Reads the stored count again instead of computing it, so the label shows what was really kept.
  if (engine::Text* text = At(watchedVideosCountText, slot))
    text->text = engine::FormatNumber(GetWatchedVideo(videoNo));
}

bool WatchVideoStore::IsInternetAvailable() { return ShowAdsController::IsInternetAvailable(); }

void WatchVideoStore::OpenWatchVideoStore() {
  if (storeInnerPanel) storeInnerPanel->SetActive(true);
}

void WatchVideoStore::BackButtonClick() {
  if (storeInnerPanel) storeInnerPanel->SetActive(false);
}

void WatchVideoStoreButtonClick::Awake() {
  // A button set beforehand wins; otherwise one on the same object is used.
  if (!_button) _button = gameObject().GetComponent<engine::Button>();
  if (_button) _button->onClick.AddListener([this] { OpenWatchVideoStore(); });
}

void WatchVideoStoreButtonClick::OpenWatchVideoStore() {
  // Looked up at each click, so the store may come into being after this button.
  if (auto* store = WatchVideoStore::Instance()) store->OpenWatchVideoStore();
}

}  // namespace game
