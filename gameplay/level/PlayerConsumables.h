#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace vehicle {
class VehicleController;
}

namespace game {

// On every vehicle template; acts only on the vehicle created with the "Player" tag. Shows the
// stored counts when the car spawns, refills its nitrous tank from the stored NOS refills and
// turns the held fire buttons into shots, one stored round per shot.
class PlayerConsumables : public engine::Component {
 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  vehicle::VehicleController* PlayerVehicle() const;

  engine::Ref<vehicle::VehicleController> vehicle_;
  // Game time of the last shot of each kind; 0 holds fire for one interval after the start.
  float lastBulletShotTime_ = 0.0f;
  float lastMissileShotTime_ = 0.0f;
};

}  // namespace game
