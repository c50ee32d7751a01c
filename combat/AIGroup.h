#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ui/Color.h"

namespace game {

class EnemyDeadAI;

// A spawn group of enemy cars: after an initial wait it puts enemies on a few points around
// itself, one per interval, a few alive at once up to a total quota, preferably where the
// player is not looking: a group the player keeps in view for 10 s comes in at the point the
// player sees least.
class AIGroup : public engine::Component {
 public:
  // Raised once the quota is spent and the group's last alive enemy has died.
  engine::Event<> onAiGroupTaskCompletetion;
  engine::Color m_GroupColor{0.2f, 0.2f, 0.2f, 0.5f};
  bool m_EnableSpawning = true;
  bool m_MakeAgentsChildren = true;
  bool m_IsSequntial = false;
  std::vector<std::shared_ptr<engine::GameObject>> m_Prefabs;
  int maxObjectsToInstantiate = 20;
  float m_GroupRadius = 10.0f;
  int m_MaxCountAtATime = 3;
  float m_SpawnInterval = 30.0f;
  // Game time before which the next spawn may not happen.
  float m_LastUpdateTime = 0.0f;
  std::vector<glm::vec3> m_SpawnPoints;
  std::vector<engine::Ref<EnemyDeadAI>> m_AliveAgents;
  engine::Ref<engine::GameObject> m_Player;
  bool instantiateOnFacingPlayerFlag = false;
  float initialWaitTimeToStart = 5.0f;
  float timeToStart = 0.0f;
  bool canShootBullets = false;
  bool canShootMissiles = false;
  int instantiatedIndex = 0;

  void TrySpawn();
  void On_AgentDeath(EnemyDeadAI& agent);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool PlayerFacesGroup();
  // The spawn point farthest off the player's heading; -1 without points.
  int LeastVisiblePoint() const;
  // One spawn at the point of that index (-1: none to spawn at).
  void Spawn(int pointIndex);
  const engine::GameObject* PickTemplate(int randomIndex);
  void RegisterEnemy(engine::GameObject& enemy) const;
  void ArmEnemy(engine::GameObject& enemy) const;
  void Track(EnemyDeadAI& agent);

  bool warnedNoPlayer_ = false;
  // Seconds the group was ready to spawn but in the player's view.
  float heldInView_ = 0.0f;
};

}  // namespace game
