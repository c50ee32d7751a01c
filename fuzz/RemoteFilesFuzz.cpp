// The files the game downloads: the ad-flag table, the house promotion file and the two
// more-games files. The first byte picks the reader, the rest is the body.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/AdsToShowFlagStruct.h"
#include "ads/ChartboostManager.h"
#include "crosspromo/JsonParsing.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  engine::Log::SetConsole(false);
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string error;
  switch (data[0] % 5) {
    case 0:
      if (auto table = game::AdsToShowFlagStructList::Parse(body, &error))
        for (const auto& entry : table->AdIds) {
          game::ParseDelaySeconds(entry.InterstitialAdDelayTime);
          game::ParseDelaySeconds(entry.RewardedAdDelayTime);
        }
      break;
    case 1:
      game::ChartBoostCredentials::Parse(body, &error);
      break;
    case 2:
      game::Credentials::Parse(body, &error);
      break;
    case 3:
      game::NamesAndDescription::Parse(body, &error);
      break;
    default:
      game::ParseDelaySeconds(body);
  }
  return 0;
}
