/*
 * Drives the consent screen against simulated ad networks and a fake web backend, and checks what
 * the player's answer lets through. SetUp must install the backend, the URLs and the network
 * timings before a test loads ConsentScene, because the launch flow runs from there. The tests
 * then step frames until the ads controller reports its first calls, and read the networks, the ad
 * labels, the recorded web calls and the local events file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "ads/ShowAdsController.h"
#include "analytics/GameAnalyticsController.h"
#include "engine/Settings.h"
#include "engine/web/WebRequest.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"
#include "packages/analytics/GameAnalytics.h"
#include "persistence/PersistentKeys.h"
#include "support/MenuFixture.h"
#include "support/TestNames.h"

namespace {

using adnetwork::SimulatedAdNetwork;

// Served as a prefix, so a request still matches with anything appended after "t=".
constexpr const char* kTableUrl = "http://content.test/ad-flags.json?t=";
constexpr const char* kUploadUrl = "http://upload.test/analytics/events";
// Every flag is on, so the table can't be the reason for an ad that stays away.
const std::string kAllOn = R"({"AdIds": [{"BundleId": "com.studio.carcombat",
    "ShowAdsFlag": true, "ShowRewardedAdsFlag": true, "ShowBannerAdsFlag": true}]})";

std::vector<SimulatedAdNetwork*> Networks() {
  return {&SimulatedAdNetwork::First(), &SimulatedAdNetwork::Mediation()};
}

// A first launch through the consent screen: the flag table and the upload service answer at
// once, and so do the networks, so that only the player's answer can hold the ads back.
class ConsentAnswerTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("carcombat-consent-" +
            TestName(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    engine::WebRequest::SetBackend(web);
    web->ServePrefix(kTableUrl, {engine::WebResult::Success, 200, kAllOn, {}});
    web->Serve(kUploadUrl, {engine::WebResult::Success, 200, R"({"accepted": 1})", {}});
    engine::Settings::Set("adFlagsURL", kTableUrl);
    engine::Settings::Set("analyticsUploadURL", kUploadUrl);
    // Short enough for a batch to fall due well inside the 5 second waits below.
    engine::Settings::Set("analyticsUploadBatchSeconds", "1");
    analytics::GameAnalytics::SetEventsFile(dir_ / "analytics.jsonl");
    for (SimulatedAdNetwork* network : Networks()) {
      // Zero delays leave nothing but the answer to wait for, so a network that stays idle was
      // held back rather than slow.
      network->behaviour.initSeconds = 0.0;
      network->behaviour.loadSeconds = 0.0;
      network->behaviour.showSeconds = 60.0;  // the first app-open ad stays up to be read
    }
  }
  void TearDown() override {
    engine::WebRequest::SetBackend(nullptr);
    MenuTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  // False until the controller exists. Being static and without arguments, it can be passed
  // straight to StepUntil as the condition.
  static bool AdsStarted() {
    auto* ads = game::ShowAdsController::Instance();
    return ads && ads->isInitialAdsCallForAllNetworksAlreadyCalled;
  }
  // Looks for the upload address among the recorded calls, since the fetch of the flag table is
  // recorded by the same backend.
  bool Uploaded() const {
    for (const auto& call : web->calls())
      if (call.url == kUploadUrl) return true;
    return false;
  }

  // Built with the fixture, so it already exists when SetUp hands it to WebRequest, and it stays
  // readable after the backend is unset.
  std::shared_ptr<engine::FakeWebBackend> web = std::make_shared<engine::FakeWebBackend>();
  std::filesystem::path dir_;
};

TEST_F(ConsentAnswerTest, NoAdIsRequestedWhileTheQuestionWaits) {
  engine::SceneManager::LoadScene("ConsentScene");
  // The condition is never true, so this runs the full 5 seconds and gives a premature request
  // time to show itself.
  StepUntil([] { return false; }, 5.0);
  ASSERT_TRUE(Shown("consentPanel"));
  for (SimulatedAdNetwork* network : Networks()) {
    EXPECT_EQ(network->loadsRequested(), 0) << network->name();
    EXPECT_FALSE(network->IsInitialized()) << network->name();
    EXPECT_FALSE(network->IsShowing()) << network->name();
    EXPECT_FALSE(network->IsBannerShown(1)) << network->name();
  }
  EXPECT_FALSE(SimulatedAdNetwork::First().CanRequestAds()) << "the form answered by itself";
  EXPECT_FALSE(AdsStarted());

  // The same setup starts the ads once the answer is yes, which proves that the zeros above came
  // from the waiting question and not from networks that could never load.
  ASSERT_TRUE(Press("yesButton"));
  ASSERT_TRUE(StepUntil(AdsStarted, 5.0));
  EXPECT_GT(SimulatedAdNetwork::First().loadsRequested(), 0);
  EXPECT_TRUE(SimulatedAdNetwork::First().IsBannerShown(1));
}

struct Answer {
  const char* button;
  bool yes;
};

// Found by GoogleTest through the argument's type, so a failure names the button instead of
// dumping the bytes of the struct.
void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.button; }

class ConsentAnswerCountsTest : public ConsentAnswerTest,
                                public ::testing::WithParamInterface<Answer> {};

// "No" still shows ads, non-personalised and saying so, and keeps analytics on the device.
TEST_P(ConsentAnswerCountsTest, TheNetworksTheirCardsAndAnalyticsFollowIt) {
  const bool yes = GetParam().yes;
  engine::SceneManager::LoadScene("ConsentScene");
  Frames(2);
  ASSERT_TRUE(Press(GetParam().button));
  ASSERT_TRUE(StepUntil(AdsStarted, 5.0));
  for (SimulatedAdNetwork* network : Networks())
    EXPECT_EQ(network->PersonalisedAds(), yes) << network->name();

  // Both labels are read below, so both ads have to be up at the same time; the 60 second show
  // time keeps the full-screen one there.
  ASSERT_TRUE(StepUntil([] { return Shown("fullScreenAd") && Shown("banner_first_1"); }, 5.0));
  const std::string unpersonalised = "(non-personalised)";
  // For yes the note must be absent: find gives npos, the left side is false, and so is !yes. For
  // no both sides are true.
  EXPECT_EQ(TextOf("adLabel").find(unpersonalised) != std::string::npos, !yes) << TextOf("adLabel");
  EXPECT_EQ(TextOf("AdScreen/banner_first_1/bannerLabel").find(unpersonalised) != std::string::npos,
            !yes)
      << TextOf("AdScreen/banner_first_1/bannerLabel");

  auto* analytics = game::GameAnalyticsController::Instance();
  ASSERT_NE(analytics, nullptr);
  analytics->LevelStartEvent(0, 0, 3);
  // The result is left unchecked on purpose: after a no the wait is meant to run out, and the next
  // line judges both cases.
  StepUntil([this] { return Uploaded(); }, 5.0);
  EXPECT_EQ(Uploaded(), yes);
  std::vector<std::string> lines;
  // Asks for up to 10 lines although one is expected, so that a stray second event would show in
  // the count.
  ASSERT_TRUE(
      analytics::GameAnalytics::Tail(analytics::GameAnalytics::EventsFile(), 10, lines, nullptr));
  ASSERT_EQ(lines.size(), 1u) << "kept on the device either way";
  EXPECT_NE(lines[0].find("LevelNo3"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentAnswerCountsTest,
                         ::testing::Values(Answer{"yesButton", true}, Answer{"noButton", false}),
                         [](const auto& test) { return TestName(test.param.button); });

// A later launch hands the stored answer on before any ad is asked for.
TEST_F(ConsentAnswerTest, AStoredNoHoldsOnTheNextLaunch) {
  // Both keys are needed: the first says that an answer exists, the second that it was no (0).
  // They are set before the scene loads, and no button is pressed afterwards.
  game::keys::isConsentSetted.Set(true);
  game::keys::consentValue.Set(0);
  engine::SceneManager::LoadScene("ConsentScene");
  ASSERT_TRUE(StepUntil(AdsStarted, 5.0));
  for (SimulatedAdNetwork* network : Networks())
    EXPECT_FALSE(network->PersonalisedAds()) << network->name();
  EXPECT_FALSE(analytics::GameAnalytics::IsEventSubmissionEnabled());
}

}  // namespace
