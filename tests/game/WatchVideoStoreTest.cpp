/*
 * Tests the store that pays coins for watched videos, the button that opens it, and the controller
 * that records analytics events. WatchVideoStoreTest sets up two slots with their own video count
 * and reward, then either plays real test videos through Watch or reports a finished one directly.
 * AnalyticsTest needs only the engine and a temporary directory, where it reads back the events as
 * lines of a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AdsFixture.h"
#include "analytics/GameAnalyticsController.h"
#include "economy/WatchVideoStore.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/analytics/GameAnalytics.h"

namespace {

using engine::Application;
using engine::NetworkReachability;

class WatchVideoStoreTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    LaunchReady(R"({"AdIds": [{"BundleId": "com.studio.carcombat", "ShowAdsFlag": true}]})");
    Frames(3);  // the first app-open ad closes
    auto& object = engine::GameObject::Create("watchVideoStore");
    store = &object.AddComponent<game::WatchVideoStore>();
    // The two lists run in parallel by slot: slot 0 pays 1000 coins after three videos, slot 1
    // pays 50 after one.
    store->numberOfvideo = {3, 1};
    store->watchVideoReward = {1000, 50};
    count = &engine::GameObject::Create("count", &object).AddComponent<engine::Text>();
    // Only slot 0 gets a counter text, so paying slot 1 also shows that a slot can do without one.
    store->watchedVideosCountText = {count};
    erroPanel = &engine::GameObject::Create("erroPanel", &object);
    erroPanel->SetActive(false);
    store->erroPanel = erroPanel;
    Frames(1);
  }

  // A slot button, then the video to its end.
  void Watch() {
    // Puts the last rewarded ad far in the past, so calls in a row do not depend on how much time
    // ran between them.
    ads->lastTimeRewardedAdCalled = -1000.0f;
    Frames(3);
    store->WatchVideoBtnClicked(0);
    Frames(3);
  }

  game::WatchVideoStore* store = nullptr;
  engine::Text* count = nullptr;
  engine::GameObject* erroPanel = nullptr;
};

TEST_F(WatchVideoStoreTest, ThreeVideosPayTheSlotOnceAndTheCountStartsAgain) {
  Watch();
  Watch();
  // Two of the three videos are watched: the counter moves, but nothing is paid yet.
  EXPECT_EQ(wallet->Coins(), 0);
  EXPECT_EQ(count->text, "2");
  Watch();
  EXPECT_EQ(wallet->Coins(), 1000);
  EXPECT_EQ(count->text, "0");
  EXPECT_EQ(game::WatchVideoStore::GetWatchedVideo(0), 0);
}

TEST_F(WatchVideoStoreTest, WithoutNetworkTheErrorPanelShowsAndNoVideoIsAsked) {
  // A marker value: finding it unchanged shows that the click never got as far as choosing an ad.
  game::Data_Container::currentRewardedAdId = 11;
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  store->WatchVideoBtnClicked(0);
  EXPECT_TRUE(erroPanel->activeSelf());
  EXPECT_EQ(game::Data_Container::currentRewardedAdId.get(), 11);
}

TEST_F(WatchVideoStoreTest, ASlotOfOneVideoPaysEveryTimeAndAnUnknownSlotIsRefused) {
  // Reports the finished video directly, with no ad involved. Each of the two calls completes the
  // slot, so the coins come to 2 x 50 = 100.
  store->WatchVideoSuccess(1);
  store->WatchVideoSuccess(1);
  EXPECT_EQ(wallet->Coins(), 100);
  // Slot 7 lies outside the two that were set up, so it is logged and the coins stay at 100.
  store->WatchVideoSuccess(7);
  EXPECT_EQ(wallet->Coins(), 100);
  EXPECT_TRUE(engine::Log::CapturedContains("No watch-video slot 7"));
}

TEST_F(WatchVideoStoreTest, ButtonsOpenTheStoreAndDoNothingWithoutOne) {
  auto& panel = engine::GameObject::Create("storeInnerPanel");
  panel.SetActive(false);
  store->storeInnerPanel = &panel;
  auto& buttonObject = engine::GameObject::Create("shopButton");
  auto& button = buttonObject.AddComponent<engine::Button>();
  // The click component is given no store, so it has to find the one in the scene by itself.
  buttonObject.AddComponent<game::WatchVideoStoreButtonClick>();
  button.Press();
  EXPECT_TRUE(panel.activeSelf());
  engine::Destroy(store->gameObject());
  Frames(1);
  // The press is still accepted with the store gone; the handler must cope with finding none.
  EXPECT_TRUE(button.Press());
}

class AnalyticsTest : public EngineTest {
 protected:
  void TearDown() override {
    // The engine goes down first, so the directory is not removed while it is still running.
    EngineTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "carcombat-analytics-test";
};

TEST_F(AnalyticsTest, ProgressionEventsAreAppendedAsJsonLinesOnceTheSdkStarts) {
  // Files left by an interrupted run would add lines and spoil the count of two below.
  std::filesystem::remove_all(dir_);
  analytics::GameAnalytics::SetEventsFile(dir_ / "analytics.jsonl");
  auto& controller = engine::GameObject::Create("GameAnalyticsController")
                         .AddComponent<game::GameAnalyticsController>();
  controller.LevelStartEvent(0, 0, 5);  // before the SDK starts: it waits
  EXPECT_FALSE(std::filesystem::exists(dir_ / "analytics.jsonl"));
  Frames(1);
  controller.LevelFailEvent(3, 0, 2);
  std::vector<std::string> lines;
  ASSERT_TRUE(analytics::GameAnalytics::Tail(dir_ / "analytics.jsonl", 10, lines, nullptr));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("progression03":"LevelNo5")"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(R"("status":"Start")"), std::string::npos);
  EXPECT_NE(lines[1].find(R"("progression01":"ModeNo3")"), std::string::npos);
  EXPECT_EQ(lines[1].find("test-analytics"), std::string::npos) << "no key in the file";
}

TEST_F(AnalyticsTest, ASecondControllerRemovesItself) {
  auto& first = engine::GameObject::Create("a").AddComponent<game::GameAnalyticsController>();
  engine::GameObject::Create("b").AddComponent<game::GameAnalyticsController>();
  // The duplicate is counted after a frame, which gives its removal time to take effect; the
  // controller created first stays the instance.
  Frames(1);
  EXPECT_EQ(engine::FindObjectsOfType<game::GameAnalyticsController>().size(), 1u);
  EXPECT_EQ(game::GameAnalyticsController::Instance(), &first);
}

}  // namespace
