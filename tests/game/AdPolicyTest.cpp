/*
 * Checks which ad shows, when it may show and what it pays, using two simulated ad networks. A
 * test serves a flag table, launches, asks ads for an ad and steps time until it closes; the
 * networks count loads and shows, and the wallet holds what the callbacks paid. The reward is
 * picked through the static currentRewardedAdId before the ad is requested. Minimum gaps apply
 * between ads, so tests either let the time pass or set the last call time far back.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdsFixture.h"
#include "ads/AdCaller.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "packages/adnetwork/AdScreen.h"
#include "persistence/HealthRecoveryTarget.h"
#include "support/TestNames.h"

namespace {

using adnetwork::AdFormat;

// The mediation switches and the delays are left out, so mediated banners and app-open ads stay
// off and the gaps are 10 s for interstitials and 30 s for rewarded ads.
const std::string kAllOn = R"({"AdIds": [{"BundleId": "com.studio.carcombat",
    "ShowAdsFlag": true, "ShowRewardedAdsFlag": true, "ShowBannerAdsFlag": true,
    "ShowCustomNativeAdsFlag": true}]})";

constexpr int kCoinCredit = 12;  // a reward the wallet pays as 1000 coins

class AdPolicyTest : public AdsTest {
 protected:
  // The first app-open ad of the run shows as soon as it loads; let it close.
  void Ready() {
    LaunchReady(kAllOn);
    WatchToTheEnd();
  }
  // Rewarded requests served by the mediation network count here too, because it answers them with
  // an ordinary interstitial. The first network's rewarded interstitials are a separate format and
  // do not.
  static int Interstitials() {
    return FirstNetwork().shows(AdFormat::Interstitial) +
           MediationNetwork().shows(AdFormat::Interstitial);
  }
  // Runs until the ad on screen has closed by itself and its callbacks have landed.
  void WatchToTheEnd() { Frames(3); }
};

TEST_F(AdPolicyTest, TheNetworksStartOnceConsentInitialisationAndTheTableAreIn) {
  ServeTable(kAllOn);
  Launch();
  Frames(10);
  EXPECT_TRUE(ads->isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_TRUE(FirstNetwork().IsReady(AdFormat::Interstitial));
  EXPECT_TRUE(FirstNetwork().IsReady(AdFormat::RewardedInterstitial));
  EXPECT_TRUE(MediationNetwork().IsReady(AdFormat::Interstitial));
  EXPECT_TRUE(FirstNetwork().IsBannerShown(1));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the consent flow gave the game back";
}

TEST_F(AdPolicyTest, WithoutTheTableNoAdIsLoadedAndRewardedRequestsFail) {
  ServeTable(R"({"AdIds": []})");
  Launch();
  Frames(10);
  EXPECT_FALSE(ads->isInitialAdsCallForAllNetworksAlreadyCalled);
  EXPECT_EQ(FirstNetwork().loadsRequested() + MediationNetwork().loadsRequested(), 0);
  EXPECT_FALSE(ads->ShowRewardedAd(false));
}

TEST_F(AdPolicyTest, TheFirstAppOpenAdShowsAsSoonAsItLoadsAndNoSecondWithinFiveSeconds) {
  LaunchReady(kAllOn);
  EXPECT_EQ(FirstNetwork().shows(AdFormat::AppOpen), 1);
  WatchToTheEnd();
  Frames(3);  // the next one has loaded
  // The next ad is loaded by now, so only the 5 s gap can hold this call back.
  ads->ShowAppOpenAd();
  EXPECT_EQ(FirstNetwork().shows(AdFormat::AppOpen), 1);
  Seconds(5.1);
  ads->ShowAppOpenAd();
  EXPECT_EQ(FirstNetwork().shows(AdFormat::AppOpen), 2);
}

TEST_F(AdPolicyTest, InterstitialsKeepTheirMinimumGap) {
  Ready();
  ads->ShowInterstitialAd(true, false);
  EXPECT_EQ(Interstitials(), 1);
  WatchToTheEnd();
  Seconds(5);
  ads->ShowInterstitialAd(true, false);
  EXPECT_EQ(Interstitials(), 1) << "5 s after the last one, with a 10 s gap";
  // 5 + 5.5 s is past the 10 s gap counted from the shown ad. The refused call must not restart
  // the gap, or this one would come after only 5.5 s and be refused too.
  Seconds(5.5);
  ads->ShowInterstitialAd(true, false);
  EXPECT_EQ(Interstitials(), 2);
}

TEST_F(AdPolicyTest, RewardedVideosKeepTheirMinimumGap) {
  Ready();
  EXPECT_TRUE(ads->ShowRewardedAd(false));
  WatchToTheEnd();
  // Still inside the 30 s gap for rewarded ads, though past the 10 s one for interstitials.
  Seconds(20);
  EXPECT_FALSE(ads->ShowRewardedAd(false));
  EXPECT_EQ(Interstitials() + FirstNetwork().shows(AdFormat::RewardedInterstitial), 1);
}

TEST_F(AdPolicyTest, RewardedRequestsPreferTheMediationNetworkUnlessForced) {
  Ready();
  EXPECT_TRUE(ads->ShowRewardedAd(false));
  EXPECT_EQ(MediationNetwork().shows(AdFormat::Interstitial), 1);
  WatchToTheEnd();
  // Puts the last rewarded ad far in the past, so the gap is over and only the choice of network
  // is tested.
  ads->lastTimeRewardedAdCalled = -100.0f;
  EXPECT_TRUE(ads->ShowRewardedAd(true));
  EXPECT_EQ(FirstNetwork().shows(AdFormat::RewardedInterstitial), 1);
  WatchToTheEnd();
  // Nothing ready on the mediation network: the first network serves an unforced request.
  MediationNetwork().behaviour.fillRate = 0.0;
  // With the fill rate at 0 no reload can replace the destroyed ad.
  MediationNetwork().Destroy(AdFormat::Interstitial);
  ads->lastTimeRewardedAdCalled = -100.0f;
  Frames(3);
  EXPECT_TRUE(ads->ShowRewardedAd(false));
  EXPECT_EQ(FirstNetwork().shows(AdFormat::RewardedInterstitial), 2);
}

TEST_F(AdPolicyTest, AnUnforcedAdCallerNeverAsksTheFirstNetwork) {
  Ready();
  MediationNetwork().Destroy(AdFormat::Interstitial);
  MediationNetwork().behaviour.fillRate = 0.0;
  // Shows that the first network could serve the ad, so the count of 0 below comes from the
  // caller's choice.
  ASSERT_TRUE(FirstNetwork().IsReady(AdFormat::Interstitial));
  auto& panel = engine::GameObject::Create("panel");
  // The component is added while the panel is inactive, so the field is already false when
  // SetActive(true) makes the caller act.
  panel.SetActive(false);
  panel.AddComponent<game::AdCaller>().doForceToPlayAdmobAd = false;
  panel.SetActive(true);
  EXPECT_EQ(Interstitials(), 0);
}

TEST_F(AdPolicyTest, AMediatedBannerWaitsForItsNetworkThreeTimesThenGivesUp) {
  MediationNetwork().behaviour.initSeconds = 1000.0;  // not initialised during the test
  Launch();
  ads->showBannerAdsFlag = true;
  ads->doShowMediatedBanner = true;
  ads->LoadBannerAd();
  EXPECT_EQ(ads->bannerLoadCount, 1);
  // The tries come at 0, 5 and 15 s: the wait goes from 5 s to 10 s, and after the third the count
  // stays put for another 75 s.
  Seconds(5.1);
  EXPECT_EQ(ads->bannerLoadCount, 2);
  Seconds(10);
  EXPECT_EQ(ads->bannerLoadCount, 3);
  Seconds(15);
  EXPECT_EQ(ads->bannerLoadCount, 3);
  Seconds(60);
  EXPECT_EQ(ads->bannerLoadCount, 3);
  EXPECT_FALSE(MediationNetwork().IsBannerShown(1));
}

struct DualBannerCase {
  const char* name;
  // Pasted into the JSON as it stands, so it must be the bare word true or false.
  const char* mediated;  // the table's "DoShowMediatedBanner"
  const char* network;
  adnetwork::BannerPosition first, second;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const DualBannerCase& test, std::ostream* out) { *out << test.name; }

class DualBannerTest : public AdPolicyTest, public testing::WithParamInterface<DualBannerCase> {
 protected:
  // Returns -1 for a banner that does not exist. That matches neither expected edge, 0 or 0.7, so
  // a missing object fails the comparison instead of crashing.
  static float LeftEdgeOf(const std::string& banner) {
    engine::GameObject& screen = adnetwork::AdScreen::Ensure().gameObject();
    engine::GameObject* object = screen.FindChild(banner);
    return object ? object->GetComponent<engine::RectTransform>()->anchorMin.x : -1.0f;
  }
};

// Both banners of the chosen network show, each where its network puts it: the first
// network's first banner at the top right, the mediation network's at the top left.
TEST_P(DualBannerTest, BothBannersShowInTheirPlaces) {
  using adnetwork::BannerPosition;
  // No app-open ad either, whose closing would show the banners again.
  LaunchReady(R"({"AdIds": [{"BundleId": "com.studio.carcombat", "ShowAdsFlag": false,
      "ShowBannerAdsFlag": true, "DoShowMediatedBanner": )" +
              std::string(GetParam().mediated) + "}]}");
  ASSERT_EQ(ads->bannerCountType, game::BannerCountType::DualBanner);
  Frames(2);
  const std::string network = GetParam().network;
  // The same word selects the network and builds the object names, as in banner_first_1.
  adnetwork::SimulatedAdNetwork& shown = network == "first" ? FirstNetwork() : MediationNetwork();
  EXPECT_TRUE(shown.IsBannerShown(1));
  EXPECT_TRUE(shown.IsBannerShown(2));
  EXPECT_EQ(shown.PositionOf(1), GetParam().first);
  EXPECT_EQ(shown.PositionOf(2), GetParam().second);
  const auto edge = [](BannerPosition at) { return at == BannerPosition::TopLeft ? 0.0f : 0.7f; };
  // PositionOf asks the network, while these read the anchor of the object on screen, so the two
  // have to agree.
  EXPECT_FLOAT_EQ(LeftEdgeOf("banner_" + network + "_1"), edge(GetParam().first));
  EXPECT_FLOAT_EQ(LeftEdgeOf("banner_" + network + "_2"), edge(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(
    Networks, DualBannerTest,
    testing::Values(DualBannerCase{"First", "false", "first", adnetwork::BannerPosition::TopRight,
                                   adnetwork::BannerPosition::TopLeft},
                    DualBannerCase{"Mediation", "true", "mediation",
                                   adnetwork::BannerPosition::TopLeft,
                                   adnetwork::BannerPosition::TopRight}),
    [](const testing::TestParamInfo<DualBannerCase>& test) { return TestName(test.param.name); });

TEST_F(AdPolicyTest, FailedMediationLoadsRetryFourTimesWithDoublingGaps) {
  // Must be set before Ready(), so that the very first load fails and one retry is already pending
  // when counting starts.
  MediationNetwork().behaviour.fillRate = 0.0;
  Ready();
  const auto loadsAfter = [&](double seconds) {
    Seconds(seconds);
    return MediationNetwork().loadsRequested();
  };
  const int start = MediationNetwork().loadsRequested();
  EXPECT_EQ(mediation->interstitialRetryAttempt, 1);
  // The gaps are 2, 4, 8 and 16 s, and each wait runs 0.1 s over so that its retry falls inside
  // it.
  EXPECT_EQ(loadsAfter(2.1), start + 1);
  EXPECT_EQ(loadsAfter(4.1), start + 2);
  EXPECT_EQ(loadsAfter(8.1), start + 3);
  EXPECT_EQ(loadsAfter(16.1), start + 4);
  EXPECT_EQ(loadsAfter(60), start + 4) << "no fifth retry";
  MediationNetwork().behaviour.fillRate = 1.0;
  // The check itself answers false but starts a new load, which the next frames complete.
  EXPECT_FALSE(mediation->IsInterstitialAdAvailable());
  Frames(3);
  EXPECT_TRUE(mediation->IsInterstitialAdAvailable()) << "a later check loads again";
}

// ---- paying rewards ----

struct PaymentCase {
  const char* name;
  bool force;  // false: mediation interstitial, true: first-network rewarded interstitial
  // Here the network reports its callbacks twice; with the next member set, the completion never
  // comes.
  bool duplicated;
  bool dropped;
  double showSeconds;
  int coins;
};

class RewardPaymentTest : public AdPolicyTest, public testing::WithParamInterface<PaymentCase> {};

TEST_P(RewardPaymentTest, PaysExactlyOnceOrNotAtAll) {
  const PaymentCase& c = GetParam();
  Ready();
  // Set after Ready() so that the app-open ad at launch still runs with the default behaviour, and
  // on both networks because c.force decides which one serves.
  for (auto* network : {&FirstNetwork(), &MediationNetwork()}) {
    network->behaviour.duplicateCallbacks = c.duplicated;
    network->behaviour.dropCompletions = c.dropped;
    network->behaviour.showSeconds = c.showSeconds;
  }
  game::Data_Container::currentRewardedAdId = kCoinCredit;
  ASSERT_TRUE(ads->ShowRewardedAd(c.force));
  Frames(2);
  EXPECT_EQ(wallet->Coins(), 0) << "nothing before the video ends";
  Seconds(c.showSeconds + 1.0);
  EXPECT_EQ(wallet->Coins(), c.coins);
  // Time must run again even when the completion never arrived, so that a lost callback does not
  // leave the game frozen.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // The extra wait would expose a second payment from a duplicated callback.
  Seconds(5);
  EXPECT_EQ(wallet->Coins(), c.coins);
}

// LateAfterALongVideo plays for 40 s, longer than the 30 s rewarded gap, and must still pay.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, RewardPaymentTest,
    testing::Values(PaymentCase{"Mediation", false, false, false, 3.0, 1000},
                    PaymentCase{"FirstNetwork", true, false, false, 3.0, 1000},
                    PaymentCase{"MediationDuplicated", false, true, false, 3.0, 1000},
                    PaymentCase{"FirstNetworkDuplicated", true, true, false, 3.0, 1000},
                    PaymentCase{"MediationNeverArrives", false, false, true, 3.0, 0},
                    PaymentCase{"FirstNetworkNeverArrives", true, false, true, 3.0, 0},
                    PaymentCase{"LateAfterALongVideo", false, false, false, 40.0, 1000}),
    [](const testing::TestParamInfo<PaymentCase>& param) { return std::string(param.param.name); });

TEST_F(AdPolicyTest, AFirstNetworkInterstitialPaysOnlyWhenAskedAsRewarded) {
  Ready();
  game::Data_Container::currentRewardedAdId = kCoinCredit;
  // The reward id is already set, so a balance of 0 shows that the id alone does not make an
  // interstitial pay; the second argument does.
  ads->ShowInterstitialAd(true, false);
  WatchToTheEnd();
  EXPECT_EQ(wallet->Coins(), 0);
  ads->lastTimeInterstitialAdCalled = -100.0f;
  Frames(3);
  ads->ShowInterstitialAd(true, true);
  EXPECT_EQ(FirstNetwork().shows(AdFormat::Interstitial), 2);
  WatchToTheEnd();
  EXPECT_EQ(wallet->Coins(), 1000);
}

class RecoveryScreen : public engine::Component, public game::HealthRecoveryTarget {
 public:
  void HealthRecoveryCallBack() override { ++paid; }
  // Static so that the count can be read without the component, after its scene has been left. It
  // outlives a test as well, so the test clears it first.
  static inline int paid = 0;
};

TEST_F(AdPolicyTest, ASceneChangeWhileAVideoPlaysDropsItsReward) {
  engine::SceneManager::Register(
      "Level",
      [](engine::Scene&) { engine::GameObject::Create("recovery").AddComponent<RecoveryScreen>(); },
      0.0);
  engine::SceneManager::Register(
      "Menu", [](engine::Scene&) {}, 0.0);
  for (auto* network : {&FirstNetwork(), &MediationNetwork()}) network->behaviour.showSeconds = 3;
  Ready();
  engine::SceneManager::LoadScene("Level");
  Frames(2);
  RecoveryScreen::paid = 0;
  game::Data_Container::currentRewardedAdId = 10;
  ASSERT_TRUE(ads->ShowRewardedAd(false));
  // The video lasts 3 s, so the scene changes while it is still running, and the 4 s wait covers
  // its end.
  engine::SceneManager::LoadScene("Menu");
  Seconds(4);
  EXPECT_EQ(RecoveryScreen::paid, 0);
  EXPECT_EQ(wallet->Coins(), 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace

namespace {

// Coming back from the background: which network's app-open ad shows.
struct ReturnCase {
  const char* name;
  // A raw JSON member placed after a trailing comma, so it cannot be empty.
  const char* extraFlags;
  int firstShows;
  int mediationShows;
};

class ReturnFromBackgroundTest : public AdPolicyTest,
                                 public testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnFromBackgroundTest, ShowsOneAppOpenAd) {
  LaunchReady(
      std::string(R"({"AdIds": [{"BundleId": "com.studio.carcombat", "ShowAdsFlag": true,)") +
      GetParam().extraFlags + "}]}");
  WatchToTheEnd();
  Seconds(6);  // the next ones have loaded and the gap after the first one is over
  // The launch has already shown an app-open ad, so the test compares increases, not totals.
  const int firstBefore = FirstNetwork().shows(AdFormat::AppOpen);
  const int mediationBefore = MediationNetwork().shows(AdFormat::AppOpen);
  engine::Application::SetPaused(true);
  Frames(3);
  EXPECT_EQ(FirstNetwork().shows(AdFormat::AppOpen), firstBefore) << "none on the way out";
  engine::Application::SetPaused(false);
  // No frame runs in between: the ad has to show within the SetPaused(false) call.
  EXPECT_EQ(FirstNetwork().shows(AdFormat::AppOpen) - firstBefore, GetParam().firstShows);
  EXPECT_EQ(MediationNetwork().shows(AdFormat::AppOpen) - mediationBefore,
            GetParam().mediationShows);
}

// Either mediation switch alone moves the ad to the mediation network; with neither, the first
// network shows it.
INSTANTIATE_TEST_SUITE_P(
    Returns, ReturnFromBackgroundTest,
    testing::Values(ReturnCase{"FirstNetwork", R"("DoShowAppOpenAfterAd": false)", 1, 0},
                    ReturnCase{"MediatedAfterAd", R"("DoShowAppOpenAfterAd": true)", 0, 1},
                    ReturnCase{"MediatedPreferred", R"("DoShowMediatedAppOpen": true)", 0, 1}),
    [](const testing::TestParamInfo<ReturnCase>& param) { return TestName(param.param.name); });

TEST_F(AdPolicyTest, AVideoLeftInTheBackgroundStandsStillAndPaysOnceOnReturn) {
  for (auto* network : {&FirstNetwork(), &MediationNetwork()}) network->behaviour.showSeconds = 3;
  LaunchReady(kAllOn);
  Seconds(4);  // the first app-open ad
  // Lets the next app-open ad load and its gap run out, so that its absence on return is due to
  // the video alone.
  Seconds(6);
  game::Data_Container::currentRewardedAdId = kCoinCredit;
  ASSERT_TRUE(ads->ShowRewardedAd(false));
  Seconds(1);
  engine::Application::SetPaused(true);
  Seconds(20);
  EXPECT_TRUE(MediationNetwork().IsShowing());
  // 3 s less the 1 s played leaves 2 s; the 20 s in the background do not count.
  EXPECT_NEAR(MediationNetwork().SecondsLeft(), 2.0, 0.05);
  EXPECT_EQ(wallet->Coins(), 0);
  const int appOpens = FirstNetwork().shows(AdFormat::AppOpen);
  engine::Application::SetPaused(false);
  EXPECT_EQ(FirstNetwork().shows(AdFormat::AppOpen), appOpens) << "not stacked on the video";
  Seconds(2.5);
  EXPECT_FALSE(MediationNetwork().IsShowing());
  EXPECT_EQ(wallet->Coins(), 1000);
}

}  // namespace
