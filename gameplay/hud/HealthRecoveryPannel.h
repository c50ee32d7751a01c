#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "persistence/HealthRecoveryTarget.h"

namespace game {

// The danger-zone panel: freezes play, counts ten seconds down in real time and offers a
// rewarded video that restores health, or the choice to give up.
class HealthRecoveryPannel : public engine::Component, public HealthRecoveryTarget {
 public:
  engine::Ref<engine::GameObject> health3DModel;
  engine::Ref<engine::Text> timerText;
  int _time = 10;

  void ConfirmToWatchVideo();
  void HealthRecoveryCallBack() override;
  void CancelHealthFill();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Countdown();
  void ShowTime();

  engine::RoutineHandle countdown_;
};

}  // namespace game
