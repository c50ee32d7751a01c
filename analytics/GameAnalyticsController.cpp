#include "analytics/GameAnalyticsController.h"

namespace game {

void GameAnalyticsController::Awake() {
  if (!instance.get()) instance = engine::Ref<GameAnalyticsController>(this);
}

void GameAnalyticsController::OnDestroy() {
  if (instance.get().get() == this) instance = engine::Ref<GameAnalyticsController>();
}

void GameAnalyticsController::LevelStartEvent(int modeNo, int environmentNo, int levelNo) {
  sent_.push_back({"Start", modeNo, environmentNo, levelNo});
}

void GameAnalyticsController::LevelCompleteEvent(int modeNo, int environmentNo, int levelNo) {
  sent_.push_back({"Complete", modeNo, environmentNo, levelNo});
}

void GameAnalyticsController::LevelFailEvent(int modeNo, int environmentNo, int levelNo) {
  sent_.push_back({"Fail", modeNo, environmentNo, levelNo});
}

}  // namespace game
