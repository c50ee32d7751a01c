/*
 * Turns the downloaded ad-flag table into typed entries, and delay texts into numbers. Parse
 * checks the size, then the shape, then reads each entry, using exceptions internally and turning
 * them into an empty result with a message. One bad entry rejects the whole table, so callers
 * never get part of one.
 */
#include "ads/AdsToShowFlagStruct.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

namespace game {
namespace {

using Json = nlohmann::json;

// An absent member leaves the field at its default. A wrong type, such as 1 for a bool, makes get
// throw the type_error that Parse catches.
void Read(const Json& entry, const char* member, bool& field) {
  if (auto it = entry.find(member); it != entry.end()) field = it->get<bool>();
}

void Read(const Json& entry, const char* member, std::string& field) {
  if (auto it = entry.find(member); it != entry.end()) field = it->get<std::string>();
}

AdsToShowFlagStruct ReadEntry(const Json& entry) {
  // Needed because find on a non-object simply finds nothing, so an entry such as 5 would pass as
  // one full of defaults.
  if (!entry.is_object()) throw std::invalid_argument("an entry of \"AdIds\" is not an object");
  AdsToShowFlagStruct flags;
  Read(entry, "BundleId", flags.BundleId);
  Read(entry, "ShowAdsFlag", flags.ShowAdsFlag);
  Read(entry, "DoShowMediatedBanner", flags.DoShowMediatedBanner);
  Read(entry, "DoShowMediatedAppOpen", flags.DoShowMediatedAppOpen);
  Read(entry, "DoShowAppOpenAfterAd", flags.DoShowAppOpenAfterAd);
  Read(entry, "ShowCustomNativeAdsFlag", flags.ShowCustomNativeAdsFlag);
  Read(entry, "ShowBannerAdsFlag", flags.ShowBannerAdsFlag);
  Read(entry, "ShowRewardedAdsFlag", flags.ShowRewardedAdsFlag);
  Read(entry, "BundleVersionCode", flags.BundleVersionCode);
  Read(entry, "InterstitialAdDelayTime", flags.InterstitialAdDelayTime);
  Read(entry, "RewardedAdDelayTime", flags.RewardedAdDelayTime);
  return flags;
}

}  // namespace

std::optional<AdsToShowFlagStructList> AdsToShowFlagStructList::Parse(std::string_view body,
                                                                      std::string* error) {
  // Checked before parsing, so an oversized body costs no parsing memory.
  if (body.size() > kMaxBytes) {
    if (error) *error = "the table is larger than " + std::to_string(kMaxBytes) + " bytes";
    return std::nullopt;
  }
  try {
    const Json table = Json::parse(body);
    if (!table.is_object()) throw std::invalid_argument("the table is not a JSON object");
    AdsToShowFlagStructList list;
    // A table without "AdIds" is valid and gives an empty list.
    if (auto ids = table.find("AdIds"); ids != table.end()) {
      if (!ids->is_array()) throw std::invalid_argument("\"AdIds\" is not an array");
      if (ids->size() > kMaxEntries)
        throw std::invalid_argument("the table has more than " + std::to_string(kMaxEntries) +
                                    " entries");
      for (const Json& entry : *ids) list.AdIds.push_back(ReadEntry(entry));
    }
    return list;
  } catch (const Json::parse_error&) {
    if (error) *error = "not valid JSON";
  } catch (const Json::out_of_range&) {  // a number too large for any type
    if (error) *error = "not valid JSON";
  } catch (const Json::type_error&) {
    if (error) *error = "a member has the wrong type";
  } catch (const std::invalid_argument& e) {
    // Only these messages are written in this code and can be passed on; the library's own may
    // quote the input, so the other handlers use fixed texts.
    if (error) *error = e.what();
  }
  return std::nullopt;
}

std::optional<int> ParseDelaySeconds(std::string_view text) {
  // from_chars accepts a minus but no plus, so the plus is removed first.
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "+15" gives 15, while "10s" stops before the end, " 10" starts with a space and 99999999999
  // overflows int, so those three give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace game
