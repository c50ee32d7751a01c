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
// player is not looking.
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
  const engine::GameObject* PickTemplate(int randomIndex);
  void RegisterEnemy(engine::GameObject& enemy) const;
  void ArmEnemy(engine::GameObject& enemy) const;
  void Track(EnemyDeadAI& agent);

  bool warnedNoPlayer_ = false;
};

}  // namespace game
