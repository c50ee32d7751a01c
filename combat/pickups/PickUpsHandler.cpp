/*
 * Shows a pick-up effect on the vehicle for two seconds. The three public triggers differ just in
 * the object they pass to Show, which activates it and starts a routine to switch it off.
 */
#include "combat/pickups/PickUpsHandler.h"

namespace game {
namespace {

constexpr float kEffectSeconds = 2.0f;

}  // namespace

void PickUpsHandler::HealthPickedUpEffectTrigger() { Show(healthPickUpEffect); }

void PickUpsHandler::OilPickUpEffectTrigger() { Show(oilPickUpEffect); }

void PickUpsHandler::CompanionPickUpEffectTrigger() { Show(companionPickUpEffect); }

void PickUpsHandler::Show(const engine::Ref<engine::GameObject>& effect) {
  if (!effect) return;
  effect->SetActive(true);
  StartCoroutine(DisableObject(kEffectSeconds, effect));
}

engine::Routine PickUpsHandler::DisableObject(float timeValue,
                                              engine::Ref<engine::GameObject> objectToDisable) {
  co_await engine::Wait::Seconds(timeValue);
  // Checked again because the effect may have been destroyed during the wait.
  if (objectToDisable) objectToDisable->SetActive(false);
}

}  // namespace game
