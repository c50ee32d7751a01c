// Every level template the game can load, checked against the arena it is played in: the
// player starts on the drivable ground, every trigger and every spot a group may spawn on is
// reachable from there, the enemies that can come out add up to the kill target, and in the
// fighting modes an enemy comes up to a player who never moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "combat/ai/AIGroup.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/arena/CutSceneCameraInit.h"
#include "gameplay/content/ArenaContent.h"
#include "gameplay/content/ContentLibrary.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/level/LevelController.h"
#include "packages/ai/EnemyDriver.h"
#include "support/EngineFixture.h"
#include "support/GameplayFixture.h"
#include "support/TestNames.h"

namespace game {
namespace {

// The search distance a group uses to put a spawn point on the mesh.
constexpr float kSpawnSearch = 10.0f;
// A car's spawn spot may sit this far from the mesh (the mesh keeps a car's radius off walls).
constexpr float kStartSearch = 3.0f;
// Candidate spawn points per side of the square a group draws them from.
constexpr int kGrid = 5;

enum class Mode { Levels, Survival, CoinRun, FreeRide };

struct LevelCase {
  Mode mode;
  int environment;
  int level;  // levels mode only
};

std::string Name(const testing::TestParamInfo<LevelCase>& info) {
  const LevelCase& c = info.param;
  switch (c.mode) {
    case Mode::Levels:
      return TestName("Levels_Env", c.environment, "_Level", c.level < 10 ? "0" : "", c.level);
    case Mode::Survival:
      return TestName("Survival_Env", c.environment);
    case Mode::CoinRun:
      return TestName("CoinRun_Env", c.environment);
    case Mode::FreeRide:
      break;
  }
  return TestName("FreeRide_Env", c.environment);
}

// Every mode, environment and level the game loads; the free ride is played in every arena.
std::vector<LevelCase> AllLevels() {
  std::vector<LevelCase> cases;
  for (int environment = 0; environment < 4; ++environment) {
    for (int level = 0; level < 20; ++level) cases.push_back({Mode::Levels, environment, level});
    cases.push_back({Mode::Survival, environment, 0});
    cases.push_back({Mode::CoinRun, environment, 0});
    cases.push_back({Mode::FreeRide, environment, 0});
  }
  return cases;
}

// The templates an enemy must come out of: every level and the survival arenas.
std::vector<LevelCase> FightingLevels() {
  std::vector<LevelCase> cases;
  for (const LevelCase& c : AllLevels())
    if (c.mode == Mode::Levels || c.mode == Mode::Survival) cases.push_back(c);
  return cases;
}

std::string Where(glm::vec3 p) {
  std::ostringstream text;
  text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return text.str();
}

class LevelTemplatesTest : public EngineTest, public testing::WithParamInterface<LevelCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    prefabs = ContentLibrary::Build();
    engine::NavMeshGeometry walkable;
    ASSERT_TRUE(ArenaContent::Build(GetParam().environment, walkable));
    ASSERT_TRUE(engine::NavMesh::Build(walkable));
  }
  void TearDown() override {
    prefabs.reset();
    EngineTest::TearDown();
  }

  const engine::GameObject& Level() const {
    const LevelCase& c = GetParam();
    const auto index = static_cast<std::size_t>(c.environment);
    switch (c.mode) {
      case Mode::Levels:
        return *prefabs->LevelsOfEnvironment(c.environment)->at(static_cast<std::size_t>(c.level));
      case Mode::Survival:
        return *prefabs->survivalModeLevels.at(index);
      case Mode::CoinRun:
        return *prefabs->coinModeLevels.at(index);
      case Mode::FreeRide:
        break;
    }
    return *prefabs->freeMode;
  }

  // The player's start on the mesh.
  glm::vec3 Start() const {
    const glm::vec3 spawn =
        Level().GetComponent<LevelController>()->playerPosition->transform().position();
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(spawn, kStartSearch, hit)) << Where(spawn);
    return hit.position;
  }

  std::shared_ptr<const PrefabsContainer> prefabs;
};

// Whether a car starting at `start` can drive to `point`'s nearest place on the mesh within
// `search`; that place, when it can.
bool Reachable(glm::vec3 start, glm::vec3 point, float search, glm::vec3& place) {
  engine::NavMeshHit hit;
  if (!engine::NavMesh::SamplePosition(point, search, hit)) return false;
  engine::NavMeshPath path;
  if (!engine::NavMesh::CalculatePath(start, hit.position, path)) return false;
  place = hit.position;
  return path.status == engine::NavMeshPathStatus::PathComplete;
}

// A trigger counts when a car can drive from the start into its box.
bool TriggerReachable(const CutSceneCameraInit& trigger, glm::vec3 start) {
  const auto* box = trigger.GetComponent<engine::BoxCollider>();
  if (!box) return false;
  const glm::vec3 centre = trigger.transform().position() + box->center();
  const glm::vec3 half = box->size() * 0.5f;
  glm::vec3 place;
  if (!Reachable(start, centre, std::min(half.x, half.z), place)) return false;
  const glm::vec3 off = glm::abs(place - centre);
  // The car's body rides about half a unit above the mesh.
  return off.x <= half.x && off.z <= half.z && place.y + 0.5f >= centre.y - half.y &&
         place.y + 0.5f <= centre.y + half.y;
}

