#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ads/AdsToShowFlagStruct.h"
#include "ads/ShowAdsController.h"
#include "bench/BenchDir.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "packages/analytics/EventUploader.h"
#include "packages/analytics/GameAnalytics.h"

namespace {

namespace fs = std::filesystem;

// A flag table of `entries` applications, ours last.
std::string FlagTable(int entries) {
  std::string table = R"({"AdIds": [)";
  for (int i = 0; i < entries; ++i) {
    const std::string id =
        i + 1 == entries ? "com.studio.carcombat" : "com.studio.game" + std::to_string(i);
    table +=
        (i ? "," : "") + std::string(R"({"BundleId": ")") + id +
        R"(", "ShowAdsFlag": true, "DoShowMediatedBanner": false, "DoShowMediatedAppOpen": false,
             "DoShowAppOpenAfterAd": false, "ShowCustomNativeAdsFlag": true, "ShowBannerAdsFlag": true,
             "ShowRewardedAdsFlag": true, "BundleVersionCode": "2.4", "InterstitialAdDelayTime": "10",
             "RewardedAdDelayTime": "30"})";
  }
  return table + "]}";
}

// Reading the downloaded flag table at launch, by the number of applications it lists.
void BM_FlagTableParse(benchmark::State& state) {
  const std::string table = FlagTable(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto parsed = game::AdsToShowFlagStructList::Parse(table, nullptr);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
}
BENCHMARK(BM_FlagTableParse)->Arg(1)->Arg(50)->Arg(256);  // 256: the most a table may list

// A 2 MB table of empty entries (it once cost 387 MB and a stall at every retry): refused
// before it is parsed.
void BM_FlagTableTooLarge(benchmark::State& state) {
  std::string table = R"({"AdIds": [{})";
  while (table.size() < 2 * 1024 * 1024) table += ",{}";
  table += "]}";
  for (auto _ : state) {
    auto parsed = game::AdsToShowFlagStructList::Parse(table, nullptr);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_FlagTableTooLarge);

// The policy's answer to a panel asking for an interstitial inside the minimum gap: what every
// panel opening costs when no ad is due.
void BM_InterstitialRefusedInsideTheGap(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::Engine engine(engine::PersistentStore::InMemory());
  auto& ads =
      engine::GameObject::Create("ShowAdsController").AddComponent<game::ShowAdsController>();
  ads.showInterstitialAdsFlag = true;
  ads.lastTimeInterstitialAdCalled = 0.0f;
  for (auto _ : state) {
    ads.ShowInterstitialAd(true, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_InterstitialRefusedInsideTheGap);

// One progression event appended to the events file (opened, written and closed each time, so
// that it is on disk when the call returns).
void BM_AnalyticsEventAppend(benchmark::State& state) {
  engine::Log::SetConsole(false);
  BenchDir dir;
  engine::Engine engine(engine::PersistentStore::InMemory());
  analytics::GameAnalytics::SetEventsFile(dir.path() / "analytics.jsonl");
  analytics::GameAnalytics::Initialize("bench-key", "bench-secret");
  int level = 0;
  for (auto _ : state)
    analytics::GameAnalytics::NewProgressionEvent(analytics::ProgressionStatus::Start, "ModeNo0",
                                                  "EnvironmentNo0",
                                                  "LevelNo" + std::to_string(level++ % 20));
}
BENCHMARK(BM_AnalyticsEventAppend);

// One upload's batch of 50 read from deep inside a long events file.
void BM_AnalyticsBatchRead(benchmark::State& state) {
  engine::Log::SetConsole(false);
  BenchDir dir;
  const fs::path file = dir.path() / "analytics.jsonl";
  {
    std::ofstream out(file);
    for (int i = 0; i < 10000; ++i)
      out << R"({"event_id":"0123456789abcdef-)" << i
          << R"(","time":1766550000.5,"category":"progression","status":"Start",)"
          << R"("progression01":"ModeNo0","progression02":"EnvironmentNo0","progression03":"LevelNo7"})"
          << '\n';
  }
  const std::uint64_t middle = fs::file_size(file) / 2;
  const std::uint64_t start =
      analytics::EventBatch::Read(file, middle, 1, 1 << 20).end;  // past the cut line
  for (auto _ : state) {
    auto batch = analytics::EventBatch::Read(file, start, 50, 256 * 1024);
    benchmark::DoNotOptimize(batch);
  }
}
BENCHMARK(BM_AnalyticsBatchRead);

}  // namespace
