/*
 * Runs one delay routine per enable, which waits in game or real time, raises onDisable and then
 * switches the object off. The tutorial check stands apart from that timer and acts only while the
 * stored IsTutorialCompleted value is 0, which is also what a missing entry reads as.
 */
#include "foundation/WaitAndDisable.h"

#include "engine/Engine.h"
#include "engine/store/Prefs.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/TutorialPanels.h"

namespace game {

void WaitAndDisable::OnEnable() {
  // A component switched off and on keeps its routine running; cancel it.
  delayRoutine_.Stop();
  delayRoutine_ = StartCoroutine(DisableAfterWait());
  onEnable.Invoke();
}

engine::Routine WaitAndDisable::DisableAfterWait() {
  if (isRealtime)
    co_await engine::Wait::RealSeconds(waitTime);
  else
    co_await engine::Wait::Seconds(waitTime);
  // Listeners run before this routine switches the object off, so they can still use it while it
  // is shown.
  onDisable.Invoke();
  gameObject().SetActive(false);
}

void WaitAndDisable::CheckForTutorialLevel() {
  if (engine::Prefs::GetInt("IsTutorialCompleted", 0) != 0) return;
  const TutorialPanels* panels = engine::FindObjectOfType<TutorialPanels>();
  if (!panels) {
    GameDebugExtensions::LogWarning("No gameplay registry to show the tutorial panels", this, true);
    return;
  }
  if (engine::GameObject* reward = panels->GetRewardPannel()) reward->SetActive(true);
  if (engine::GameObject* hud = panels->GetGamePlayHud()) hud->SetActive(false);
}

}  // namespace game
