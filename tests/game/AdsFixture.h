/*
 * Builds the ad side of the game for a test and gives it control over the downloaded flag table.
 * SetUp installs a fake web back end and instant networks; a test then serves a table and calls
 * Launch, or does both through LaunchReady, and reads the results through the component pointers.
 * ServeOverHttp swaps the fake for a real loopback server and has to run before Launch, so that
 * the download uses the new address.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ads/AdmobAdsController.h"
#include "ads/ApplovinAdsController.h"
#include "ads/ShowAdsController.h"
#include "ads/ShowAdsFlag_ServerDownload.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/web/ContentServer.h"
#include "engine/web/WebRequest.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"
#include "persistence/Data_Container.h"
#include "support/AdsDouble.h"
#include "support/EngineFixture.h"
#include "support/WebFixture.h"

// The launch objects of the ad side: wallet, policy, flag download (served by a fake back end
// unless a test serves its own), both adapters, on networks that answer at once.
class AdsTest : public EngineTest {
 protected:
  // Ends in an open query because the download adds a changing value, so the fake back end matches
  // this address as a prefix.
  static constexpr const char* kTableUrl = "http://content.test/ad-flags.json?t=";

  void SetUp() override {
    EngineTest::SetUp();
    web = std::make_shared<engine::FakeWebBackend>();
    engine::WebRequest::SetBackend(web);
    engine::Settings::Set("adFlagsURL", kTableUrl);
    MakeAdsInstant();
  }
  void TearDown() override {
    // The server stops before the folder it serves is deleted. The back end is shared by the whole
    // process and is cleared so that the next test does not inherit it.
    server.reset();
    engine::WebRequest::SetBackend(nullptr);
    EngineTest::TearDown();
    // The path stays empty unless the test served over HTTP, and then there is nothing to delete.
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  // Serves the table from a real content server on a loopback port, with these faults.
  void ServeOverHttp(const std::string& body, engine::ContentServer::Options options = {}) {
    root_ = std::filesystem::temp_directory_path() /
            ("carcombat-ads-" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root_);
    // The temporary stream closes at the end of this statement, so the table is completely written
    // before the server starts.
    std::ofstream(root_ / "ad-flags.json") << body;
    options.root = root_;
    server = std::make_unique<engine::ContentServer>(options);
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    // Removing the fake lets requests go out as real transfers.
    engine::WebRequest::SetBackend(nullptr);
    engine::Settings::Set("adFlagsURL", server->BaseUrl() + "/ad-flags.json?t=");
  }
  bool FramesUntil(const std::function<bool()>& done) { return RunFramesUntil(*engine, done); }

  void ServeTable(const std::string& body) {
    web->ServePrefix(kTableUrl, {engine::WebResult::Success, 200, body, {}});
  }

  void Launch() {
    wallet = &engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
    ads = &engine::GameObject::Create("ShowAdsController").AddComponent<game::ShowAdsController>();
    flags = &engine::GameObject::Create("ShowAdsFlag_ServerDownload")
                 .AddComponent<game::ShowAdsFlag_ServerDownload>();
    first =
        &engine::GameObject::Create("AdmobAdsController").AddComponent<game::AdmobAdsController>();
    mediation = &engine::GameObject::Create("ApplovinAdsController")
                     .AddComponent<game::ApplovinAdsController>();
    // Marked to survive scene loads, since tests change scenes while an ad is playing and go on
    // using these components.
    for (engine::Component* launched :
         std::initializer_list<engine::Component*>{wallet, ads, flags, first, mediation})
      engine::DontDestroyOnLoad(launched->gameObject());
  }
  // Launches with this table and runs until the policy has started the networks' ads and the
  // interstitials and rewarded videos it asked for have loaded.
  void LaunchReady(const std::string& table) {
    ServeTable(table);
    Launch();
    Frames(10);
    ASSERT_TRUE(ads->isInitialAdsCallForAllNetworksAlreadyCalled);
  }

  static adnetwork::SimulatedAdNetwork& FirstNetwork() {
    return adnetwork::SimulatedAdNetwork::First();
  }
  static adnetwork::SimulatedAdNetwork& MediationNetwork() {
    return adnetwork::SimulatedAdNetwork::Mediation();
  }

  std::shared_ptr<engine::FakeWebBackend> web;
  std::unique_ptr<engine::ContentServer> server;
  // These pointers are null until Launch has run and do not own anything: the components belong to
  // their game objects.
  game::Data_Container* wallet = nullptr;
  game::ShowAdsController* ads = nullptr;
  game::ShowAdsFlag_ServerDownload* flags = nullptr;
  game::AdmobAdsController* first = nullptr;
  game::ApplovinAdsController* mediation = nullptr;

 private:
  std::filesystem::path root_;
};
