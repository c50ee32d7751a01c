/*
 * Checks how the ad switches follow a JSON table fetched at launch. A test serves a table,
 * launches the game and steps frames, then compares the switches on ads and the applied flag on
 * flags with what it expects. The table and fault suites fetch over HTTP and wait for an outcome,
 * while the schedule tests count the requests recorded by a fake back end. A request that applies
 * no entry is followed by another after a countdown, and an applied entry ends the attempts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"

namespace {

using engine::Application;
using engine::NetworkReachability;

// Cases fill this by position, so a new member in the middle would shift the values in the lists
// below. The applied flag is separate because a table can change some switches and still not count
// as applied.
struct Switches {
  bool interstitial, rewarded, banner, native, mediatedBanner, mediatedAppOpen, appOpenAfterAd;
  float interstitialDelay, rewardedDelay;
  bool applied;
};

struct TableCase {
  const char* name;
  std::string body;
  Switches expected;
};

// Takes bare JSON members without braces. The comma is added only when there are some, so an empty
// string leaves an entry with just its BundleId.
std::string Ours(const std::string& members) {
  return R"({"AdIds": [{"BundleId": "com.studio.carcombat")" +
         (members.empty() ? "" : ", " + members) + "}]}";
}

// count entries, this game's last (interstitials on).
std::string ManyEntries(int count) {
  std::string table = R"({"AdIds": [)";
  // Starting at 1 leaves room for the last entry: a count of 256 gives 255 empty objects and this
  // game's.
  for (int i = 1; i < count; ++i) table += "{}, ";
  return table + R"({"BundleId": "com.studio.carcombat", "ShowAdsFlag": true}]})";
}

// The state when no entry is applied. It differs from an entry with absent members, which turns
// rewarded ads and banners on.
const Switches kUntouched{false, false, false, false, false, false, false, 10, 30, false};

class AdFlagTableTest : public AdsTest, public testing::WithParamInterface<TableCase> {};

TEST_P(AdFlagTableTest, AppliesOnlyThisGamesEntry) {
  ServeOverHttp(GetParam().body);
  Launch();
  // A rejected table leaves the flag false, so the log line is the other way to know that an
  // answer has been handled.
  ASSERT_TRUE(FramesUntil([&] {
    return flags->dataDownloadedFromServerFlag || engine::Log::CapturedContains("Ad flag table");
  }));
  Frames(3);
  const Switches& e = GetParam().expected;
  EXPECT_EQ(ads->showInterstitialAdsFlag, e.interstitial);
  EXPECT_EQ(ads->showRewardedAdsFlag, e.rewarded);
  EXPECT_EQ(ads->showBannerAdsFlag, e.banner);
  EXPECT_EQ(ads->showCustomNativeAdsFlag, e.native);
  EXPECT_EQ(ads->doShowMediatedBanner, e.mediatedBanner);
  EXPECT_EQ(ads->doShowMediatedAppOpen, e.mediatedAppOpen);
  EXPECT_EQ(ads->doShowAppOpenAfterAd, e.appOpenAfterAd);
  EXPECT_FLOAT_EQ(ads->interstitialAdDelayTime, e.interstitialDelay);
  EXPECT_FLOAT_EQ(ads->rewardedAdDelayTime, e.rewardedDelay);
  EXPECT_EQ(flags->dataDownloadedFromServerFlag, e.applied);
}

const char* kAllOn =
    R"("ShowAdsFlag": true, "ShowRewardedAdsFlag": true, "ShowBannerAdsFlag": true,
       "ShowCustomNativeAdsFlag": true, "DoShowMediatedBanner": true,
       "DoShowMediatedAppOpen": true, "DoShowAppOpenAfterAd": true)";

// BadDelayStopsAtTheEntry ends half applied: the switches are written before the delay text is
// read, so they keep the entry's values while the delays stay at 10 and 30 and the applied flag
// stays false. In ReviewBuildShowsNoAds the entry's version equals the running one, which turns
// the four show switches off but keeps the mediation ones. TooLarge pads with blanks, which JSON
// permits, so only the size bound can reject it.
INSTANTIATE_TEST_SUITE_P(
    Tables, AdFlagTableTest,
    testing::Values(
        TableCase{"MatchingEntry",
                  Ours(std::string(kAllOn) +
                       R"(, "InterstitialAdDelayTime": "25", "RewardedAdDelayTime": "45")"),
                  {true, true, true, true, true, true, true, 25, 45, true}},
        TableCase{"OnlyAnotherGame",
                  R"({"AdIds": [{"BundleId": "com.other", "ShowAdsFlag": true}]})", kUntouched},
        TableCase{"BundleIdIsCaseSensitive",
                  R"({"AdIds": [{"BundleId": "com.studio.CarCombat", "ShowAdsFlag": true}]})",
                  kUntouched},
        TableCase{"AbsentMembersTakeTheirDefaults",
                  Ours(""),
                  {false, true, true, false, false, false, false, 10, 30, true}},
        TableCase{"ReviewBuildShowsNoAds",
                  Ours(std::string(kAllOn) + R"(, "BundleVersionCode": ")" CARCOMBAT_VERSION "\""),
                  {false, false, false, false, true, true, true, 10, 30, true}},
        TableCase{"BadDelayStopsAtTheEntry",
                  Ours(R"("ShowAdsFlag": true, "InterstitialAdDelayTime": "ten")"),
                  {true, true, true, false, false, false, false, 10, 30, false}},
        TableCase{"LastMatchWins",
                  R"({"AdIds": [{"BundleId": "com.studio.carcombat", "ShowAdsFlag": true},
                                {"BundleId": "com.studio.carcombat", "ShowAdsFlag": false,
                                 "RewardedAdDelayTime": "5"}]})",
                  {false, true, true, false, false, false, false, 10, 5, true}},
        TableCase{"NotJson", "<html>502 Bad Gateway</html>", kUntouched},
        TableCase{"NumberTooLargeForAnyType", R"({"AdIds": 1e999})", kUntouched},
        TableCase{"WrongMemberType", Ours(R"("ShowAdsFlag": "yes")"), kUntouched},
        TableCase{"NotThisLayout", R"([1, 2, 3])", kUntouched},
        // Past the bounds the table is not read at all, this game's entry included.
        TableCase{"TooManyEntries", ManyEntries(257), kUntouched},
        TableCase{"EntriesUpToTheBound",
                  ManyEntries(256),
                  {true, true, true, false, false, false, false, 10, 30, true}},
        TableCase{"TooLarge", Ours(R"("ShowAdsFlag": true)") + std::string(256 * 1024, ' '),
                  kUntouched}),
    [](const testing::TestParamInfo<TableCase>& param) { return std::string(param.param.name); });

class AdFlagFaultTest : public AdsTest, public testing::WithParamInterface<const char*> {};

// The answer is an error status or a table cut off half way: logged, nothing applied, and
// the retries go on.
TEST_P(AdFlagFaultTest, IsLoggedAndRetried) {
  const std::string fault = GetParam();
  engine::ContentServer::Options options;
  std::string error;
  ASSERT_TRUE(engine::ContentServer::AddFault(
      options, fault, fault == "error" ? "ad-flags.json=503" : "ad-flags.json", &error));
  // The table is about 70 characters and the blanks bring it to about 270, so a cut half way still
  // leaves complete JSON. The loss has to be noticed from the length, not from a parse error.
  ServeOverHttp(Ours(R"("ShowAdsFlag": true)") + std::string(200, ' '), options);
  Launch();
  ASSERT_TRUE(FramesUntil([] { return engine::Log::CapturedContains("Ad flag table"); }));
  EXPECT_FALSE(flags->dataDownloadedFromServerFlag);
  EXPECT_FALSE(ads->showInterstitialAdsFlag);
  // Clearing the log makes the next match come from a second attempt, and the shortened countdown
  // brings that attempt on at once.
  engine::Log::ClearCaptured();
  flags->updateCounter = 0.01f;
  ASSERT_TRUE(FramesUntil([] { return engine::Log::CapturedContains("Ad flag table"); }));
  EXPECT_GE(flags->attemptCounter, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, AdFlagFaultTest, testing::Values("error", "truncate"),
                         [](const testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

// Requests at the first frame, then after 5, 5, 10 and 15 s of reachable time.
TEST_F(AdsTest, RetriesOnAGrowingScheduleUntilAnEntryApplies) {
  ServeTable(R"({"AdIds": []})");
  Launch();
  // Takes a point in engine time, not a duration, so the calls must go forward in time.
  const auto requestsAt = [&](double seconds) {
    Seconds(seconds - engine->time().time);
    return web->requested().size();
  };
  EXPECT_EQ(requestsAt(0.1), 1u);
  EXPECT_EQ(requestsAt(4.9), 1u);
  EXPECT_EQ(requestsAt(5.1), 2u);
  EXPECT_EQ(requestsAt(9.9), 2u);
  EXPECT_EQ(requestsAt(10.1), 3u);
  EXPECT_EQ(requestsAt(20.1), 4u);
  EXPECT_EQ(requestsAt(34.9), 4u);
  EXPECT_EQ(requestsAt(35.1), 5u);
  for (const auto& url : web->requested()) {
    ASSERT_TRUE(url.starts_with(kTableUrl));
    const std::string stamp = url.substr(std::string(kTableUrl).size());
    EXPECT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << url;
  }

  // The gap has grown to 20 s by now, so the request after the one at 35 s falls at 55 s, inside
  // this wait.
  ServeTable(Ours(""));
  Seconds(20.5);
  EXPECT_TRUE(flags->dataDownloadedFromServerFlag);
  const auto applied = web->requested().size();
  Seconds(60);
  EXPECT_EQ(web->requested().size(), applied) << "no attempts once applied";
}

TEST_F(AdsTest, WithoutReachabilityNothingIsRequestedAndTheCountdownWaits) {
  ServeTable(Ours(R"("ShowAdsFlag": true)"));
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Launch();
  Seconds(30);
  EXPECT_TRUE(web->requested().empty());
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  // The 30 s offline used up none of the countdown: a full 5 s still has to pass.
  Seconds(4.9);
  EXPECT_TRUE(web->requested().empty());
  Seconds(0.2);
  EXPECT_EQ(web->requested().size(), 1u);
  Frames(3);
  EXPECT_TRUE(ads->showInterstitialAdsFlag);
}

// No server answers (the fake back end cannot connect): one info line for the host in a minute
// of retries, no warnings or errors.
TEST_F(AdsTest, AnOfflineStartSaysSoOnce) {
  Launch();
  Seconds(60);
  // Several requests must have failed, or finding a single message would prove nothing.
  EXPECT_GE(web->requested().size(), 4u);
  int said = 0;
  for (const auto& line : engine::Log::Captured()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.message;
    if (line.message.find("No connection to content.test") != std::string::npos) ++said;
  }
  EXPECT_EQ(said, 1);
}

TEST_F(AdsTest, TheCountdownStandsStillWhileTheGameIsFrozen) {
  ServeTable(R"({"AdIds": []})");
  Launch();
  Frames(5);  // the consent flow has given the game back
  // Set only after the consent flow is done, since that flow brings the scale back to 1 when it
  // ends.
  engine::Time::SetTimeScale(0.0f);
  Seconds(30);
  EXPECT_EQ(web->requested().size(), 1u);
}

}  // namespace