// Enemies a group can put into the level, whatever its random draws.
int Spawnable(const AIGroup& group) {
  const bool allTemplates = std::all_of(group.m_Prefabs.begin(), group.m_Prefabs.end(),
                                        [](const auto& prefab) { return prefab != nullptr; });
  if (!group.m_EnableSpawning || group.m_MaxCountAtATime <= 0 || group.m_Prefabs.empty() ||
      !allTemplates)
    return 0;
  return std::max(group.maxObjectsToInstantiate, 0);
}

TEST_P(LevelTemplatesTest, PlayerStartsOnTheDrivableGround) {
  const auto* controller = Level().GetComponent<LevelController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_TRUE(controller->playerPosition);
  const glm::vec3 spawn = controller->playerPosition->transform().position();
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition(spawn, kStartSearch, hit)) << Where(spawn);
}

TEST_P(LevelTemplatesTest, EveryTriggerCanBeDrivenInto) {
  const engine::GameObject& level = Level();
  const glm::vec3 start = Start();
  for (const auto* trigger : level.GetComponentsInChildren<CutSceneCameraInit>(true))
    EXPECT_TRUE(TriggerReachable(*trigger, start))
        << trigger->gameObject().name << " at " << Where(trigger->transform().position());
}

// A group draws each spawn point from the square of its radius around itself and puts it on
// the nearest mesh within 10 units; every such point must be one a car can drive from.
TEST_P(LevelTemplatesTest, EverySpawnPointLiesOnGroundTheCarsCanDrive) {
  const engine::GameObject& level = Level();
  const glm::vec3 start = Start();
  for (const auto* group : level.GetComponentsInChildren<AIGroup>(true)) {
    const glm::vec3 centre = group->transform().position();
    for (int i = 0; i < kGrid; ++i)
      for (int j = 0; j < kGrid; ++j) {
        const float u = -1.0f + 2.0f * static_cast<float>(i) / (kGrid - 1);
        const float v = -1.0f + 2.0f * static_cast<float>(j) / (kGrid - 1);
        const glm::vec3 candidate =
            centre + glm::vec3(u * group->m_GroupRadius, 0.0f, v * group->m_GroupRadius);
        glm::vec3 place;
        EXPECT_TRUE(Reachable(start, candidate, kSpawnSearch, place))
            << group->gameObject().name << ": spawn point " << Where(candidate)
            << " is off the drivable area";
      }
  }
}

TEST_P(LevelTemplatesTest, EnemiesThatCanSpawnReachTheKillTarget) {
  const engine::GameObject& level = Level();
  const glm::vec3 start = Start();
  // Groups switched off in the template wait for a trigger that a car can reach.
  std::vector<const AIGroup*> released;
  for (const auto* trigger : level.GetComponentsInChildren<CutSceneCameraInit>(true)) {
    if (!TriggerReachable(*trigger, start)) continue;
    for (const auto& group : trigger->EnemyInstantiatorToEnable) released.push_back(group.get());
  }
  int spawnable = 0;
  for (const auto* group : level.GetComponentsInChildren<AIGroup>(true)) {
    const bool active = group->gameObject().activeSelf() ||
                        std::find(released.begin(), released.end(), group) != released.end();
    if (active) spawnable += Spawnable(*group);
  }
  EXPECT_GE(spawnable, level.GetComponent<LevelController>()->tagetkill);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelTemplatesTest, testing::ValuesIn(AllLevels()), Name);

// Groups never spawn in the player's view, so a template must stand one out of it from the
// start, close enough that its first enemy arrives soon.
class IdlePlayerTest : public GameplayTest, public testing::WithParamInterface<LevelCase> {};

// Close enough to ram or to shoot at point-blank; a gunner circling at its firing distance
// has reached the player too.
constexpr float kReached = 20.0f;
constexpr float kOrbitSlack = 5.0f;
constexpr double kWithinSeconds = 20.0;

float Reach(const engine::GameObject& enemy) {
  auto* driver = enemy.GetComponent<ai::EnemyDriver>();
  if (!driver || driver->manoeuvre() != ai::Manoeuvre::Orbit) return kReached;
  return std::max(kReached, driver->FiringDistance() + kOrbitSlack);
}

TEST_P(IdlePlayerTest, AnEnemyReachesAPlayerWhoNeverMovesWithinTwentySeconds) {
  const LevelCase& c = GetParam();
  Selection selection;
  selection.mode = c.mode == Mode::Survival ? 1 : 0;
  selection.environment = c.environment;
  selection.level = c.level;
  ASSERT_TRUE(LoadGamePlay(selection));
  ASSERT_NE(player(), nullptr);
  const double end = engine::Time::time() + kWithinSeconds;
  float nearest = 1e9f;
  while (engine::Time::time() < end) {
    Frames(1);
    const glm::vec3 at = player()->transform().position();
    for (const auto& enemy : registry()->enemiesCarContainer) {
      if (!enemy) continue;
      const float distance = glm::distance(enemy->transform().position(), at);
      nearest = std::min(nearest, distance);
      if (distance <= Reach(*enemy)) return;
    }
  }
  FAIL() << "after " << kWithinSeconds << " s the nearest of "
         << registry()->enemiesCarContainer.size() << " enemies came within " << nearest << " m";
}

INSTANTIATE_TEST_SUITE_P(EveryFight, IdlePlayerTest, testing::ValuesIn(FightingLevels()), Name);

}  // namespace
}  // namespace game
