/*
 * Builds the whole set of content templates for each test and inspects them as plain data, without
 * starting a level. The tests check that vehicles carry the components and tags that play depends
 * on, that each mode has the templates it can be asked for, and that difficulty rises from one
 * level to the next. Levels are boiled down to a few comparable numbers first, so neighbours can
 * be checked pair by pair. The engine has to be running before the content is built and until it
 * is released.
 */
#include <algorithm>

#include "combat/ai/AIGroup.h"
#include "combat/vehicle/EnemyDeadAI.h"
#include "combat/vehicle/PlayerDead.h"
#include "combat/vehicle/VehicleDamage.h"
#include "combat/weapons/EnemiesShootingReferences.h"
#include "engine/ui/MeshRenderer.h"
#include "gameplay/arena/CutSceneCameraInit.h"
#include "gameplay/content/ContentLibrary.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/level/LevelController.h"
#include "gameplay/level/PlayerConsumables.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "support/EngineFixture.h"

using game::PrefabsContainer;

namespace {

class GameContentTest : public EngineTest {
 protected:
  // A fresh build for each test, made after the engine starts, so that whatever it logs lands in
  // the captured log that ContentLoadsWithoutComplaint reads.
  void SetUp() override {
    EngineTest::SetUp();
    prefabs = game::ContentLibrary::Build();
  }
  // Drops this reference to the templates while the engine is still up.
  void TearDown() override {
    prefabs.reset();
    EngineTest::TearDown();
  }

  std::shared_ptr<const PrefabsContainer> prefabs;
};

// Returns the kinds in the order the search finds them, so comparing with a list checks number,
// order and kind at once.
std::vector<int> LauncherKinds(const engine::GameObject& vehicle) {
  std::vector<int> kinds;
  for (auto* launcher : vehicle.GetComponentsInChildren<weapons::WeaponLauncher>(true))
    kinds.push_back(launcher->kind);
  return kinds;
}

TEST_F(GameContentTest, ContentLoadsWithoutComplaint) {
  // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
  // log.
  EXPECT_TRUE(engine::Log::Captured().empty()) << engine::Log::Captured().front().message;
}

TEST_F(GameContentTest, PlayerVehiclesGrowStrongerWithTheIndexAndLookApart) {
  ASSERT_GE(prefabs->playerPrefabs.size(), 26u);
  std::vector<std::string> meshes;
  // Null for the first vehicle, which has nothing to be compared with. Each later one must beat
  // its direct predecessor, which makes the whole list strictly rising.
  const game::VehicleDamage* previous = nullptr;
  for (const auto& vehicle : prefabs->playerPrefabs) {
    ASSERT_NE(vehicle, nullptr);
    SCOPED_TRACE(vehicle->name);
    EXPECT_EQ(vehicle->tag, "Player");
    const auto* damage = vehicle->GetComponent<game::VehicleDamage>();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->targetTag, "Enemy");
    EXPECT_NE(vehicle->GetComponent<game::PlayerDead>(), nullptr);
    EXPECT_NE(vehicle->GetComponent<game::PlayerConsumables>(), nullptr);
    EXPECT_NE(vehicle->GetComponent<vehicle::VehicleController>(), nullptr);
    EXPECT_NE(vehicle->GetComponentInChildren<weapons::WeaponController>(), nullptr);
    EXPECT_EQ(LauncherKinds(*vehicle), (std::vector<int>{0, 1}));
    if (previous) {
      EXPECT_GT(damage->HP, previous->HP);
      EXPECT_GT(damage->hitDamage, previous->hitDamage);
    }
    previous = damage;
    meshes.push_back(vehicle->FindChild("Body")->GetComponent<engine::MeshRenderer>()->mesh);
  }
  // unique only drops equal neighbours, hence the sort. The names a, b, a become a, a, b, and
  // unique then returns an iterator before the end, which fails the check.
  std::sort(meshes.begin(), meshes.end());
  EXPECT_EQ(std::unique(meshes.begin(), meshes.end()), meshes.end());
}

TEST_F(GameContentTest, EnemyCarsCarryTheirSpawnAndDeathParts) {
  ASSERT_FALSE(prefabs->enemyPrefabs.empty());
  int bosses = 0;
  for (const auto& enemy : prefabs->enemyPrefabs) {
    ASSERT_NE(enemy, nullptr);
    SCOPED_TRACE(enemy->name);
    EXPECT_EQ(enemy->tag, "Enemy");
    EXPECT_EQ(enemy->GetComponent<game::VehicleDamage>()->targetTag, "Player");
    EXPECT_NE(enemy->GetComponent<game::EnemyDeadAI>(), nullptr);
    const auto* references = enemy->GetComponent<game::EnemiesShootingReferences>();
    ASSERT_NE(references, nullptr);
    // Weapons stay off until the spawn group allows them.
    ASSERT_NE(references->WeaponControllerGameObject(), nullptr);
    EXPECT_FALSE(references->WeaponControllerGameObject()->activeSelf());
    EXPECT_FALSE(references->bulletGameOjectReferences->activeSelf());
    EXPECT_FALSE(references->missileGameOjectReferences->activeSelf());
    // The flag adds 0 or 1, so this counts the bosses.
    bosses += references->isBoss;
  }
  EXPECT_GE(bosses, 1);
}

