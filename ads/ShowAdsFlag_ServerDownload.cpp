/*
 * Fetches the ad-flag table and copies the entry for this application into ShowAdsController.
 * Start launches the first download, and Update launches further ones until
 * dataDownloadedFromServerFlag is set. A download runs as a coroutine that waits for the parsed
 * table, stores it in adsToShowFlagStructList and starts a second coroutine, which walks the
 * entries a few per frame. That second coroutine sets the flag once an entry has been applied, so
 * a failed download, a table with no matching entry or a malformed delay leaves it false and the
 * retries go on.
 */
#include "ads/ShowAdsFlag_ServerDownload.h"

#include <algorithm>
#include <chrono>

#include "ads/ShowAdsController.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/web/WebRequest.h"
#include "foundation/DownloadFailure.h"
#include "foundation/GameDebugExtensions.h"

namespace game {

bool ShowAdsFlag_ServerDownload::IsInternetAvailable() {
  return ShowAdsController::IsInternetAvailable();
}

std::string ShowAdsFlag_ServerDownload::getUTCTime() {
  // Whole seconds: two requests within the same second share one address.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

void ShowAdsFlag_ServerDownload::Awake() {
  Singleton::Awake();
  // The time is appended straight to this address, so it must end where digits may follow, for
  // instance after a query parameter's equals sign.
  if (serverUrlForLinks.empty()) serverUrlForLinks = engine::Settings::Get("adFlagsURL");
}

void ShowAdsFlag_ServerDownload::Start() {
  StartCoroutine(ReadJsonDataForAdIds());
  isStartCalled = true;
}

void ShowAdsFlag_ServerDownload::Update() {
  // Returning here while offline also halts the countdown below, so offline time does not shorten
  // the wait.
  if (dataDownloadedFromServerFlag || !isStartCalled || !IsInternetAvailable()) return;
  updateCounter = std::max(0.0f, updateCounter - engine::Time::deltaTime());
  if (updateCounter > 0.0f) return;
  ++attemptCounter;
  StartCoroutine(ReadJsonDataForAdIds());
  // The wait grows by five seconds per retry: updateCounter starts at 5, then attemptCounter 1, 2
  // and 3 give waits of 5, 10 and 15 seconds.
  updateCounter = static_cast<float>(attemptCounter) * 5.0f;
}

engine::Routine ShowAdsFlag_ServerDownload::ReadJsonDataForAdIds() {
  if (!IsInternetAvailable()) co_return;
  // Read on the transfer's thread: a large table never stalls a frame.
  auto request = engine::WebRequest::GetRead<AdsToShowFlagStructList>(
      serverUrlForLinks + getUTCTime(),
      [](std::string_view body,
         std::string& error) -> std::shared_ptr<const AdsToShowFlagStructList> {
        auto table = AdsToShowFlagStructList::Parse(body, &error);
        return table ? std::make_shared<const AdsToShowFlagStructList>(std::move(*table)) : nullptr;
      });
  // A raw pointer: the frame keeps the request alive, and a condition that owns part of it
  // trips up the compiler's coroutine temporaries.
  const engine::WebRequest* pending = request.get();
  co_await engine::Wait::Until([pending] { return pending->isDone(); });
  if (request->result() != engine::WebResult::Success) {
    LogDownloadFailure((request->result() == engine::WebResult::DataProcessingError
                            ? "Ad flag table could not be read: "
                            : "Ad flag table download failed: ") +
                           request->error(),
                       request->result(), this);
    co_return;
  }
  // The parsed table is const, so the member takes a copy, which the next coroutine can clear when
  // it is done.
  adsToShowFlagStructList = *request->content<AdsToShowFlagStructList>();
  StartCoroutine(SettingGameAdIdsToDataBaseCoroutine());
}

engine::Routine ShowAdsFlag_ServerDownload::SettingGameAdIdsToDataBaseCoroutine() {
  auto& entries = adsToShowFlagStructList.AdIds;
  const bool matches = std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
    return entry.BundleId == engine::Application::Identifier();
  });
  if (!matches) GameDebugExtensions::Log("Ad flag table has no entry for this game", this, true);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Yields before entries 0, 6, 12 and so on, which keeps the work to six entries per frame.
    if (i % 6 == 0) co_await engine::Wait::EndOfFrame();
    const AdsToShowFlagStruct entry = entries[i];
    // The loop does not stop at a match: if two entries carry this identifier, the later one's
    // values stand.
    if (entry.BundleId != engine::Application::Identifier()) continue;
    ShowAdsController* ads = ShowAdsController::Instance();
    if (!ads) {
      GameDebugExtensions::LogError("No ad policy to apply the flag table to", this, true);
      co_return;
    }
    ads->showInterstitialAdsFlag = entry.ShowAdsFlag;
    ads->doShowMediatedBanner = entry.DoShowMediatedBanner;
    ads->doShowMediatedAppOpen = entry.DoShowMediatedAppOpen;
    ads->doShowAppOpenAfterAd = entry.DoShowAppOpenAfterAd;
    ads->showCustomNativeAdsFlag = entry.ShowCustomNativeAdsFlag;
    ads->showBannerAdsFlag = entry.ShowBannerAdsFlag;
    ads->showRewardedAdsFlag = entry.ShowRewardedAdsFlag;
    const auto interstitialDelay = ParseDelaySeconds(entry.InterstitialAdDelayTime);
    const auto rewardedDelay = ParseDelaySeconds(entry.RewardedAdDelayTime);
    if (!interstitialDelay || !rewardedDelay) {
      GameDebugExtensions::LogError("Ad flag table: a delay is not a whole number of seconds", this,
                                    true);
      co_return;
    }
    ads->interstitialAdDelayTime = static_cast<float>(*interstitialDelay);
    ads->rewardedAdDelayTime = static_cast<float>(*rewardedDelay);
    // Must follow the assignments above, because it overrides four of the values just taken from
    // the table.
    if (engine::Application::Version() == entry.BundleVersionCode) {
      // The build under store review shows no ads.
      ads->showInterstitialAdsFlag = false;
      ads->showCustomNativeAdsFlag = false;
      ads->showRewardedAdsFlag = false;
      ads->showBannerAdsFlag = false;
    }
    dataDownloadedFromServerFlag = true;
    GameDebugExtensions::Log("Ad flags applied", this, true);
    ads->InitialAdsCallForAllNetworks();
  }
  entries.clear();
}

}  // namespace game
