#pragma once

#include "ads/IDFAConsentStatusController.h"
#include "engine/Static.h"

namespace game {

// Reports level progression to the analytics SDK: "ModeNo", "EnvironmentNo" and "LevelNo"
// followed by the numbers, with status Start, Complete or Fail.
class GameAnalyticsController : public IDFAConsentStatusController {
 public:
  static GameAnalyticsController* Instance();

  void LevelStartEvent(int modeNo, int environmentNo, int levelNo);
  void LevelCompleteEvent(int modeNo, int environmentNo, int levelNo);
  void LevelFailEvent(int modeNo, int environmentNo, int levelNo);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static engine::Static<engine::Ref<GameAnalyticsController>> instance{};
};

}  // namespace game
