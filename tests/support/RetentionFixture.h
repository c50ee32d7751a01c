#pragma once

#include <chrono>
#include <string>

#include "engine/GameObject.h"
#include "engine/platform/WallClock.h"
#include "packages/rewards/DailyRewards.h"
#include "packages/rewards/TimedRewards.h"
#include "persistence/Data_Container.h"
#include "retention/AdvanceFeaturesManager.h"
#include "retention/RetentionServices.h"
#include "support/EngineFixture.h"

// The retention services on a fresh save, with the clock set (UTC, no offset) to `start`.
class RetentionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SetClock("2026-03-10T09:00:00Z");
    engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
    Launch();
  }

  // A new menu start: a fresh set of services, as the menu makes at every start.
  void Launch() {
    game::AddRetentionServices();
    Frames(2);
    features = game::AdvanceFeaturesManager::Instance();
  }

  static void SetClock(const std::string& iso) {
    std::chrono::seconds offset{0};
    engine::WallClock::Set(*engine::WallClock::FromIso(iso, &offset));
    engine::WallClock::SetUtcOffset(offset);
  }
  static void AdvanceDays(int n) { engine::WallClock::Advance(std::chrono::days(n)); }

  rewards::DailyRewards& calendar() { return *features->dailyRewards; }
  rewards::TimedRewards& shelf() { return *features->timedRewards; }

  game::AdvanceFeaturesManager* features = nullptr;
};
