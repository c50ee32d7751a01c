/*
 * Runs an enemy spawn group: points are chosen once at the start, then a chain of checks in each
 * frame decides whether one more enemy may appear. A spawn copies a template, places it at a
 * random point, lists it in the shared registry, arms it and listens for its death. The remaining
 * quota goes down with each spawn, while the list of alive agents grows on tracking and shrinks on
 * death. The death that finds both at zero raises the completion event.
 */
#include "combat/ai/AIGroup.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <string>

#include "combat/vehicle/EnemyDeadAI.h"
#include "combat/vehicle/PlayerDead.h"
#include "combat/weapons/EnemiesShootingReferences.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/navigation/NavMesh.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/GameObjectsContainer.h"

namespace game {
namespace {

constexpr float kNavMeshSearchDistance = 10.0f;
// cos 53.13°: the half-angle of the player's forward view.
constexpr float kViewCone = 0.6f;

// Rejection sampling from the enclosing square keeps the point uniform over the disc.
glm::vec2 InsideUnitCircle() {
  for (;;) {
    const glm::vec2 p(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

void Activate(engine::GameObject* object) {
  if (object) object->SetActive(true);
}

}  // namespace

// m_MaxCountAtATime sets both the number of points added here and the cap on living enemies. A
// candidate with no mesh in reach is kept as it is, so the list still gets its full count.
void AIGroup::Start() {
  const glm::vec3 centre = transform().position();
  for (int i = 0; i < m_MaxCountAtATime; ++i) {
    const glm::vec2 a = InsideUnitCircle();
    const glm::vec2 b = InsideUnitCircle();
    const glm::vec3 candidate = centre + glm::vec3(a.x * m_GroupRadius, 0.0f, b.y * m_GroupRadius);
    engine::NavMeshHit hit;
    const bool onMesh = engine::NavMesh::SamplePosition(candidate, kNavMeshSearchDistance, hit,
                                                        engine::NavMesh::AllAreas);
    m_SpawnPoints.push_back(onMesh ? hit.position : candidate);
  }
  PlayerDead* player = PlayerDead::Instance();
  m_Player = player ? &player->gameObject() : nullptr;
}

// The wait counts up even while spawning is switched off, so switching it on later does not start
// the wait again. With the header's defaults the first spawn can come after about 5 s, and the
// next about 30 s after that.
void AIGroup::Update() {
  timeToStart += engine::Time::deltaTime();
  if (timeToStart < initialWaitTimeToStart) return;
  if (!m_EnableSpawning) return;
  if (engine::Time::time() <= m_LastUpdateTime) return;
  if (static_cast<int>(m_AliveAgents.size()) >= m_MaxCountAtATime) return;
  if (!instantiateOnFacingPlayerFlag && PlayerFacesGroup()) return;
  if (maxObjectsToInstantiate > 0) TrySpawn();
}

bool AIGroup::PlayerFacesGroup() {
  if (!m_Player) {
    // Without a player nobody can say where it looks, so nothing may appear in its view.
    if (!warnedNoPlayer_)
      GameDebugExtensions::LogWarning("AIGroup: no player to spawn out of view of", this, true);
    warnedNoPlayer_ = true;
    return true;
  }
  const engine::Transform& player = m_Player->transform();
  const glm::vec3 toGroup = transform().position() - player.position();
  // Compares cosines without dividing by the length. For a group 50 units away with 40 of them
  // straight ahead, 40 >= 30 counts as in view; with 20 ahead it does not. A player exactly at the
  // centre gives 0 >= 0, which also holds the spawn back.
  return glm::dot(player.forward(), toGroup) >= kViewCone * glm::length(toGroup);
}

void AIGroup::TrySpawn() {
  // Set before the checks, so a failed try also waits out the interval and does not log its error
  // on every frame. The quota is left alone on failure.
  m_LastUpdateTime = engine::Time::time() + m_SpawnInterval;
  if (m_SpawnPoints.empty()) {
    GameDebugExtensions::LogError("AIGroup: no spawn points", this, true);
    return;
  }
  const glm::vec3 point =
      m_SpawnPoints[engine::Random::Range(0, static_cast<int>(m_SpawnPoints.size()))];
  const int randomIndex = engine::Random::Range(0, static_cast<int>(m_Prefabs.size()));
  const engine::GameObject* original = PickTemplate(randomIndex);
  if (!original) {
    GameDebugExtensions::LogError("AIGroup: no enemy template to spawn", this, true);
    return;
  }
  const float yaw = engine::Random::Range(-360.0f, 360.0f);

  engine::GameObject& enemy = engine::Instantiate(*original);
  enemy.transform().SetPosition(point);
  enemy.transform().SetRotation(engine::Transform::Euler({0.0f, yaw, 0.0f}));
  RegisterEnemy(enemy);
  ArmEnemy(enemy);
  --maxObjectsToInstantiate;

  EnemyDeadAI* agent = enemy.GetComponent<EnemyDeadAI>();
  if (m_MakeAgentsChildren) enemy.SetParent(&gameObject(), true);
  if (agent) Track(*agent);
}

const engine::GameObject* AIGroup::PickTemplate(int randomIndex) {
  if (m_Prefabs.empty()) return nullptr;
  if (!m_IsSequntial) return m_Prefabs[randomIndex].get();
  // A designer's index past the end starts the order over instead of reading outside it.
  if (instantiatedIndex < 0 || instantiatedIndex >= static_cast<int>(m_Prefabs.size()))
    instantiatedIndex = 0;
  const engine::GameObject* chosen = m_Prefabs[instantiatedIndex].get();
  // Moves on even when the chosen entry is empty, so that entry costs one turn and does not block
  // the order. Three templates give 0, 1, 2, 0.
  instantiatedIndex =
      instantiatedIndex + 1 == static_cast<int>(m_Prefabs.size()) ? 0 : instantiatedIndex + 1;
  return chosen;
}

void AIGroup::RegisterEnemy(engine::GameObject& enemy) const {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) {
    GameDebugExtensions::LogError("AIGroup: no GameObjectsContainer to list the enemy in", this,
                                  true);
    return;
  }
  registry->enemiesCarContainer.emplace_back(&enemy);
  // A size of 1 after adding means the list was empty before, whichever group the enemy came from.
  if (registry->enemiesCarContainer.size() != 1) return;
  if (auto* references = enemy.GetComponent<EnemiesShootingReferences>())
    references->isFirstEnemy = true;
  Activate(registry->ui.enemiesComingBar.get());
}

void AIGroup::ArmEnemy(engine::GameObject& enemy) const {
  if (!canShootBullets && !canShootMissiles) return;
  auto* references = enemy.GetComponent<EnemiesShootingReferences>();
  if (!references) {
    GameDebugExtensions::LogWarning(
        "AIGroup: enemy without EnemiesShootingReferences stays unarmed", &enemy, true);
    return;
  }
  Activate(references->WeaponControllerGameObject());
  if (canShootBullets) Activate(references->bulletGameOjectReferences.get());
  if (canShootMissiles) Activate(references->missileGameOjectReferences.get());
}

void AIGroup::Track(EnemyDeadAI& agent) {
  m_AliveAgents.emplace_back(&agent);
  // References, so a group destroyed before its enemy is simply not told.
  agent.OnDead.AddListener(
      [group = engine::Ref<AIGroup>(this), dead = engine::Ref<EnemyDeadAI>(&agent)] {
        if (group && dead) group->On_AgentDeath(*dead);
      });
}

void AIGroup::On_AgentDeath(EnemyDeadAI& agent) {
  const auto tracked = std::find_if(m_AliveAgents.begin(), m_AliveAgents.end(),
                                    [&agent](const auto& alive) { return alive.get() == &agent; });
  // A second death report of the same enemy must not raise completion again.
  if (tracked == m_AliveAgents.end()) return;
  m_AliveAgents.erase(tracked);
  // Update stops spawning at a quota of 0. With none left and three alive, the first two deaths
  // leave 2 and 1, and the third raises the event. The erase has to come first, or the list would
  // not be empty here.
  if (maxObjectsToInstantiate == 0 && m_AliveAgents.empty()) onAiGroupTaskCompletetion.Invoke();
}

}  // namespace game
