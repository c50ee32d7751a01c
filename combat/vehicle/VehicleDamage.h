#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "packages/weapons/DamageReceiver.h"

namespace engine {
class Rigidbody;
}
namespace vehicle {
class VehicleController;
}

namespace game {

class RewardOnDeath;

// The damage model of every vehicle: hit points, projectile and ram damage, the damage
// looks, the player's low-health warnings and the death into loose debris.
class VehicleDamage : public engine::Component, public weapons::DamageReceiver {
 public:
  engine::Event<> onDeathEvent;
  engine::Ref<engine::GameObject> Effect;  // a template
  float HP = 100.0f;
  int maxXp = 100;
  engine::Ref<engine::GameObject> LatestHit;
  engine::Ref<RewardOnDeath> rewardOnDeath;
  engine::Ref<engine::GameObject> smokeEffect;
  float smokeDamage = 0.0f;
  float tyresDamages = 0.0f;
  engine::Ref<engine::GameObject> tyre;
  float lastParticleShow = 0.0f;
  float delayBetweenParticles = 0.5f;
  float lastTimeHealthPannelShown = 0.0f;
  std::string targetTag;
  int hitDamage = 10;

  void ApplyDamage(const weapons::DamageRecord& record) override;
  void ApplyDamage(int damage);
  void Dead();
  void RecoverHealth(float value);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool Shielded() const;
  bool LandedByThePlayer(const weapons::DamageRecord& record) const;
  void ShowDamageValue();
  void ShowLowHealthWarning() const;
  // A short shake of the chase camera, and a buzz when vibration is on.
  void FeelTheHit() const;
  void ShowHitRating(float angle) const;
  engine::GameObject& BuildWreck() const;
  void ReportDeath();
  void BreakIntoParts(engine::GameObject& wreck) const;

  engine::Ref<vehicle::VehicleController> vehicleController_;
  engine::Ref<engine::Rigidbody> body_;
  // Contacts are told after the physics step has already evened the speeds out.
  glm::vec3 velocityBeforeStep_{0.0f};
  // What dealt the latest hit: the one that wrecks the car takes the kill.
  weapons::DamageSource latestSource_ = weapons::DamageSource::Other;
};

}  // namespace game
