/*
 * Holds a car's health and takes it from first hit to wreck. Both ApplyDamage forms lower HP
 * unless the shield is up, then either hand a nearly dead player to the recovery panel or call
 * Dead. Collisions feed in as ram damage, worked out from the speeds, the closing speed and the
 * angle between the headings. Dead builds a separate wreck object, reports the kill or the lost
 * level, moves the car's meshes onto the wreck and destroys the car. RecoverHealth goes the other
 * way and undoes the visible damage.
 */
#include "combat/vehicle/VehicleDamage.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string_view>

#include "audio/GlobalAudioPlayer.h"
#include "combat/effects/HitFlash.h"
#include "combat/pickups/RewardOnDeath.h"
#include "combat/vehicle/CarController.h"
#include "combat/vehicle/EnemyDeadAI.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Handheld.h"
#include "engine/ui/Animator.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "foundation/OtherExtentions.h"
#include "frontend/settings/SettingManager.h"
#include "gameplay/hud/CombatHud.h"
#include "gameplay/hud/LowHealthWarning.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/LevelController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/ObjectPool.h"
#include "packages/weapons/PooledObject.h"
#include "persistence/Constants.h"

namespace game {
namespace {

// Share of full health below which the smoke starts and the tyre is bent.
constexpr float kDamageLookShare = 0.25f;
constexpr float kHandOverInterval = 10.0f;
constexpr float kWreckSeconds = 5.0f;
constexpr float kPartMass = 9999.0f;
constexpr float kBentTyreYaw = 10.0f;

constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kYellow{255.0f / 255.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// What is left of the paint after the fire.
constexpr float kHitShakeMetres = 0.15f;
constexpr float kHitShakeSeconds = 0.25f;

engine::Color Charred(engine::Color paint) {
  // Keeps a faint trace of the old colour: white becomes 0.16, 0.135, 0.13 and black 0.06, 0.055,
  // 0.05. Alpha is unchanged.
  return {0.06f + paint.r * 0.1f, 0.055f + paint.g * 0.08f, 0.05f + paint.b * 0.08f, paint.a};
}

void SetLabel(const UI::Label& label, const std::string& text, engine::Color color) {
  if (!label) return;
  label->text = text;
  label->color = color;
}

void UpdateHealthSlider() {
  if (GameController* controller = GameController::Instance()) controller->UpdateHealthSlider();
}

void HandOverToRecovery() {
  if (GameController* controller = GameController::Instance())
    controller->IsNearToDieDangerHealthZone();
}

bool LevelWinCalled() {
  GameStateHandler* state = GameStateHandler::Instance();
  return state && state->isLevelWinCalledFlag;
}

// Once the panel has been raised and put away with a not-now button it stays away, so a
// near-death hit must then take its normal course instead of waiting for a panel.
bool RecoveryPanelCanOpen() {
  GameStateHandler* state = GameStateHandler::Instance();
  return !state || !state->recoveryHealthPanelPopUpFlag;
}

// Below this closing speed two cars only touch; from the full speed on a ram hits at its full
// strength, so a nudge while grinding along an enemy is no weapon.
constexpr float kTouchSpeed = 3.0f;
constexpr float kFullRamSpeed = 12.0f;
// The car that drives a ram takes this share of what it dealt: ramming is a last resort.
constexpr float kRamRecoilShare = 0.5f;

float RamStrength(float closingSpeed) {
  // Rises in a straight line between the two speeds: 3 gives 0, 7.5 gives 4.5 / 9 = 0.5, and 12 or
  // more gives 1.
  return std::clamp((closingSpeed - kTouchSpeed) / (kFullRamSpeed - kTouchSpeed), 0.0f, 1.0f);
}

// Ram damage by the angle between the two headings and who was faster.
float RamDamage(int hitDamage, float angle, bool faster) {
  // With a hitDamage of 25 and headings under 60 degrees apart, the faster car deals 25 and the
  // slower 12, as the integer halving drops the remainder. At 90 degrees they deal 17.5 and 8.75.
  if (angle < 60.0f)
    return faster ? static_cast<float>(hitDamage) : static_cast<float>(hitDamage / 2);
  const float share = angle < 120.0f ? 0.7f : 0.3f;
  return faster ? hitDamage * share : hitDamage * share * 0.5f;
}

float AngleBetween(glm::vec3 a, glm::vec3 b) {
  const float cosine = glm::dot(glm::normalize(a), glm::normalize(b));
  // Rounding can carry the cosine a hair past 1, where acos would return NaN.
  return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

// The wreck burns and smokes where it stopped, its bits flung round it.
void AddWreckEffects(engine::GameObject& wreck) {
  for (const char* name : {"wreckFire", "wreckSmoke", "wreckDebris"}) {
    auto& effect = engine::GameObject::Create(name, &wreck);
    effect.transform().localPosition = {0.0f, 1.0f, 0.0f};
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    // Fire and smoke loop while the debris plays once. The string_view makes this a comparison of
    // text; two plain char pointers would compare addresses.
    particles.loop = name != std::string_view("wreckDebris");
    particles.duration = kWreckSeconds;
  }
}

}  // namespace

// Full health is whatever HP holds at this point, cut to a whole number: 150 gives a maxXp of 150
// and both limits at 37.5. It has to run before OnEnable, which refills HP from maxXp.
void VehicleDamage::Awake() {
  body_ = GetComponent<engine::Rigidbody>();
  vehicleController_ = GetComponent<vehicle::VehicleController>();
  maxXp = static_cast<int>(HP);
  smokeDamage = HP * kDamageLookShare;
  tyresDamages = HP * kDamageLookShare;
}

void VehicleDamage::OnEnable() { HP = static_cast<float>(maxXp); }

void VehicleDamage::Start() {
  rewardOnDeath = GetComponent<RewardOnDeath>();
  if (rewardOnDeath)
    onDeathEvent.AddListener([reward = rewardOnDeath] {
      if (reward) reward->GiveReward();
    });
}

void VehicleDamage::FixedUpdate() {
  // The physics step has already changed the velocity by the time a collision is reported, so the
  // speed before impact is saved here for OnCollisionEnter.
  if (body_) velocityBeforeStep_ = body_->velocity();
}

void VehicleDamage::ApplyDamage(const weapons::DamageRecord& record) {
  ShowDamageValue();
  // Below zero no further hit counts, so a player waiting on the recovery panel is not killed by
  // the next bullet. The damage particles above still show for a hit that is refused.
  if (HP < 0.0f || Shielded()) return;
  HP -= record.Damage;
  LatestHit = record.Owner;
  // ReportDeath credits the kill to this source, so the last hit taken decides which weapon gets
  // it.
  latestSource_ = record.Source;
  if (LandedByThePlayer(record)) CombatHud::ShotLanded(gameObject());
  if (tyre && tyre->activeInHierarchy() && HP < tyresDamages)
    tyre->transform().SetLocalEulerAngles({0.0f, kBentTyreYaw, 0.0f});
  OtherExtentions::SetActive(smokeEffect, HP < smokeDamage);
  UpdateHealthSlider();
  const bool isPlayer = gameObject().CompareTag(Constants::playerTag);
  if (isPlayer) {
    ShowLowHealthWarning();
    FeelTheHit();
  }
  // The integer division gives a twentieth of full health rounded down: for 150 the limit is 7, so
  // 7.5 HP is still above it.
  if (HP <= maxXp / 20 && isPlayer && RecoveryPanelCanOpen() &&
      engine::Time::time() > lastTimeHealthPannelShown + kHandOverInterval) {
    // Starts the ten seconds in which another near-death hit skips the panel and goes on to the
    // death check.
    lastTimeHealthPannelShown = engine::Time::time();
    // The recovery panel decides whether the vehicle dies.
    HandOverToRecovery();
    return;
  }
  if (HP <= 0.0f) Dead();
}

// For damage that comes as a bare number. LatestHit keeps its earlier value, the source becomes
// Other, and the smoke, tyre, low-health warning and camera shake are left alone. The ten-second
// interval of the other form does not apply here.
void VehicleDamage::ApplyDamage(int damage) {
  ShowDamageValue();
  if (HP < 0.0f || Shielded()) return;
  HP -= static_cast<float>(damage);
  latestSource_ = weapons::DamageSource::Other;
  UpdateHealthSlider();
  // Once the level is won, health still drops but leads neither to the panel nor to death.
  if (LevelWinCalled()) return;
  if (HP <= maxXp / 20 && gameObject().CompareTag(Constants::playerTag) && RecoveryPanelCanOpen()) {
    HandOverToRecovery();
    return;
  }
  if (HP <= 0.0f) Dead();
}

// A bullet or missile of the player's car on an enemy: the shooter is shown the hit.
bool VehicleDamage::LandedByThePlayer(const weapons::DamageRecord& record) const {
  const bool shot = record.Source == weapons::DamageSource::Bullet ||
                    record.Source == weapons::DamageSource::Missile;
  return shot && record.Owner && record.Owner->CompareTag(Constants::playerTag) &&
         gameObject().CompareTag(Constants::enemyTag);
}

// A raised shield power-up takes every hit: shots, blasts and rams.
bool VehicleDamage::Shielded() const {
  const auto* powers = GetComponent<CarController>();
  return powers && powers->IsSheildActive;
}

void VehicleDamage::ShowDamageValue() {
  if (!gameObject().CompareTag(Constants::enemyTag)) return;
  const float now = engine::Time::time();
  // Shows closer together than delayBetweenParticles are dropped, so rapid fire does not raise
  // particles for every bullet.
  if (lastParticleShow + delayBetweenParticles > now) return;
  lastParticleShow = now;
  if (GameController* controller = GameController::Instance())
    controller->PlayDamageValueParticles(transform().position());
}

void VehicleDamage::FeelTheHit() const {
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    if (vehicle::ChaseCamera* camera = registry->mainCameraChaseScript.get())
      camera->Shake(kHitShakeMetres, kHitShakeSeconds);
  if (SettingManager::GetVibrationFlag() == 1) engine::Handheld::Vibrate();
}

void VehicleDamage::ShowLowHealthWarning() const {
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    ApplyLowHealthWarning(registry->ui, HP, maxXp, false);
}

// Deals ram damage from this car to the one it met. If the other car's targetTag matches this one,
// its own component handles the same collision from its side.
void VehicleDamage::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !other->CompareTag(targetTag)) return;
  auto* victim = other->GetComponent<VehicleDamage>();
  if (!victim || !collision.rigidbody) return;
  const float angle = AngleBetween(other->transform().forward(), transform().forward());
  // Both speeds as they were when the two met.
  const float ownSpeed = glm::length(velocityBeforeStep_);
  // The relative velocity is taken as the other car's less this one's, so adding this car's own
  // gives back the other's.
  const float otherSpeed = glm::length(velocityBeforeStep_ + collision.relativeVelocity);
  const bool faster = ownSpeed > otherSpeed;
  const float strength = RamStrength(glm::length(collision.relativeVelocity));
  // A mere touch ends here, before any rating is shown or damage dealt.
  if (strength <= 0.0f) return;
  if (faster && gameObject().CompareTag(Constants::playerTag)) ShowHitRating(angle);
  // For example, 14 m/s into a car doing 5 the same way closes at 9, a strength of 2/3. With a
  // hitDamage of 30 the victim takes 20, and the faster car takes 10 back.
  const float dealt = RamDamage(hitDamage, angle, faster) * strength;
  victim->ApplyDamage(weapons::DamageRecord{dealt, {}, weapons::DamageSource::Ram});
  if (faster)
    ApplyDamage(weapons::DamageRecord{dealt * kRamRecoilShare, {}, weapons::DamageSource::Ram});
}

void VehicleDamage::ShowHitRating(float angle) const {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  // While one rating is on screen, later ones are dropped and not queued.
  if (!registry || !registry->ui.DamageInfoObject || registry->ui.DamageInfoObject->activeSelf())
    return;
  const UI& ui = registry->ui;
  OtherExtentions::SetActive(ui.DamageInfoObject, true);
  // The limits of 60 and 120 degrees are those of RamDamage, so the words match the damage only
  // while both are changed together.
  if (angle < 60.0f) {
    SetLabel(ui.DamageInfoObjectText, engine::Tr("MAX DAMAGE"), kRed);
    GlobalAudioPlayer::PlaySFXAtPosition("Perfect", transform().position());
  } else if (angle < 120.0f) {
    SetLabel(ui.DamageInfoObjectText, engine::Tr("GOOD HIT"), kYellow);
  } else {
    SetLabel(ui.DamageInfoObjectText, engine::Tr("BAD HIT"), engine::Color::White());
  }
}

// Ends the car, in an order that matters. The wreck copies the car's pose, the parts must leave
// for the wreck before the car's object is destroyed with its children, and the death event has to
// fire while its listener can still read the car's position for the reward.
void VehicleDamage::Dead() {
  // Hits that land in the same frame as the death must not count a second kill.
  if (gameObject().IsDestroying()) return;
  // The wreck chars the paint, not a hit's flash.
  if (auto* flash = GetComponent<HitFlash>()) flash->Restore();
  engine::GameObject& wreck = BuildWreck();
  // Played from the sound player's own object, so the blast outlives the car.
  GlobalAudioPlayer::PlaySFXAtPosition("Explosion", transform().position());
  ReportDeath();
  for (engine::WheelCollider* wheel : gameObject().GetComponentsInChildren<engine::WheelCollider>())
    engine::Destroy(wheel->gameObject());
  BreakIntoParts(wreck);
  onDeathEvent.Invoke();
  // The effects and car parts parented to the wreck go with it after five seconds.
  engine::Destroy(wreck, kWreckSeconds);
  engine::Destroy(gameObject());
}

engine::GameObject& VehicleDamage::BuildWreck() const {
  const glm::vec3 position = transform().position();
  const glm::quat rotation = transform().rotation();
  engine::GameObject& wreck = engine::GameObject::Create(gameObject().name + " Wreck");
  wreck.transform().SetPosition(position);
  wreck.transform().SetRotation(rotation);
  AddWreckEffects(wreck);
  if (!Effect) return wreck;
  weapons::ObjectPool* pool = weapons::ObjectPool::Global();
  if (pool && Effect->GetComponent<weapons::PooledObject>()) {
    // A pooled effect is not parented to the wreck, so destroying the wreck does not take it from
    // the pool.
    pool->Get(*Effect, position, rotation);
    return wreck;
  }
  engine::GameObject& effect = engine::Instantiate(*Effect, &wreck);
  effect.transform().SetPosition(position);
  effect.transform().SetRotation(rotation);
  return wreck;
}

void VehicleDamage::ReportDeath() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (gameObject().CompareTag(Constants::playerTag)) {
    LevelController* level = registry ? registry->levelController.get() : nullptr;
    GameController* controller = GameController::Instance();
    // A player's death loses the level only if the level's own fail condition holds.
    if (level && controller && level->CheckLevelFailCondition()) controller->LevelFail();
  } else if (gameObject().CompareTag(Constants::enemyTag)) {
    GlobalAudioPlayer::PlaySFXAtPosition("EnemyKilled", transform().position());
    if (GameStateHandler* state = GameStateHandler::Instance())
      state->killsByWeapon.Count(latestSource_);
    // Takes the car off the registry's enemy list first, so the list is already without it when
    // EnemyKilled runs.
    if (auto* enemy = GetComponent<EnemyDeadAI>()) enemy->OnDead.Invoke();
    if (GameController* controller = GameController::Instance()) controller->EnemyKilled();
  }
}

