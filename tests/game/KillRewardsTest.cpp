/*
 * Checks what a kill leaves in the scene: the pickup dropped under a dead enemy, the money and
 * death burst played by the controller, and the damage values shown over a hit enemy. Each test
 * triggers the effect directly or through damage, then finds the results by object name, since the
 * spawned copies keep their template's name. The templates come from the prefab container that the
 * registry points to, so a test that needs other templates has to swap that container before it
 * triggers the effect.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <string>
#include <vector>

#include "DamageFixture.h"
#include "engine/Random.h"
#include "engine/Time.h"

using game::RewardOnDeath;

namespace {

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

// Keeps the first match in visiting order and ignores later ones of the same name. The result is
// null when nothing matches, so callers assert on it before reading the object.
engine::GameObject* FindNamed(const std::string& name) {
  engine::GameObject* found = nullptr;
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject& object) {
        if (!found && object.name == name) found = &object;
      },
      true);
  return found;
}

// The death bursts in the scene: copies of the effect templates.
std::vector<engine::GameObject*> Bursts() {
  // The tests count one burst after one trigger, which works because the walk does not meet the
  // templates themselves, only their copies.
  std::vector<engine::GameObject*> found;
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject& object) {
        if (object.name == "Sparks" || object.name == "Flames" || object.name == "NeverPicked")
          found.push_back(&object);
      },
      true);
  return found;
}

}  // namespace

class KillRewardsTest : public DamageTest {
 protected:
  // Puts the reward component on a bare object, so GiveReward can be called without spawning and
  // killing an enemy. The component belongs to that object, and the returned reference is valid as
  // long as the object lives.
  RewardOnDeath& Dropper(glm::vec3 position) {
    engine::GameObject& object = engine::GameObject::Create("DeadCar");
    object.transform().SetPosition(position);
    return object.AddComponent<RewardOnDeath>();
  }

  // Swaps the registry's templates for a copy with other kill rewards and death effects.
  void SetTemplates(std::vector<engine::GameObject*> rewards,
                    std::vector<engine::GameObject*> bursts) {
    // The container is held by shared pointer, so it is copied before being edited: other holders
    // of the old one see no change, and the registry alone is pointed to the new one.
    auto prefabs = std::make_shared<game::PrefabsContainer>(*registry->prefabsContainer);
    prefabs->rewardsOnKill.clear();
    // The entries get a deleter that does nothing, so they do not own the templates. Whoever
    // passes a template in has to keep it alive while the registry uses this container.
    for (engine::GameObject* reward : rewards)
      prefabs->rewardsOnKill.emplace_back(reward, [](engine::GameObject*) {});
    prefabs->deathEffectsParticles.clear();
    for (engine::GameObject* effect : bursts)
      prefabs->deathEffectsParticles.emplace_back(effect, [](engine::GameObject*) {});
    registry->prefabsContainer = prefabs;
  }
};

// ---- the reward dropped under a dead enemy ----

TEST_F(KillRewardsTest, TheRewardLandsOnTheGroundFacingOutOfIt) {
  engine::GameObject& ramp = engine::GameObject::Create("Ramp");
  ramp.transform().SetPosition({50.0f, 0.0f, 0.0f});
  // The tilt makes the ramp's up vector differ from the world's, so a reward that merely pointed
  // straight up would fail the check on the ramp. The ramp spans x 45 to 55, far from the drop at
  // x -20.
  ramp.transform().SetEulerAngles({-30.0f, 0.0f, 0.0f});
  ramp.AddComponent<engine::BoxCollider>().SetSize({10.0f, 0.2f, 10.0f});
  const glm::vec3 rampUp = ramp.transform().up();

  RewardOnDeath& onFlat = Dropper({-20.0f, 1.0f, 0.0f});
  onFlat.GiveReward();
  ASSERT_TRUE(onFlat.rewardInstantiated);
  EXPECT_LT(Distance(onFlat.rewardInstantiated->transform().position(), {-20.0f, 0.0f, 0.0f}),
            1e-3f);
  // The pickup's forward axis, not its up axis, is what follows the ground normal; on level ground
  // that is (0, 1, 0).
  EXPECT_LT(Distance(onFlat.rewardInstantiated->transform().forward(), {0.0f, 1.0f, 0.0f}), 1e-2f);

  RewardOnDeath& onRamp = Dropper({50.0f, 1.5f, 0.0f});
  onRamp.GiveReward();
  ASSERT_TRUE(onRamp.rewardInstantiated);
  EXPECT_LT(Distance(onRamp.rewardInstantiated->transform().forward(), rampUp), 1e-2f);
  EXPECT_EQ(onRamp.rewardInstantiated->name, "HealthPickUp");
}

TEST_F(KillRewardsTest, WithNoGroundWithinThreeUnitsTheRewardHangsHalfAUnitBelow) {
  // The yaw of 45 degrees marks the template's own rotation, which has to survive when there is no
  // ground normal to align with.
  rewardTemplate->transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
  RewardOnDeath& dropper = Dropper({-20.0f, 3.2f, 0.0f});  // the ground is 3.2 below
  dropper.GiveReward();
  ASSERT_TRUE(dropper.rewardInstantiated);
  engine::Transform& drop = dropper.rewardInstantiated->transform();
  // 3.2 - 0.5 = 2.7: the drop is measured from the dropper, not from the ground.
  EXPECT_LT(Distance(drop.position(), {-20.0f, 2.7f, 0.0f}), 1e-3f);
  EXPECT_NEAR(drop.eulerAngles().y, 45.0f, 1e-2f);
}

TEST_F(KillRewardsTest, NoRewardTemplatesDropNothing) {
  SetTemplates({}, {});
  RewardOnDeath& dropper = Dropper({-20.0f, 1.0f, 0.0f});
  dropper.GiveReward();
  EXPECT_FALSE(dropper.rewardInstantiated);
  EXPECT_EQ(FindNamed("HealthPickUp"), nullptr);
}

TEST_F(KillRewardsTest, AnEnemyDeathDropsItsReward) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f});
  Seconds(1.0);
  // Copied before the damage, because the death may remove the enemy and its transform with it.
  const glm::vec3 at = enemy.transform().position();
  DamageOf(enemy).ApplyDamage(weapons::DamageRecord{150.0f, {}});
  engine::GameObject* drop = FindNamed("HealthPickUp");
  ASSERT_NE(drop, nullptr);
  EXPECT_NEAR(drop->transform().position().x, at.x, 1e-3f);
  EXPECT_NEAR(drop->transform().position().z, at.z, 1e-3f);
  EXPECT_NEAR(drop->transform().position().y, 0.0f, 1e-3f);
}

// ---- the controller's kill effects ----

TEST_F(KillRewardsTest, RewardOnKillPlacesARewardAtThePoint) {
  engine::GameObject& point = engine::GameObject::Create("point");
  // Position and yaw both differ from the defaults, so the checks below can tell that each was
  // taken from the point.
  point.transform().SetPosition({3.0f, 1.0f, 4.0f});
  point.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  controller->RewardOnKill(point);
  engine::GameObject* drop = FindNamed("HealthPickUp");
  ASSERT_NE(drop, nullptr);
  EXPECT_LT(Distance(drop->transform().position(), {3.0f, 1.0f, 4.0f}), 1e-4f);
  EXPECT_NEAR(drop->transform().eulerAngles().y, 90.0f, 1e-2f);

  SetTemplates({}, {});
  controller->RewardOnKill(point);  // nothing to drop, nothing breaks
}

TEST_F(KillRewardsTest, TheDeathBurstPaysOutMoneyAndAnEffectThatIsNeverTheLastEntry) {
  engine::GameObject& point = engine::GameObject::Create("point");
  point.transform().SetPosition({3.0f, 1.0f, 4.0f});
  engine::GameObject* upwords = registry->particleMoneyUpwords.get();
  // Placed away from the point at (3, 1, 4), so the check on the clone shows that it appears where
  // its template stands and not where the car died.
  upwords->transform().SetPosition({1.0f, 2.0f, 3.0f});

  controller->TriggerDeathParticleEffect(point);
  EXPECT_TRUE(registry->particleMoneyOnKill->GetComponent<engine::ParticleSystem>()->isPlaying());
  // Two children are there beforehand, so the clone is the third, at index 2. The count falls back
  // to two once it expires.
  ASSERT_EQ(effects->childCount(), 3u);
  engine::GameObject& clone = effects->GetChild(2);
  EXPECT_EQ(clone.name, upwords->name);
  EXPECT_TRUE(clone.activeSelf());
  EXPECT_FALSE(upwords->activeSelf());
  EXPECT_LT(Distance(clone.transform().position(), {1.0f, 2.0f, 3.0f}), 1e-4f);
  EXPECT_EQ(point.childCount(), 0u) << "not under the dying car";
  ASSERT_EQ(Bursts().size(), 1u);
  EXPECT_LT(Distance(Bursts()[0]->transform().position(), {3.0f, 1.0f, 4.0f}), 1e-4f);

  // The checks at 1.9 and 2.1 seconds bracket the money clone's life of two seconds. The burst is
  // still there at 2.1 and gone by 3.1.
  Seconds(1.9);
  EXPECT_EQ(effects->childCount(), 3u);
  Seconds(0.2);
  EXPECT_EQ(effects->childCount(), 2u);
  EXPECT_EQ(Bursts().size(), 1u);
  Seconds(1.0);
  EXPECT_TRUE(Bursts().empty());

  // The seed makes the 40 picks repeatable. No time passes between them and the count, so no burst
  // has expired yet, and a single "NeverPicked" among them would make the set differ.
  engine::Random::InitState(7);
  std::set<std::string> picked;
  for (int i = 0; i < 40; ++i) controller->TriggerDeathParticleEffect(point);
  for (const engine::GameObject* burst : Bursts()) picked.insert(burst->name);
  EXPECT_EQ(picked, (std::set<std::string>{"Sparks", "Flames"}));
}

TEST_F(KillRewardsTest, TheDeathBurstOutlivesTheCarItWasPlayedFor) {
  engine::GameObject& car = engine::GameObject::Create("car");
  controller->TriggerDeathParticleEffect(car);
  engine::Destroy(car);
  // Gives the destruction time to be carried out. A burst parented to the car would vanish along
  // with it.
  Frames(2);
  EXPECT_EQ(Bursts().size(), 1u);
}

TEST_F(KillRewardsTest, ASingleDeathEffectIsAlwaysPickedAndNoneIsNoFault) {
  engine::GameObject& point = engine::GameObject::Create("point");
  // With one entry, the rule that leaves out the last would leave nothing to choose from, so this
  // case has to pick the entry itself.
  SetTemplates({rewardTemplate.get()}, {deathEffects[2].get()});
  controller->TriggerDeathParticleEffect(point);
  ASSERT_EQ(Bursts().size(), 1u);
  EXPECT_EQ(Bursts()[0]->name, "NeverPicked");

  SetTemplates({rewardTemplate.get()}, {});
  controller->TriggerDeathParticleEffect(point);
  // Still one, the burst of the previous call: an empty list adds none.
  EXPECT_EQ(Bursts().size(), 1u);
}

// ---- damage values over enemies ----

TEST_F(KillRewardsTest, DamageValuesShowOnScreenOverTheHitEnemyAtMostEveryHalfSecond) {
  engine::GameObject& enemy = SpawnEnemy({0.0f, 0.0f, 20.0f}, 0.0f, 1000.0f);
  Seconds(1.0);
  game::VehicleDamage& damage = DamageOf(enemy);
  // Taken before the hit, in screen coordinates. The value's transform is compared with it
  // directly, so it has to be placed in screen space and not at the enemy's world position.
  const glm::vec3 screen = camera->WorldToScreenPoint(enemy.transform().position());

  damage.ApplyDamage(weapons::DamageRecord{1.0f, {}});
  const float shownAt = engine::Time::time();
  EXPECT_FLOAT_EQ(damage.lastParticleShow, shownAt);
  // Either of the two systems may be the one used. If neither plays, this picks the second and the
  // assertion below fails.
  engine::ParticleSystem* shown = damageValues[0]->isPlaying() ? damageValues[0] : damageValues[1];
  ASSERT_TRUE(shown->isPlaying());
  EXPECT_LT(Distance(shown->transform().position(), screen), 1e-2f);

  // The second hit comes 0.3 seconds after the first and leaves the time stamp alone; the third
  // comes at 0.6, past the half second, and renews it. The third also goes through the overload
  // that takes a plain number.
  Seconds(0.3);
  damage.ApplyDamage(weapons::DamageRecord{1.0f, {}});
  EXPECT_FLOAT_EQ(damage.lastParticleShow, shownAt);
  Seconds(0.3);
  damage.ApplyDamage(1);
  EXPECT_FLOAT_EQ(damage.lastParticleShow, engine::Time::time());

  // A hit on the player shows no value, so the player's stamp keeps its initial zero.
  playerDamage->ApplyDamage(weapons::DamageRecord{1.0f, {}});
  EXPECT_FLOAT_EQ(playerDamage->lastParticleShow, 0.0f);
}
