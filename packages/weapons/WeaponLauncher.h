#pragma once

#include <functional>
#include <limits>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"

namespace weapons {

// One gun or rocket pod, on its own object so that a template can switch launchers on and
// off one by one. A shot needs: the launcher active, not reloading, the fire interval passed
// since the last shot, a shot left in the clip, and canFire (if set) agreeing. An emptied
// clip reloads from the full clips left, taking reloadTime.
class WeaponLauncher : public engine::Component {
 public:
  static constexpr int kBullets = 0;
  static constexpr int kMissiles = 1;

  int kind = kBullets;
  int clipSize = 10;
  int fullClips = 0;          // full clips left besides the current one
  int shotsLeft = 10;         // in the current clip
  float fireInterval = 0.1f;  // seconds of game time between shots
  // Game time of the last shot: the next leaves once it is more than fireInterval ago.
  float nextFireTime = -std::numeric_limits<float>::infinity();
  bool reloading = false;
  float reloadTime = 1.0f;  // seconds of game time
  bool showCrosshair = true;
  bool showHud = true;

  float damage = 10.0f;
  float range = 200.0f;  // how far a bullet flies
  float projectileSpeed = 300.0f;
  // Where shots leave, along its forward axis; this launcher's own object when empty.
  engine::Ref<engine::GameObject> muzzle;
  // The template a shot is a copy of (Bullet::CreateTemplate, Missile::CreateTemplate),
  // taken from the global pool.
  engine::Ref<engine::GameObject> projectile;
  // Copies of the projectile the pool keeps ready from the first frame.
  int prewarmCount = 8;
  // What a missile homes on; none flies straight.
  engine::Ref<engine::GameObject> target;

  // Asked last, right before a shot would leave: false refuses it (the game spends and checks
  // its stored ammunition here).
  std::function<bool()> canFire;
  // Raised after each shot (muzzle flash, sound, the game's bookkeeping).
  engine::Event<> onShot;

  // Fires one shot if the rules allow; true when it left.
  bool TryFire();
  engine::GameObject& muzzlePoint() const;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  bool Ready();
  void Launch();
  void BeginReload();
  engine::Routine Reload();

  engine::RoutineHandle reload_;
  bool warnedNoProjectile_ = false;
};

}  // namespace weapons