// Checks exact sizes, not just non-empty lists: four environments of 20 levels each, and four
// templates each for survival and coin mode.
TEST_F(GameContentTest, EveryModeHasATemplateForEveryIndexItCanAskFor) {
  for (int environment = 0; environment < 4; ++environment) {
    const auto* levels = prefabs->LevelsOfEnvironment(environment);
    ASSERT_EQ(levels->size(), 20u);
    for (const auto& level : *levels) {
      ASSERT_NE(level, nullptr);
      const auto* controller = level->GetComponent<game::LevelController>();
      ASSERT_NE(controller, nullptr) << level->name;
      EXPECT_EQ(controller->levelType, game::LevelController::LevelType::ArcadeMode);
      EXPECT_EQ(controller->playerPosition->name, "playerPosition");
    }
  }
  ASSERT_EQ(prefabs->survivalModeLevels.size(), 4u);
  ASSERT_EQ(prefabs->coinModeLevels.size(), 4u);
  for (const auto& level : prefabs->survivalModeLevels) EXPECT_NE(level, nullptr);
  for (const auto& level : prefabs->coinModeLevels) EXPECT_NE(level, nullptr);
  ASSERT_NE(prefabs->freeMode, nullptr);
  // A ride ends like every mode, at its kill target, so it needs enemies to meet.
  EXPECT_FALSE(prefabs->freeMode->GetComponentsInChildren<game::AIGroup>(true).empty());
  EXPECT_GT(prefabs->freeMode->GetComponent<game::LevelController>()->tagetkill, 0);
}

// What one level demands, gathered over its enemy groups. The interval starts very high so that
// the first group's value replaces it.
struct Difficulty {
  int target = 0;
  int quota = 0;
  float shortestInterval = 1e9f;
  bool bullets = false;
  bool missiles = false;
  bool boss = false;
};

// Sums the quotas, keeps the shortest interval and sets a flag if a single group or enemy has it.
// Groups of 5 and 7 enemies at intervals of 4 and 2.5 give a quota of 12 and an interval of 2.5.
Difficulty Measure(const engine::GameObject& level) {
  Difficulty d;
  d.target = level.GetComponent<game::LevelController>()->tagetkill;
  for (const auto* group : level.GetComponentsInChildren<game::AIGroup>(true)) {
    d.quota += group->maxObjectsToInstantiate;
    d.shortestInterval = std::min(d.shortestInterval, group->m_SpawnInterval);
    d.bullets |= group->canShootBullets;
    d.missiles |= group->canShootMissiles;
    for (const auto& enemy : group->m_Prefabs)
      d.boss |= enemy->GetComponent<game::EnemiesShootingReferences>()->isBoss;
  }
  return d;
}

TEST_F(GameContentTest, LevelsGetHarderAlongEachEnvironment) {
  for (int environment = 0; environment < 4; ++environment) {
    SCOPED_TRACE(environment);
    const auto& levels = *prefabs->LevelsOfEnvironment(environment);
    Difficulty previous = Measure(*levels.front());
    EXPECT_FALSE(previous.missiles);
    for (std::size_t i = 1; i < levels.size(); ++i) {
      SCOPED_TRACE(levels[i]->name);
      const Difficulty d = Measure(*levels[i]);
      EXPECT_GT(d.target, previous.target);
      // Enough enemies must be able to spawn to reach the kill target, or the level could not be
      // won.
      EXPECT_GE(d.quota, d.target);
      EXPECT_LE(d.shortestInterval, previous.shortestInterval);
      // False orders below true, so a weapon may be switched on along the way but must then stay
      // on in later levels.
      EXPECT_GE(d.bullets, previous.bullets);
      EXPECT_GE(d.missiles, previous.missiles);
      previous = d;
    }
    // After the loop, previous holds the last level, which has to offer everything at once.
    EXPECT_TRUE(previous.bullets && previous.missiles && previous.boss);
  }
}

TEST_F(GameContentTest, TriggerGroupsWaitSwitchedOffInTheirLevel) {
  const auto& level = *prefabs->ENV_1_levels[12];
  std::size_t waiting = 0;
  for (const auto* trigger : level.GetComponentsInChildren<game::CutSceneCameraInit>(true)) {
    ASSERT_TRUE(trigger->cameraObject);
    EXPECT_FALSE(trigger->cameraObject->activeSelf());
    for (const auto& group : trigger->EnemyInstantiatorToEnable) {
      ASSERT_TRUE(group);
      // Compares addresses: the group must be a direct child of this very level, not of some other
      // template.
      EXPECT_EQ(group->gameObject().parent(), &level);
      EXPECT_FALSE(group->gameObject().activeSelf());
      ++waiting;
    }
  }
  EXPECT_GT(waiting, 0u);
  // Some groups have to stay outside the triggers, so the level has enemies that do not wait for
  // one.
  EXPECT_LT(waiting, level.GetComponentsInChildren<game::AIGroup>(true).size());
}

}  // namespace
