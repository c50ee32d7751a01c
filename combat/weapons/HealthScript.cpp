/*
 * Keeps a health count that Damage lowers, and swaps the object for its wreck once the count drops
 * below zero. Objects with the enemy tag also get their bar scaled, smoke when badly hurt and a
 * coin reward on death. Start overwrites the count, so hits must come after it. Hide later
 * switches the whole object off.
 */
#include "combat/weapons/HealthScript.h"

#include "foundation/GameDebugExtensions.h"
#include "persistence/Constants.h"
#include "persistence/PersistentKeys.h"

namespace game {
namespace {

constexpr int kCoinsPerDestroyedEnemy = 1000;
constexpr float kSmokeFromHealthShare = 0.35f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetActive(const HealthScript::Objects& objects, bool active) {
  for (const auto& object : objects) SetActive(object, active);
}

}  // namespace

void HealthScript::Start() {
  if (startingHealth <= 0.0f)
    GameDebugExtensions::LogWarning("HealthScript needs a positive starting health", this, true);
  currentHealth = startingHealth;
}

void HealthScript::Damage(float d) {
  currentHealth -= d;
  if (gameObject().CompareTag(Constants::enemyTag)) {
    // A starting health that is not positive gives share 0, which avoids the division and brings
    // smoke on the first hit.
    const float share = startingHealth > 0.0f ? currentHealth / startingHealth : 0.0f;
    if (HealthBar) {
      engine::Transform& bar = HealthBar->transform();
      bar.localScale = {bar.localScale.x, bar.localScale.y, share};
    }
    // Disabling the component below makes this branch run once, so further hits pay no more coins.
    // Health of exactly 0 is not yet destroyed.
    if (currentHealth < 0.0f && enabled()) {
      keys::enemyKillCoins.Set(keys::enemyKillCoins.Get() + kCoinsPerDestroyedEnemy);
      SetActive(HealthBar, false);
      SetEnabled(false);
      SetActive(Wheel, false);
      StartCoroutine(Hide());
    } else if (share <= kSmokeFromHealthShare) {
      SetActive(SmokeParticle, true);
    }
  }
  if (currentHealth < 0.0f) {
    ShowWreck();
    StartCoroutine(Hide());
  }
}

void HealthScript::ShowWreck() {
  currentHealth = 0.0f;
  SetActive(NotDestroyedObjects, false);
  SetActive(destroyedObjects, true);
}

engine::Routine HealthScript::Hide() {
  co_await engine::Wait::Seconds(0.1);
  // A further hit may have come in meanwhile.
  if (currentHealth < 0.0f) {
    currentHealth = 0.0f;
    SetActive(NotDestroyedObjects, false);
    co_await engine::Wait::Seconds(0.3);
    SetActive(destroyedObjects, true);
    StartCoroutine(Hide());
  }
  co_await engine::Wait::Seconds(3.5);
  gameObject().SetActive(false);
}

}  // namespace game
