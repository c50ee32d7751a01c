/*
 * Offers the player's car a rocket or shield button when it drives over the pad, then hides the
 * pad and rearms it after a delay.
 */
#include "combat/pickups/PowerUpPad.h"

#include "combat/vehicle/CarController.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/MeshRenderer.h"
#include "persistence/Constants.h"

namespace game {

void PowerUpPad::OnTriggerEnter(engine::Collider& other) {
  if (taken_ || !other.gameObject().CompareTag(Constants::playerTag)) return;
  auto* powers = other.gameObject().GetComponentInParent<CarController>();
  // Leaving here keeps the pad armed when the collider belongs to no car controller.
  if (!powers) return;
  if (kind == Kind::Rocket)
    powers->showRocketButton();
  else
    powers->showShieldButton();
  Show(false);
  StartCoroutine(Rearm());
}

void PowerUpPad::Show(bool shown) {
  taken_ = !shown;
  // Hiding the renderers and not the object keeps the rearm routine running.
  for (engine::MeshRenderer* look : gameObject().GetComponentsInChildren<engine::MeshRenderer>())
    look->SetEnabled(shown);
}

engine::Routine PowerUpPad::Rearm() {
  co_await engine::Wait::Seconds(rearmSeconds);
  Show(true);
}

}  // namespace game
