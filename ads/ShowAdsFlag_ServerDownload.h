#pragma once

#include <string>

#include "ads/AdsToShowFlagStruct.h"
#include "foundation/Singleton.h"

namespace game {

// Downloads the remote ad-flag table at launch, applies this game's entry to the placement
// policy, and retries on a growing schedule until an entry has been applied.
class ShowAdsFlag_ServerDownload : public Singleton<ShowAdsFlag_ServerDownload> {
 public:
  std::string serverUrlForLinks;  // the "adFlagsURL" setting unless the scene sets one
  bool dataDownloadedFromServerFlag = false;
  bool isStartCalled = false;
  float updateCounter = 5.0f;
  int attemptCounter = 0;
  AdsToShowFlagStructList adsToShowFlagStructList;

  static bool IsInternetAvailable();
  // Seconds since 1970 in decimal: appended to the address so that no cache answers.
  static std::string getUTCTime();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine ReadJsonDataForAdIds();
  engine::Routine SettingGameAdIdsToDataBaseCoroutine();
};

}  // namespace game
