/*
 * Pushes the rocket forward once at start and handles its first contact only: an explosion copy is
 * placed there, and a tagged enemy takes damage. The damage goes to the enemy's HealthScript if it
 * has one, otherwise through the general damage delivery. The rocket itself is removed after a
 * delay.
 */
#include "combat/weapons/rocketController.h"

#include "combat/weapons/HealthScript.h"
#include "engine/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/GameDebugExtensions.h"
#include "packages/weapons/DamageReceiver.h"
#include "persistence/Constants.h"

namespace game {
namespace {

constexpr float kLaunchForce = 2.0e7f;
constexpr float kRocketDamage = 1000.0f;
constexpr float kExplosionSeconds = 1.3f;
constexpr float kRocketSeconds = 2.0f;
const std::string kRocketTag = "Bullet";

}  // namespace

void rocketController::Start() {
  auto* body = GetComponent<engine::Rigidbody>();
  if (!body) {
    GameDebugExtensions::LogWarning("The rocket has no Rigidbody to push", this, true);
    return;
  }
  body->AddForce(transform().forward() * kLaunchForce);
}

void rocketController::OnCollisionEnter(const engine::Collision& collision) {
  // The rocket lasts 2 more seconds after its first contact, so later touches must not explode or
  // hurt again.
  if (exploded_) return;
  exploded_ = true;
  if (explosion) {
    engine::GameObject& blast = engine::Instantiate(*explosion);
    blast.transform().SetPosition(transform().position());
    blast.transform().SetRotation(transform().rotation());
    engine::Destroy(blast, kExplosionSeconds);
  }
  engine::GameObject* struck = collision.gameObject;
  // Both tags must match; otherwise the rocket still explodes but deals no damage.
  if (struck && struck->CompareTag(Constants::enemyTag) && gameObject().CompareTag(kRocketTag)) {
    // Level enemies carry the vehicle damage model instead: a rocket must hurt them too.
    if (auto* health = struck->GetComponent<HealthScript>())
      health->Damage(kRocketDamage);
    else
      weapons::DeliverDamage(*struck, {kRocketDamage, {}, weapons::DamageSource::Missile});
  }
  engine::Destroy(gameObject(), kRocketSeconds);
}

}  // namespace game
