/*
 * Turns level starts, wins and failures into progression events, and keeps one registered
 * controller for callers to reach through Instance. The three event methods differ only in the
 * status they hand to Send.
 */
#include "analytics/GameAnalyticsController.h"

#include <string>

#include "engine/Engine.h"
#include "packages/analytics/GameAnalytics.h"

namespace game {
namespace {

// Mode 0, environment 2 and level 5 go out as "ModeNo0", "EnvironmentNo2" and "LevelNo5".
void Send(analytics::ProgressionStatus status, int modeNo, int environmentNo, int levelNo) {
  analytics::GameAnalytics::NewProgressionEvent(status, "ModeNo" + std::to_string(modeNo),
                                                "EnvironmentNo" + std::to_string(environmentNo),
                                                "LevelNo" + std::to_string(levelNo));
}

}  // namespace

GameAnalyticsController* GameAnalyticsController::Instance() {
  // Before Awake has registered a controller, the search below can still find one; the result may
  // be null.
  if (auto* registered = instance.get().get()) return registered;
  return engine::FindObjectOfType<GameAnalyticsController>();
}

void GameAnalyticsController::Awake() {
  // The first controller registers itself before the base class wakes; a later one destroys its
  // whole game object and skips the base Awake.
  if (!instance.get()) {
    instance = engine::Ref<GameAnalyticsController>(this);
    IDFAConsentStatusController::Awake();
  } else if (instance.get().get() != this) {
    engine::Destroy(gameObject());
  }
}

void GameAnalyticsController::OnDestroy() {
  // Only the registered controller clears the slot, so destroying a duplicate leaves the real one
  // reachable.
  if (instance.get().get() == this) instance = engine::Ref<GameAnalyticsController>();
  IDFAConsentStatusController::OnDestroy();
}

void GameAnalyticsController::LevelStartEvent(int modeNo, int environmentNo, int levelNo) {
  Send(analytics::ProgressionStatus::Start, modeNo, environmentNo, levelNo);
}

void GameAnalyticsController::LevelCompleteEvent(int modeNo, int environmentNo, int levelNo) {
  Send(analytics::ProgressionStatus::Complete, modeNo, environmentNo, levelNo);
}

void GameAnalyticsController::LevelFailEvent(int modeNo, int environmentNo, int levelNo) {
  Send(analytics::ProgressionStatus::Fail, modeNo, environmentNo, levelNo);
}

}  // namespace game
