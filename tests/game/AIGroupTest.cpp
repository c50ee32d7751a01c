/*
 * Checks when, where and how an AIGroup spawns enemy cars, and when it reports that its task is
 * complete. The fixture builds a player, a registry and an enemy template in code; tests adjust a
 * group's fields, tick the engine in fixed steps and watch the registry's enemy list or the
 * group's children. That list is shared by the groups in a scene, while quota, timers and alive
 * agents belong to one group. Random numbers are seeded, so runs repeat. The last two tests load
 * the game's own levels instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/ai/AIGroup.h"
#include "combat/vehicle/EnemyDeadAI.h"
#include "combat/vehicle/PlayerDead.h"
#include "combat/vehicle/VehicleDamage.h"
#include "combat/weapons/EnemiesShootingReferences.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "packages/weapons/WeaponController.h"
#include "support/EngineFixture.h"
#include "support/GameplayFixture.h"

namespace game {
namespace {

using engine::GameObject;

// One tick of game time, 20 to the second. Timers are looked at once per tick, so the expected
// times below allow one such step of delay.
constexpr float kFrame = 0.05f;

// An enemy car template as a level designer makes one: the death marker and the weapon
// references, with the weapon objects switched off.
std::shared_ptr<GameObject> EnemyTemplate(const std::string& name, bool withDeadAI = true) {
  std::shared_ptr<GameObject> enemy = GameObject::CreateTemplate(name);
  enemy->tag = "Enemy";
  if (withDeadAI) enemy->AddComponent<EnemyDeadAI>();
  auto& references = enemy->AddComponent<EnemiesShootingReferences>();
  GameObject& arms = GameObject::Create("weapons", enemy.get());
  arms.SetActive(false);
  references.weaponController = &arms.AddComponent<weapons::WeaponController>();
  GameObject& bullets = GameObject::Create("bullets", &arms);
  bullets.SetActive(false);
  references.bulletGameOjectReferences = &bullets;
  GameObject& missiles = GameObject::Create("missiles", &arms);
  missiles.SetActive(false);
  references.missileGameOjectReferences = &missiles;
  return enemy;
}

// The player at the origin looking along +z; groups behind it are out of view.
class AIGroupTest : public EngineTest {
 protected:
  // The bar starts switched off so that a test can see the first enemy switch it on. The fixed
  // seed makes spawn points and template picks the same on each run.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(7);
    registry = &GameObject::Create("registry").AddComponent<GameObjectsContainer>();
    GameObject& bar = GameObject::Create("enemiesComingBar");
    bar.SetActive(false);
    registry->ui.enemiesComingBar = &bar;
    player = &GameObject::Create("player");
    player->AddComponent<PlayerDead>();
    enemy = EnemyTemplate("enemy");
  }
  void TearDown() override {
    // Released before the base tear-down, because a fixture's members would otherwise live on
    // until after it.
    enemy.reset();
    EngineTest::TearDown();
  }

  AIGroup& MakeGroup(glm::vec3 position = {0.0f, 0.0f, -40.0f}) {
    GameObject& object = GameObject::Create("group");
    // The position is set before the component is added. Tests may still change the group's fields
    // after this returns, as long as no frame has run.
    object.transform().SetPosition(position);
    AIGroup& group = object.AddComponent<AIGroup>();
    group.m_Prefabs = {enemy};
    return group;
  }

  std::size_t Listed() const { return registry->enemiesCarContainer.size(); }

  // Runs frames until an enemy is listed; the game time of that frame, or -1 if none came.
  float RunUntilSpawn(double maxSeconds) {
    // Only growth over the starting length counts. If a car left the list during the wait, a spawn
    // that merely made up for it would go unnoticed.
    const std::size_t before = Listed();
    for (double t = 0.0; t < maxSeconds; t += kFrame) {
      engine->Tick(kFrame);
      if (Listed() > before) return engine::Time::time();
    }
    return -1.0f;
  }

  GameObject& LastListed() const { return *registry->enemiesCarContainer.back(); }

  // What the damage model does to a dying enemy (past the enemy's first frame).
  static void Kill(EnemyDeadAI& agent) {
    // The listeners hear of the death while the car still exists; it is destroyed only afterwards.
    agent.OnDead.Invoke();
    engine::Destroy(agent.gameObject());
  }
  void KillAll() {
    // The first frame takes newly spawned cars past their own first frame, the second lets the
    // list drop the dead ones. Together they use 0.1 seconds, far less than the shortest interval
    // used here, so no spawn slips by in between.
    Frames(1, kFrame);
    for (EnemyDeadAI* agent : engine::FindObjectsOfType<EnemyDeadAI>()) Kill(*agent);
    Frames(1, kFrame);
  }

  void TurnPlayer(float yaw) { player->transform().SetEulerAngles({0.0f, yaw, 0.0f}); }

  GameObjectsContainer* registry = nullptr;
  GameObject* player = nullptr;
  std::shared_ptr<GameObject> enemy;
};

TEST_F(AIGroupTest, DefaultsSpawnAfterFiveSecondsThenOnePerIntervalThreeAliveTwentyInAll) {
  AIGroup& group = MakeGroup();
  // The next spawn comes on the first frame past the interval, not a frame earlier.
  auto expectOneInterval = [](float previous, float at) {
    EXPECT_GT(at - previous, 30.0f);
    EXPECT_LE(at - previous, 30.0f + kFrame + 1e-3f);
  };
  // The first spawn follows the initial wait, not the interval: about 5 seconds from the start,
  // then more than 30 between one and the next.
  const float first = RunUntilSpawn(40.0);
  EXPECT_NEAR(first, 5.0f, kFrame + 1e-3f);
  const float second = RunUntilSpawn(40.0);
  expectOneInterval(first, second);
  expectOneInterval(second, RunUntilSpawn(40.0));
  EXPECT_EQ(RunUntilSpawn(90.0), -1.0f) << "a fourth enemy while three are alive";

  // One of the three dies, so a count of three one frame later means two survivors and a
  // replacement.
  Kill(*engine::FindObjectOfType<EnemyDeadAI>());
  Frames(1, kFrame);
  EXPECT_EQ(Listed(), 3u) << "the interval has long passed: the free place fills at once";

  // Three spawns and the replacement so far. The loop clears the field before each wait, so only
  // the interval and the quota can hold back the next car.
  int spawned = 4;
  float last = engine::Time::time();
  for (;;) {
    KillAll();
    // 31 seconds is just over one interval, so a wait without a spawn means that the quota is used
    // up, which ends the loop.
    const float at = RunUntilSpawn(31.0);
    if (at < 0.0f) break;
    expectOneInterval(last, at);
    last = at;
    ++spawned;
  }
  EXPECT_EQ(spawned, 20);
  // The field counts down with each spawn, from 20 to 0, and so holds what is left rather than the
  // original total.
  EXPECT_EQ(group.maxObjectsToInstantiate, 0);
  EXPECT_EQ(RunUntilSpawn(100.0), -1.0f);
}

TEST_F(AIGroupTest, NoPlaceAtATimeMeansNoSpawnPointsAndNoSpawns) {
  AIGroup& group = MakeGroup();
  group.m_MaxCountAtATime = 0;
  Seconds(100.0, 0.1f);
  // The number of spawn points follows the number of cars allowed at a time: none here, three with
  // the default.
  EXPECT_TRUE(group.m_SpawnPoints.empty());
  EXPECT_EQ(Listed(), 0u);
  EXPECT_EQ(group.maxObjectsToInstantiate, 20);
}

class AIGroupTemplatesTest : public AIGroupTest {
 protected:
  void SetUp() override {
    AIGroupTest::SetUp();
    templates = {EnemyTemplate("A"), EnemyTemplate("B"), EnemyTemplate("C")};
  }
  void TearDown() override {
    templates.clear();
    AIGroupTest::TearDown();
  }

  // No initial wait and a one-second interval, so each spawn falls well within the 3 seconds that
  // SpawnNames waits for it.
  AIGroup& FastGroup() {
    AIGroup& group = MakeGroup();
    group.m_Prefabs = templates;
    group.initialWaitTimeToStart = 0.0f;
    group.m_SpawnInterval = 1.0f;
    return group;
  }

  // Gives up at the first wait without a spawn, so the result can be shorter than count. Killing
  // each car after noting its name keeps the limit of three alive from blocking the fourth.
  std::vector<std::string> SpawnNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count && RunUntilSpawn(3.0) >= 0.0f; ++i) {
      names.push_back(LastListed().name);
      KillAll();
    }
    return names;
  }

  std::vector<std::shared_ptr<GameObject>> templates;
};

TEST_F(AIGroupTemplatesTest, SequentialModeTakesTemplatesInOrderAndWraps) {
  FastGroup().m_IsSequntial = true;
  // Five spawns from three templates show the wrap: the fourth starts again at A.
  EXPECT_EQ(SpawnNames(5), (std::vector<std::string>{"A", "B", "C", "A", "B"}));
}

TEST_F(AIGroupTemplatesTest, RandomModeReachesEveryTemplate) {
  // The default quota of 20 would end the run before 30 names were collected. With even picks, the
  // chance of missing a template in 30 draws is about 1 in 60000, and the seed fixes the outcome.
  FastGroup().maxObjectsToInstantiate = 30;
  const std::vector<std::string> names = SpawnNames(30);
  ASSERT_EQ(names.size(), 30u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
            (std::set<std::string>{"A", "B", "C"}));
}

// The template index is drawn in both modes, so a seed places and turns the enemies alike
// whichever mode the designer picks.
TEST_F(AIGroupTest, SequentialModeDrawsTheSameRandomNumbersAsRandomMode) {
  struct Pose {
    glm::vec3 position;
    glm::vec3 forward;
  };
  auto spawnPoses = [&](bool sequential) {
    // Seeded before the group is made, because its spawn points are drawn from the same generator
    // as its template picks and headings.
    engine::Random::InitState(11);
    AIGroup& group = MakeGroup();
    group.m_IsSequntial = sequential;
    group.initialWaitTimeToStart = 0.0f;
    group.m_SpawnInterval = 1.0f;
    group.m_MakeAgentsChildren = false;
    std::vector<Pose> poses;
    for (int i = 0; i < 4 && RunUntilSpawn(3.0) >= 0.0f; ++i) {
      poses.push_back({LastListed().transform().position(), LastListed().transform().forward()});
      KillAll();
    }
    // The group must be gone before the other mode runs; left alive, it would go on spawning and
    // take numbers from the sequence being compared.
    engine::Destroy(group.gameObject());
    Frames(1, kFrame);
    return poses;
  };
  const std::vector<Pose> random = spawnPoses(false);
  const std::vector<Pose> sequential = spawnPoses(true);
  ASSERT_EQ(random.size(), 4u);
  ASSERT_EQ(sequential.size(), 4u);
  for (std::size_t i = 0; i < random.size(); ++i) {
    EXPECT_LT(glm::length(random[i].position - sequential[i].position), 1e-4f) << i;
    EXPECT_LT(glm::length(random[i].forward - sequential[i].forward), 1e-4f) << i;
  }
}

TEST_F(AIGroupTest, SpawnsOnlyWhereThePlayerIsNotLooking) {
  auto at = [](float degreesFromHeading) {
    // The angle runs from +z towards +x, 40 units out: 90 degrees gives a point at x = 40 and z
    // close to 0.
    const float radians = glm::radians(degreesFromHeading);
    return glm::vec3(40.0f * std::sin(radians), 0.0f, 40.0f * std::cos(radians));
  };
  struct Case {
    const char* name;
    glm::vec3 position;
    bool spawnRegardless;
    bool spawns;
  };
  // The edge of the view lies between 52 and 55 degrees off the player's heading. A group right at
  // the player has no direction to measure and counts as in view. The last case shows that the
  // flag overrides the check.
  const Case cases[] = {
      {"straight ahead", at(0.0f), false, false},
      {"52 degrees off", at(52.0f), false, false},
      {"55 degrees off", at(55.0f), false, true},
      {"to the right", at(90.0f), false, true},
      {"behind", at(180.0f), false, true},
      {"at the player's position", {0.0f, 0.0f, 0.0f}, false, false},
      {"ahead, spawning regardless", at(0.0f), true, true},
  };
  std::vector<AIGroup*> groups;
  for (const Case& c : cases) {
    AIGroup& group = MakeGroup(c.position);
    group.instantiateOnFacingPlayerFlag = c.spawnRegardless;
    groups.push_back(&group);
  }
  // Long enough for the initial 5 seconds but short of a further 30, so a group that may spawn has
  // exactly one child.
  Seconds(10.0, kFrame);
  for (std::size_t i = 0; i < groups.size(); ++i)
    EXPECT_EQ(groups[i]->gameObject().childCount(), cases[i].spawns ? 1u : 0u) << cases[i].name;
}

TEST_F(AIGroupTest, TurningAwayLetsThePendingSpawnHappenOnTheNextFrame) {
  AIGroup& ahead = MakeGroup({0.0f, 0.0f, 40.0f});
  // The initial wait runs out after 5 seconds and the spawn stays pending. The time spent waiting
  // doesn't add up to several cars, as only one appears after the turn.
  Seconds(20.0, kFrame);
  EXPECT_EQ(ahead.gameObject().childCount(), 0u);
  TurnPlayer(180.0f);
  Frames(1, kFrame);
  EXPECT_EQ(ahead.gameObject().childCount(), 1u);
}

TEST_F(AIGroupTest, FirstEnemyOfTheRunFromAnyGroupIsMarkedAndAnnounced) {
  AIGroup& early = MakeGroup({-20.0f, 0.0f, -40.0f});
  AIGroup& late = MakeGroup({20.0f, 0.0f, -40.0f});
  early.initialWaitTimeToStart = 1.0f;
  late.initialWaitTimeToStart = 3.0f;
  // Early is due at 1 and 6 seconds, late at 3 and 8, so each spawn below can be told apart by its
  // time.
  early.m_SpawnInterval = late.m_SpawnInterval = 5.0f;
  GameObject& bar = *registry->ui.enemiesComingBar;
  auto isFirst = [](GameObject& enemyCar) {
    return enemyCar.GetComponent<EnemiesShootingReferences>()->isFirstEnemy;
  };

  ASSERT_NEAR(RunUntilSpawn(2.0), 1.0f, kFrame + 1e-3f);
  EXPECT_TRUE(isFirst(LastListed()));
  EXPECT_TRUE(bar.activeSelf());
  // Switched off by hand, so that a second announcement would be visible.
  bar.SetActive(false);

  ASSERT_NEAR(RunUntilSpawn(3.0), 3.0f, kFrame + 1e-3f);
  EXPECT_FALSE(isFirst(LastListed()));
  EXPECT_FALSE(bar.activeSelf());

  KillAll();
  EXPECT_EQ(Listed(), 0u);
  // Early comes up again at 1 + 5 = 6 seconds, before late's second turn at 8. Both groups lost
  // their cars, so the shared list is empty and this car counts as the first again.
  ASSERT_NEAR(RunUntilSpawn(5.0), 6.0f, kFrame + 1e-3f);
  EXPECT_EQ(LastListed().parent(), &early.gameObject());
  EXPECT_TRUE(isFirst(LastListed())) << "the list went from empty to one entry again";
  EXPECT_TRUE(bar.activeSelf());
}

TEST_F(AIGroupTest, CompletionOnlyOnceTheQuotaIsSpentAndTheLastEnemyDied) {
  AIGroup& group = MakeGroup();
  // A quota of three allows the first two to die while one spawn is still owed, which separates an
  // empty field from a finished task.
  group.maxObjectsToInstantiate = 3;
  group.initialWaitTimeToStart = 0.0f;
  group.m_SpawnInterval = 1.0f;
  int completions = 0;
  group.onAiGroupTaskCompletetion.AddListener([&] { ++completions; });

  ASSERT_GE(RunUntilSpawn(3.0), 0.0f);
  ASSERT_GE(RunUntilSpawn(3.0), 0.0f);
  KillAll();
  EXPECT_EQ(completions, 0) << "every enemy died, but the quota is not spent";

  ASSERT_GE(RunUntilSpawn(3.0), 0.0f);
  EXPECT_EQ(group.maxObjectsToInstantiate, 0);
  EXPECT_EQ(completions, 0) << "the last enemy still lives";
  EnemyDeadAI& last = *LastListed().GetComponent<EnemyDeadAI>();
  // Only the event fires here, without destroying the car, so completion must follow from the
  // report of the death alone. The group has to forget the agent at that point, or the second
  // report would complete the task again.
  last.OnDead.Invoke();
  EXPECT_EQ(completions, 1);
  last.OnDead.Invoke();  // reported dead twice before it is gone
  EXPECT_EQ(completions, 1);
  Seconds(10.0, kFrame);
  EXPECT_EQ(completions, 1);
}

TEST_F(AIGroupTest, EnemyWithoutDeathMarkerCountsAgainstTheQuotaButIsNeverTracked) {
  // This replaces the fixture's template before MakeGroup copies the pointer into the group's
  // list.
  enemy = EnemyTemplate("untracked", false);
  AIGroup& group = MakeGroup();
  group.maxObjectsToInstantiate = 3;
  group.m_MaxCountAtATime = 1;
  group.initialWaitTimeToStart = 0.0f;
  group.m_SpawnInterval = 1.0f;
  int completions = 0;
  group.onAiGroupTaskCompletetion.AddListener([&] { ++completions; });
  Seconds(10.0, kFrame);
  // Alive cars are counted through their EnemyDeadAI. Without one, the limit of one at a time
  // doesn't hold the group back, and spawns follow the one-second interval until the quota of
  // three is spent.
  EXPECT_EQ(group.gameObject().childCount(), 3u) << "one place at a time, yet none is taken";
  EXPECT_TRUE(group.m_AliveAgents.empty());
  // Completion is triggered by a tracked death, so spending the quota isn't enough to report it.
  EXPECT_EQ(completions, 0);
}

TEST_F(AIGroupTest, DeathThroughTheDamageModelLeavesTheEnemyListAndCompletesTheGroup) {
  // Added to the shared template before the group spawns from it, so the spawned car carries its
  // own VehicleDamage.
  enemy->AddComponent<VehicleDamage>();
  AIGroup& group = MakeGroup();
  group.maxObjectsToInstantiate = 1;
  int completions = 0;
  group.onAiGroupTaskCompletetion.AddListener([&] { ++completions; });
  ASSERT_GE(RunUntilSpawn(6.0), 0.0f);
  // The car gets its first frame before it is told to die.
  Frames(1, kFrame);
  LastListed().GetComponent<VehicleDamage>()->Dead();
  Frames(1, kFrame);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_TRUE(group.m_AliveAgents.empty());
  EXPECT_EQ(completions, 1);
}

TEST_F(AIGroupTest, SpawnedEnemiesGetTheWeaponsTheGroupAllows) {
  struct Case {
    bool bullets, missiles;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  std::vector<AIGroup*> groups;
  for (const Case& c : cases) {
    // Groups stand 30 units apart along x and 40 behind the player, so even the fourth, at x = 90,
    // is out of view.
    AIGroup& group = MakeGroup({static_cast<float>(groups.size()) * 30.0f, 0.0f, -40.0f});
    group.canShootBullets = c.bullets;
    group.canShootMissiles = c.missiles;
    groups.push_back(&group);
  }
  Seconds(6.0, kFrame);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    SCOPED_TRACE("bullets " + std::to_string(cases[i].bullets) + ", missiles " +
                 std::to_string(cases[i].missiles));
    ASSERT_EQ(groups[i]->gameObject().childCount(), 1u);
    auto& references =
        *groups[i]->gameObject().GetChild(0).GetComponent<EnemiesShootingReferences>();
    // The parent object has to be on as soon as either weapon is allowed, since a child of an
    // inactive object stays inactive in the scene. The four cars come from one template yet
    // differ, so each must switch its own weapon objects.
    EXPECT_EQ(references.WeaponControllerGameObject()->activeSelf(),
              cases[i].bullets || cases[i].missiles);
    EXPECT_EQ(references.bulletGameOjectReferences->activeSelf(), cases[i].bullets);
    EXPECT_EQ(references.missileGameOjectReferences->activeSelf(), cases[i].missiles);
  }
}

TEST_F(AIGroupTest, EnemyStandsUprightOnASpawnPointWhetherOrNotItBecomesAChild) {
  AIGroup& parenting = MakeGroup({-30.0f, 0.0f, -40.0f});
  // The turn and the scale would shift or tilt a child placed in local coordinates. Spawn points
  // are world positions, and the car must stand on one of them even under such a parent.
  parenting.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  parenting.transform().localScale = glm::vec3(2.0f);
  AIGroup& loose = MakeGroup({30.0f, 0.0f, -40.0f});
  loose.m_MakeAgentsChildren = false;
  Seconds(6.0, kFrame);
  ASSERT_EQ(Listed(), 2u);
  for (const auto& listed : registry->enemiesCarContainer) {
    GameObject& car = *listed;
    // The parent tells which of the two groups made the car, and so whose spawn points to compare
    // it with.
    const bool child = car.parent() == &parenting.gameObject();
    const AIGroup& group = child ? parenting : loose;
    if (!child) {
      EXPECT_EQ(car.parent(), nullptr);
    }
    bool onPoint = false;
    for (glm::vec3 point : group.m_SpawnPoints)
      onPoint = onPoint || glm::length(car.transform().position() - point) < 1e-3f;
    EXPECT_TRUE(onPoint) << car.name << (child ? " under its group" : " at the root");
    EXPECT_LT(glm::length(car.transform().up() - glm::vec3(0.0f, 1.0f, 0.0f)), 1e-4f);
  }
}

TEST_F(AIGroupTest, SpawnPointsSnapOntoTheNavMeshWithinTenUnitsElseStayRaw) {
  auto pointsOf = [&](glm::vec3 centre) {
    // The same seed for each call gives the same offsets around the centre, so points with and
    // without a mesh can be compared one by one.
    engine::Random::InitState(5);
    AIGroup& group = MakeGroup(centre);
    Frames(1, kFrame);
    std::vector<glm::vec3> points = group.m_SpawnPoints;
    // The group is removed before the mesh is built or the next group is made, so it takes no part
    // in the later calls.
    engine::Destroy(group.gameObject());
    Frames(1, kFrame);
    return points;
  };
  const glm::vec3 centre(10.0f, 2.0f, 20.0f);
  const std::vector<glm::vec3> raw = pointsOf(centre);
  ASSERT_EQ(raw.size(), 3u);
  for (glm::vec3 p : raw) {
    // Candidates spread up to 10 units along x and z but keep the height of the group.
    EXPECT_FLOAT_EQ(p.y, centre.y) << "no mesh: the candidate at the group's height";
    EXPECT_LE(std::abs(p.x - centre.x), 10.0f);
    EXPECT_LE(std::abs(p.z - centre.z), 10.0f);
  }
  EXPECT_NE(raw[0], raw[1]);

  engine::NavMeshGeometry ground;
  ground.AddGroundQuad({10.0f, 0.0f, 20.0f}, {100.0f, 100.0f});
  ASSERT_TRUE(engine::NavMesh::Build(ground));
  const std::vector<glm::vec3> snapped = pointsOf(centre);
  // The ground lies at height 0. A centre at height 2 is within ten units of it, while 2 + 28 = 30
  // is out of reach, so those points stay as drawn.
  const std::vector<glm::vec3> tooHigh = pointsOf(centre + glm::vec3(0.0f, 28.0f, 0.0f));
  ASSERT_EQ(snapped.size(), 3u);
  ASSERT_EQ(tooHigh.size(), 3u);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Snapping changes the height and leaves x and z nearly as they were. The looser bound on y
    // leaves room for the mesh lying slightly off the ground surface.
    EXPECT_NEAR(snapped[i].y, 0.0f, 0.3f) << i;
    EXPECT_NEAR(snapped[i].x, raw[i].x, 0.05f) << i;
    EXPECT_NEAR(snapped[i].z, raw[i].z, 0.05f) << i;
    EXPECT_EQ(tooHigh[i], raw[i] + glm::vec3(0.0f, 28.0f, 0.0f)) << i;
  }
}

TEST_F(AIGroupTest, SwitchedOffGroupKeepsItsWaitUntilSwitchedOnAgain) {
  AIGroup& group = MakeGroup();
  group.gameObject().SetActive(false);
  Seconds(20.0, kFrame);
  group.gameObject().SetActive(true);
  Seconds(2.0, kFrame);
  group.gameObject().SetActive(false);
  Seconds(10.0, kFrame);
  // The field counts up while the group is on: 2 seconds here, although 32 have passed in all.
  EXPECT_NEAR(group.timeToStart, 2.0f, kFrame + 1e-3f);
  EXPECT_EQ(Listed(), 0u);
  group.gameObject().SetActive(true);
  const float resumed = engine::Time::time();
  // 3 of the 5 seconds remain. Switching off and on can each cost up to a frame, hence the
  // allowance of two.
  EXPECT_NEAR(RunUntilSpawn(10.0) - resumed, 3.0f, 2 * kFrame + 1e-3f);
}

TEST_F(AIGroupTest, GroupWithoutTemplatesLogsAndSpawnsNothing) {
  AIGroup& group = MakeGroup();
  // An empty list and a list holding only a null entry must both end without a spawn or a crash.
  group.m_Prefabs = {};
  AIGroup& broken = MakeGroup({20.0f, 0.0f, -40.0f});
  broken.m_Prefabs = {nullptr};
  Seconds(10.0, kFrame);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_TRUE(engine::Log::CapturedContains("AIGroup: no enemy template to spawn"));
}

TEST_F(AIGroupTest, GroupWithoutPlayerLogsAndSpawnsNothing) {
  engine::Destroy(*player);
  // The player has to be gone before the group exists, so that the group finds none from the
  // start.
  Frames(1, kFrame);
  MakeGroup();
  Seconds(10.0, kFrame);
  EXPECT_EQ(Listed(), 0u);
  EXPECT_TRUE(engine::Log::CapturedContains("AIGroup: no player to spawn out of view of"));
}

class AIGroupSceneTest : public GameplayTest {};

TEST_F(AIGroupSceneTest, LevelGroupSpawnsOutOfViewAndAnnouncesTheFirstEnemy) {
  ASSERT_TRUE(LoadGamePlay());
  ASSERT_NE(level(), nullptr);
  AIGroup* group = level()->gameObject().GetComponentInChildren<AIGroup>();
  ASSERT_NE(group, nullptr) << "the first level has a group that needs no trigger";
  ASSERT_NE(player(), nullptr);
  ASSERT_NE(player()->GetComponent<PlayerDead>(), nullptr);
  // Turn the player's back to the group so the only gates left are the group's timers.
  const glm::vec3 away = player()->transform().position() - group->transform().position();
  // quatLookAt turns the -z axis to the given direction, while the player looks along +z, so the
  // negated vector makes the player face away from the group. Dropping the height keeps the player
  // upright; the two must not stand at the same x and z, or normalising would divide by zero.
  player()->transform().SetRotation(
      glm::quatLookAt(-glm::normalize(glm::vec3(away.x, 0, away.z)), glm::vec3(0.0f, 1.0f, 0.0f)));

  // One second more than the group's own wait, read from the loaded level, so the limit follows a
  // change to its settings.
  ASSERT_TRUE(StepUntil([] { return !registry()->enemiesCarContainer.empty(); },
                        group->initialWaitTimeToStart + 1.0));
  GameObject& car = *registry()->enemiesCarContainer.front();
  EXPECT_EQ(car.parent(), &group->gameObject());
  EXPECT_TRUE(car.GetComponent<EnemiesShootingReferences>()->isFirstEnemy);
  EXPECT_TRUE(ui().enemiesComingBar->activeSelf());
}

// The survival arena's first groups stand beside the player's start, out of view: one who
// stays put still has an enemy coming soon.
TEST_F(AIGroupSceneTest, IdlePlayerInSurvivalMeetsAnEnemySoon) {
  ASSERT_TRUE(LoadGamePlay({.mode = 1}));
  ASSERT_NE(player(), nullptr);
  // The player isn't turned or moved here, so both the view check and the timers must let a car
  // through within 20 seconds.
  EXPECT_TRUE(StepUntil([] { return !registry()->enemiesCarContainer.empty(); }, 20.0));
}

}  // namespace
}  // namespace game
