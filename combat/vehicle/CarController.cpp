/*
 * Keeps a car's rocket and shield offers and carries them out. A rocket offer shows its button and
 * runs down in Update, and firing or running out hides the button again. A shield offer has no
 * countdown: its button stays until HideShieldButton, which also raises the shield.
 * ShieldController then calls back to clear IsSheildActive, the flag VehicleDamage reads to turn
 * hits away.
 */
#include "combat/vehicle/CarController.h"

#include "combat/vehicle/ShieldController.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/Constants.h"

namespace game {
namespace {

constexpr float kRocketOfferSeconds = 10.0f;

}  // namespace

void CarController::Start() {
  const GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !gameObject().CompareTag(Constants::playerTag)) return;
  // Buttons already set on the car are kept, and only the empty ones come from the HUD.
  if (!RocketButton) RocketButton = registry->ui.RocketButton;
  if (!ShieldButton) ShieldButton = registry->ui.ShieldButton;
}

void CarController::showRocketButton() {
  HasRocket = true;
  // A second offer while one is open starts the ten seconds afresh and does not add to them.
  rocketTime = kRocketOfferSeconds;
  OtherExtentions::SetActive(RocketButton, true);
}

void CarController::Update() {
  if (!HasRocket) return;
  if (rocketTime <= 0.0f)
    HideRocketButton();
  else
    rocketTime -= engine::Time::deltaTime();
}

void CarController::HideRocketButton() {
  HasRocket = false;
  OtherExtentions::SetActive(RocketButton, false);
}

void CarController::FireRocket() {
  if (!rocket || !rocketinstiatepos) {
    GameDebugExtensions::LogWarning("No rocket or launch point to fire from", this, true);
    return;
  }
  engine::GameObject& shot = engine::Instantiate(*rocket);
  shot.transform().SetPosition(rocketinstiatepos->transform().position());
  if (lookat) shot.transform().LookAt(lookat->transform().position());
  HideRocketButton();
}

void CarController::showShieldButton() { OtherExtentions::SetActive(ShieldButton, true); }

void CarController::HideShieldButton() {
  ActiveShield();
  OtherExtentions::SetActive(ShieldButton, false);
}

void CarController::ActiveShield() {
  IsSheildActive = true;
  engine::GameObject* shield = Shield.get();
  if (!shield) return;
  shield->SetActive(true);
  // The callback comes seconds later, when the car may be gone, so it holds a reference it can
  // test.
  engine::Ref<CarController> self(this);
  if (auto* timer = shield->GetComponent<ShieldController>())
    timer->ShieldTimer([self] {
      if (self) self->isSheild();
    });
}

void CarController::isSheild() { IsSheildActive = false; }

}  // namespace game
