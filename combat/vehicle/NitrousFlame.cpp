/*
 * Each frame sets the car's flame effects playing or stopped to match its VehicleController's
 * boost; without a controller they are stopped.
 */
#include "combat/vehicle/NitrousFlame.h"

#include "engine/ui/ParticleSystem.h"
#include "packages/vehicle/VehicleController.h"

namespace game {

void NitrousFlame::Update() {
  const auto* car = GetComponent<vehicle::VehicleController>();
  const bool boosting = car && car->isBoosting();
  for (const auto& flame : flames) {
    auto* particles = flame ? flame->GetComponent<engine::ParticleSystem>() : nullptr;
    if (particles) particles->SetPlaying(boosting);
  }
}

}  // namespace game
