/*
 * Fires projectiles taken from the global pool and keeps count of clips and reloads. TryFire
 * passes through Ready, then canFire, then Launch, and only afterwards updates the time and the
 * clip, so a refused shot uses up nothing here. BeginReload starts a coroutine that refills the
 * clip after reloadTime; the reloading flag blocks shots until that ends or OnDisable cancels it.
 */
#include "packages/weapons/WeaponLauncher.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"
#include "packages/weapons/ObjectPool.h"
#include "packages/weapons/Ownership.h"

namespace weapons {

bool WeaponLauncher::TryFire() {
  if (!Ready()) return false;
  if (canFire && !canFire()) return false;
  Launch();
  nextFireTime = engine::Time::time();
  --shotsLeft;
  // Comes before onShot, so when the clip's last shot starts a reload, listeners already see
  // reloading set.
  if (shotsLeft <= 0) BeginReload();
  onShot.Invoke();
  return true;
}

engine::GameObject& WeaponLauncher::muzzlePoint() const { return muzzle ? *muzzle : gameObject(); }

void WeaponLauncher::Start() {
  if (projectile && prewarmCount > 0)
    ObjectPool::GetOrCreateGlobal().Prewarm(*projectile, prewarmCount);
}

void WeaponLauncher::OnDisable() {
  // A reload cut short starts again at the next try.
  reload_.Stop();
  reloading = false;
}

bool WeaponLauncher::Ready() {
  if (!isActiveAndEnabled() || reloading) return false;
  if (!(engine::Time::time() > nextFireTime + fireInterval)) return false;
  // Also picks up a reload that OnDisable cancelled. With no full clips left BeginReload does
  // nothing, and each try is refused until shots or clips are added.
  if (shotsLeft <= 0) {
    BeginReload();
    return false;
  }
  const bool fireable =
      projectile && (projectile->GetComponent<Bullet>() || projectile->GetComponent<Missile>());
  // Tried every time the trigger is held, so the warning is given once per launcher.
  if (!fireable && !warnedNoProjectile_) {
    warnedNoProjectile_ = true;
    engine::Log::Warning("Launcher '" + gameObject().name +
                         "' cannot fire: its projectile is missing or is neither a bullet nor "
                         "a missile");
  }
  return fireable;
}

void WeaponLauncher::Launch() {
  const engine::Transform& from = muzzlePoint().transform();
  engine::GameObject& shooter = FindOwnerVehicle(gameObject());
  const DamageRecord record{damage, engine::Ref<engine::GameObject>(&shooter)};
  engine::GameObject& shot =
      ObjectPool::GetOrCreateGlobal().Get(*projectile, from.position(), from.rotation());
  if (auto* bullet = shot.GetComponent<Bullet>()) {
    bullet->Launch(from.forward(), projectileSpeed, range, record, &shooter);
  } else if (auto* missile = shot.GetComponent<Missile>()) {
    // Relative to a car driving forward, so the car does not run into its own missile.
    const auto* body = shooter.GetComponent<engine::Rigidbody>();
    // Only forward motion counts: at projectileSpeed 300, a car moving at 20 along the muzzle axis
    // launches at 320, while one reversing at 5 still launches at 300.
    const float carried = body ? std::max(0.0f, glm::dot(body->velocity(), from.forward())) : 0.0f;
    missile->Launch(projectileSpeed + carried, record, &shooter, target.get());
  }
}

void WeaponLauncher::BeginReload() {
  // A clipSize of 0 or less never reloads, since each refill would spend a full clip and leave the
  // current one empty.
  if (reloading || clipSize <= 0 || fullClips <= 0) return;
  reloading = true;
  reload_ = StartCoroutine(Reload());
}

engine::Routine WeaponLauncher::Reload() {
  co_await engine::Wait::Seconds(reloadTime);
  // The game may have rewritten the clips from its stored count meanwhile.
  if (fullClips > 0) {
    --fullClips;
    shotsLeft = clipSize;
  }
  reloading = false;
}

}  // namespace weapons
