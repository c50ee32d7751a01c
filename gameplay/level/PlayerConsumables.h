#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "gameplay/level/MissileLock.h"

namespace vehicle {
class VehicleController;
}
namespace weapons {
class WeaponController;
}

namespace game {

class GameObjectsContainer;

// On every vehicle template; acts only on the vehicle created with the "Player" tag. Shows the
// stored counts when the car spawns, refills its nitrous tank from the stored NOS refills and
// turns the held fire buttons into shots, one stored round per shot. Its missile launcher locks
// on to the enemy held ahead, and missiles fired then home on it.
class PlayerConsumables : public engine::Component {
 public:
  const MissileLock& missileLock() const { return lock_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  vehicle::VehicleController* PlayerVehicle() const;

  void TrackLock(weapons::WeaponController& arms, const GameObjectsContainer& registry);

  engine::Ref<vehicle::VehicleController> vehicle_;
  MissileLock lock_;
  // Game time of the last shot of each kind; 0 holds fire for one interval after the start.
  float lastBulletShotTime_ = 0.0f;
  float lastMissileShotTime_ = 0.0f;
};

}  // namespace game