void VehicleDamage::BreakIntoParts(engine::GameObject& wreck) const {
  for (engine::MeshRenderer* renderer :
       gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
    engine::GameObject& part = renderer->gameObject();
    // A mesh on the car's root object stays behind, because Dead destroys that object.
    if (&part == &gameObject()) continue;
    renderer->color = Charred(renderer->color);
    if (!part.GetComponent<engine::Collider>())
      part.AddComponent<engine::MeshCollider>().SetMesh(renderer->mesh);
    // Also covers a mesh collider the part already had, since a moving rigidbody generally needs a
    // convex one.
    if (auto* hull = part.GetComponent<engine::MeshCollider>()) hull->SetConvex(true);
    auto* body = part.GetComponent<engine::Rigidbody>();
    if (!body) body = &part.AddComponent<engine::Rigidbody>();
    body->SetMass(kPartMass);
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    part.SetParent(&wreck, true);
  }
}

// The value is a share of full health: 0.5 on a maxXp of 150 adds 75, so 100 HP would reach 175
// and is held at 150.
void VehicleDamage::RecoverHealth(float value) {
  HP = std::min(HP + maxXp * value, static_cast<float>(maxXp));
  // From a quarter of full health upward the tyre is shown again and the bend that ApplyDamage
  // gave it is taken out.
  if (tyre && HP >= tyresDamages) {
    tyre->SetActive(true);
    tyre->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  }
  OtherExtentions::SetActive(smokeEffect, HP <= smokeDamage);
  UpdateHealthSlider();
  if (vehicleController_) vehicleController_->repairNow = true;
}

}  // namespace game
