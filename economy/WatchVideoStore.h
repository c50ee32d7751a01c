#pragma once

#include <vector>

#include "engine/Event.h"
#include "foundation/Singleton.h"
#include "persistence/WatchVideoStoreTarget.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

// Coins for videos: each slot pays watchVideoReward coins once numberOfvideo rewarded videos
// have been watched toward it, then counts again. Counts persist ("GetWatchVideo" + slot).
class WatchVideoStore : public Singleton<WatchVideoStore>, public WatchVideoStoreTarget {
 public:
  std::vector<int> numberOfvideo;
  std::vector<int> watchVideoReward;
  std::vector<engine::Text*> watchedVideosCountText;
  std::vector<engine::Text*> TotalWatchVideoText;
  std::vector<engine::Text*> rewardTextWatchVideo;
  engine::GameObject* storeInnerPanel = nullptr;
  engine::GameObject* erroPanel = nullptr;

  static int GetWatchedVideo(int i);
  static void SetWatchedVideo(int videoNo, int value);
  void UpdateWatchedVideosCountText();
  void UpdateTotalWatchedVideosCountText();
  void WatchVideoBtnClicked(int value);
  // False when no video could be shown (offline, or none to watch yet).
  bool ShowRewardedAd(int rewardedAdId);
  void WatchVideoSuccess(int videoNo) override;
  static bool IsInternetAvailable();
  void OpenWatchVideoStore();
  void BackButtonClick();

 protected:
  void Start() override;
};

// Opens the store from any button of the menu.
class WatchVideoStoreButtonClick : public engine::Component {
 public:
  engine::Button* _button = nullptr;
  void OpenWatchVideoStore();

 protected:
  void Awake() override;
};

}  // namespace game
