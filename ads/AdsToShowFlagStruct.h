#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One entry of the remote ad-flag table; absent members keep these defaults.
struct AdsToShowFlagStruct {
  std::string BundleId;
  bool ShowAdsFlag = false;
  bool DoShowMediatedBanner = false;
  bool DoShowMediatedAppOpen = false;
  bool DoShowAppOpenAfterAd = false;
  bool ShowCustomNativeAdsFlag = false;
  bool ShowBannerAdsFlag = true;
  bool ShowRewardedAdsFlag = true;
  std::string BundleVersionCode;
  std::string InterstitialAdDelayTime = "10";
  std::string RewardedAdDelayTime = "30";
};

struct AdsToShowFlagStructList {
  // The table holds one entry per game of the studio: anything far larger is not the table,
  // and reading it would cost hundreds of megabytes.
  static constexpr std::size_t kMaxBytes = 256 * 1024;
  static constexpr std::size_t kMaxEntries = 256;

  std::vector<AdsToShowFlagStruct> AdIds;

  // The table as downloaded: {"AdIds": [entry, ...]}. Members not listed above are ignored; a
  // body that is not JSON, a listed member of the wrong type, or a table past the bounds above
  // gives nothing, with *error saying why (never quoting the body).
  static std::optional<AdsToShowFlagStructList> Parse(std::string_view body, std::string* error);
};

// A delay member as whole seconds: optional sign and decimal digits, nothing else.
std::optional<int> ParseDelaySeconds(std::string_view text);

}  // namespace game
