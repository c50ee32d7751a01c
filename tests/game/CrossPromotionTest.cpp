/*
 * Exercises the game's own cross-promotion: the more-games feed, the small rotating widget, the
 * house promotion panel and the parsers behind them. Where downloads matter, a test writes content
 * files, calls Serve(), points a component at the resulting URLs and runs frames until the answers
 * are in. The widget test skips the downloads: it fills the feed's picture and link slots by hand
 * and puts the feed in the registry. The parser tests hand text straight to the Parse functions.
 * Reachability is shared Application state, so the order in which a test switches it and creates
 * components matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ads/ChartboostManager.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "ads/CustomNativeAdAutoLoader.h"
#include "ads/ShowAdsController.h"
#include "crosspromo/JsonParsing.h"
#include "engine/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Image.h"
#include "support/WebFixture.h"

namespace {

using engine::Application;
using engine::NetworkReachability;

// Makes a real one-pixel PNG by writing it with the engine's encoder and reading the bytes back,
// so that the served icons can be decoded. The file has a fixed name in the temp directory and is
// written again on each call.
std::string Png() {
  const auto file = std::filesystem::temp_directory_path() / "carcombat-promo-icon.png";
  engine::PngFile::Write(file, 1, 1, {10, 20, 30, 255});
  // Binary mode keeps the bytes exact; a text-mode read may translate line endings on some
  // platforms and spoil the PNG.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CrossPromotionTest : public WebTest {
 protected:
  engine::Image& NewImage(const std::string& name) {
    return engine::GameObject::Create(name).AddComponent<engine::Image>();
  }
  // File names count from 1 and the arrays from 0, so game-1.png belongs to GameImageArray[0].
  // Each pass pushes one URL and one image, which keeps the two lists the same length. The tests
  // call Serve() before this.
  game::JsonParsing& Feed(int icons) {
    auto& feed = engine::GameObject::Create("feed").AddComponent<game::JsonParsing>();
    feed.ServerUrlForLinks = Url("links.json");
    feed.ServerUrlForNameAndDescription = Url("names.json");
    for (int i = 1; i <= icons; ++i) {
      feed.GameImagesURLs.push_back(Url("icons/game-" + std::to_string(i) + ".png"));
      feed.GameImageArray.push_back(&NewImage("feedIcon" + std::to_string(i)));
    }
    return feed;
  }
};

TEST_F(CrossPromotionTest, TheFeedFillsWhatArrivesAndAFailedIconSkipsToTheNext) {
  WriteFile("links.json", R"({"Gameurl1": "market://details?id=one", "Gameurl4": "market://x"})");
  WriteFile("names.json", R"({"GameName1": "Monster Trucks", "GameDesc1": "Ramps."})");
  WriteFile("icons/game-1.png", Png());
  WriteFile("icons/game-3.png", Png());  // 2 is missing: 404
  Serve();
  auto& feed = Feed(3);
  // Index 4 is the fifth slot and links.json has no Gameurl5, so the value set here has to survive
  // the download.
  feed.GameUrlWithoutInternet[4] = "market://details?id=five";
  // The files and icons arrive in any order: wait for all that can come.
  ASSERT_TRUE(FramesUntil([&] {
    return feed.GameImageArray[0]->picture && feed.GameImageArray[2]->picture &&
           feed.gameNames[0] == "Monster Trucks" &&
           feed.GameUrlWithoutInternet[0] == "market://details?id=one" &&
           engine::Log::CapturedContains("More-games icon 2");
  }));
  EXPECT_EQ(feed.GameUrlWithoutInternet[0], "market://details?id=one");
  EXPECT_EQ(feed.GameUrlWithoutInternet[1], "");
  EXPECT_EQ(feed.GameUrlWithoutInternet[4], "market://details?id=five") << "the scene's value";
  EXPECT_EQ(feed.gameNames[0], "Monster Trucks");
  EXPECT_EQ(feed.gameDescriptions[0], "Ramps.");
  EXPECT_EQ(feed.gameNames[1], "");
  EXPECT_TRUE(feed.GameImageArray[0]->picture);
  // The wait above ended after the failure of icon 2 was logged, so an empty picture here is the
  // final result and not a download still under way.
  EXPECT_FALSE(feed.GameImageArray[1]->picture);
  EXPECT_TRUE(engine::Log::CapturedContains("More-games icon 2"));
}

TEST_F(CrossPromotionTest, WithoutNetworkNothingIsRequested) {
  // The fake backend keeps a list of requested URLs, which lets the test prove that none was asked
  // for.
  auto fake = std::make_shared<engine::FakeWebBackend>();
  engine::WebRequest::SetBackend(fake);
  // The network goes off before the feed gets its first frame.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  auto& feed = engine::GameObject::Create("feed").AddComponent<game::JsonParsing>();
  feed.ServerUrlForLinks = "http://content.test/links.json";
  feed.GameImagesURLs = {"http://content.test/icon.png"};
  Frames(2);
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  // With the network back, 30 seconds pass without a request: the feed does not retry what it gave
  // up at the start.
  Seconds(30);
  EXPECT_TRUE(fake->requested().empty());
  EXPECT_TRUE(engine::Log::CapturedContains("internet is not available for images downloading"));
}

// Both promotion lists name the same icons: each is downloaded once and shown by both.
TEST_F(CrossPromotionTest, TwoListsNamingTheSameIconsFetchEachOnce) {
  WriteFile("links.json", "{}");
  WriteFile("names.json", "{}");
  for (int i = 1; i <= 3; ++i) WriteFile("icons/game-" + std::to_string(i) + ".png", Png());
  Serve();
  auto& first = Feed(3);
  auto& second = Feed(3);
  ASSERT_TRUE(FramesUntil(
      [&] { return first.GameImageArray[2]->picture && second.GameImageArray[2]->picture; }));
  // Equal pointers mean that both lists share one texture, not two decoded copies with the same
  // pixels.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(first.GameImageArray[i]->picture, second.GameImageArray[i]->picture) << i;
  EXPECT_EQ(ServedCount("icons/game-1.png"), 1u);
  EXPECT_EQ(ServedCount("icons/game-3.png"), 1u);
}

// A body passes this check when at least one of the two parsers turns it down. A wrongly typed
// Gameurl1 concerns the links, a wrongly typed GameName2 the names.
TEST(PromotionFiles, MalformedFilesGiveNothing) {
  for (const char* body : {"", "[]", "{\"Gameurl1\": 5}", "{\"GameName2\": null}", "{"}) {
    std::string error;
    EXPECT_FALSE(game::Credentials::Parse(body, &error) &&
                 game::NamesAndDescription::Parse(body, &error))
        << body;
  }
  std::string error;
  EXPECT_FALSE(game::ChartBoostCredentials::Parse(R"({"Gameurl1": ["x"]})", &error));
  EXPECT_EQ(error, "Gameurl1 is not a text");
  // A missing Gameurl1 and an unknown key are both accepted; a known key with a value of the wrong
  // type is what makes parsing fail.
  EXPECT_TRUE(game::ChartBoostCredentials::Parse(R"({"Other": 1})", &error));
}

// The sample content is what a desktop player meets: store pages a browser opens.
TEST(PromotionFiles, TheSampleStorePagesAreWebPages) {
  const std::filesystem::path sample = engine::Paths::AssetsDir() / "content-sample";
  const auto read = [&](const char* name) {
    std::ifstream in(sample / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string error;
  const auto links = game::Credentials::Parse(read("more-games-links.json"), &error);
  ASSERT_TRUE(links) << error;
  // Collects the feed's links and the two links of each house promotion, so that one loop checks
  // them together and a failure prints the page.
  std::vector<std::string> pages(links->Gameurl.begin(), links->Gameurl.end());
  for (const char* house : {"house-promo-1.json", "house-promo-2.json"}) {
    const auto promo = game::ChartBoostCredentials::Parse(read(house), &error);
    ASSERT_TRUE(promo) << house << ": " << error;
    pages.insert(pages.end(), {promo->Gameurl1, promo->Gameurl2});
  }
  for (const std::string& page : pages)
    EXPECT_TRUE(page.starts_with("https://play.google.com/store/apps/details?id=")) << page;
}

// Only the first and third pictures arrived: game 1 for 4 s, game 3 for 4 s, the empty
// slots passed in 0.2 s each.
TEST_F(CrossPromotionTest, TheSmallWidgetRotatesThroughTheIconsItHas) {
  auto& registryObject = engine::GameObject::Create("registry");
  auto& registry = registryObject.AddComponent<game::CustomCrossPromotionalReferenceContainer>();
  auto& feed = engine::GameObject::Create("feed").AddComponent<game::JsonParsing>();
  Application::SetInternetReachability(NetworkReachability::NotReachable);  // no downloads
  // Five slots get a link but just slots 0 and 2 get a picture below, so the rotation has to go by
  // pictures and not by links.
  for (int i = 0; i < 5; ++i) {
    feed.GameImageArray.push_back(&NewImage("feedIcon" + std::to_string(i)));
    feed.GameUrlWithoutInternet[i] = "market://details?id=game" + std::to_string(i + 1);
  }
  auto picture = std::make_shared<engine::Texture>();
  feed.GameImageArray[0]->picture = picture;
  feed.GameImageArray[2]->picture = picture;
  registry.jsonParsersArray = {&feed};
  engine::GameObject::Create("ShowAdsController")
      .AddComponent<game::ShowAdsController>()
      .showCustomNativeAdsFlag = true;
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);

  auto& widgetObject = engine::GameObject::Create("widget");
  // The widget is filled while inactive, so that enabling it finds the five images. The first URL
  // check runs before any frame, which shows that activation itself picks game 1.
  widgetObject.SetActive(false);
  auto& widget = widgetObject.AddComponent<game::CustomNativeAdAutoLoader>();
  for (int i = 0; i < 5; ++i)
    widget.GameImageArray.push_back(&NewImage("icon" + std::to_string(i)));
  widgetObject.SetActive(true);
  EXPECT_EQ(widget.GenaricURL, "market://details?id=game1");
  Seconds(3.9);
  EXPECT_EQ(widget.GenaricURL, "market://details?id=game1");
  // At 4.3 s in total, game 1 ended at 4.0, the empty slot 2 at 4.2, and game 3 stays until 8.2.
  Seconds(0.4);  // 4 s, then 0.2 s past game 2
  EXPECT_EQ(widget.GenaricURL, "market://details?id=game3");
  EXPECT_TRUE(widget.GameImageArray[2]->gameObject().activeSelf());
  EXPECT_FALSE(widget.GameImageArray[0]->gameObject().activeSelf());
  // At 8.9 s in total, game 3 ended at 8.2 and the empty slots 4 and 5 at 8.4 and 8.6, so game 1
  // is 0.3 s into its second turn.
  Seconds(4.0 + 0.2 * 3);  // games 4, 5 and back to 1
  EXPECT_EQ(widget.GenaricURL, "market://details?id=game1");

  widgetObject.SetActive(false);
  widgetObject.SetActive(true);
  EXPECT_EQ(widget.GenaricURL, "market://details?id=game1") << "a new rotation starts at 1";
}

// The promo file names this game's own bundle id as the first game, so the panel has to pass over
// the first link and picture and use the second pair.
TEST_F(CrossPromotionTest, TheHousePromotionNeverPromotesThisGame) {
  WriteFile("promo.json", R"({"FirstGameBundleID": "com.studio.carcombat",
                              "Gameurl1": "market://one", "Gameurl2": "market://two"})");
  // Plain text instead of a PNG, so no picture can be decoded from the first link.
  WriteFile("first.png", "not this one");
  WriteFile("second.png", Png());
  Serve();
  auto& panel = engine::GameObject::Create("chartboost").AddComponent<game::ChartboostManager>();
  panel.serverlink = Url("promo.json");
  panel.ChartboostImageLink = Url("first.png");
  panel.ChartboostSecondImageLink = Url("second.png");
  panel.ChartboostImage = &NewImage("picture");
  auto& background = engine::GameObject::Create("bg");
  background.SetActive(false);
  panel.ChartboostBg = &background;
  ASSERT_TRUE(FramesUntil([&] { return panel.isImageDownloaded; }));
  EXPECT_FALSE(panel.firstChartboostImageFlag);
  EXPECT_EQ(panel.GameURL, "market://two");
  panel.showchartBoost();
  EXPECT_TRUE(background.activeSelf());
  // The recorder is installed before GoToPlayStore(), so the link is captured instead of opened.
  // The same call also has to close the panel.
  auto links = std::make_shared<engine::RecordingLinkOpener>();
  Application::SetLinkOpener(links);
  panel.GoToPlayStore();
  EXPECT_FALSE(background.activeSelf());
  ASSERT_EQ(links->opened.size(), 1u);
  EXPECT_EQ(links->opened[0], "market://two");
}

}  // namespace
