#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Static.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/LevelRewardTarget.h"

namespace engine {
class WheelCollider;
}
namespace weapons {
class WeaponLauncher;
}

namespace game {

class Items;

// The gameplay controller of one level run. Its operations are spread over sources by
// concern: GameController.cpp (start-up and level loading), GameControllerVitals.cpp
// (health, nitrous and shooting), GameControllerPickUps.cpp (world items),
// GameControllerStunts.cpp (stunts and their banners),
// GameControllerKills.cpp (kills and their effects) and GameControllerOutcome.cpp (win, fail
// and the result and pause buttons).
class GameController : public engine::Component, public LevelRewardTarget {
 public:
  // The controller registered when it woke; null when none did.
  static GameController* Instance() { return instance.get().get(); }

  // Start-up and level loading.
  bool isTesting = false;
  int playerToTest = 0;
  void LoadEnv();
  engine::Routine StartCutScene(int sceneNo);

  // Vitals and consumables.
  void UpdateHealthSlider();
  void UpdateHealthButtonUi();
  void UpdateNOSButtonUi();
  void UpdateShootingButtonsUi();
  void RecoverHealth();
  void RecoverHealth(float healthToRecover);
  void IsNearToDieDangerHealthZone();
  void GetButtonDownNOSGas();
  void GetButtonUpNOSGas();
  void GetButtonDownShootBullet();
  void GetButtonUpShootBullet();
  void GetButtonDownShootMissile();
  void GetButtonUpShootMissile();
  void OpenInventoryPannel();
  void CloseInventoryPannel();

  // Pick-ups.
  void ItemPickUp(Items& itemPickUpObject, engine::GameObject& itemsPosition, int rewardAmount);
  void MoveMoneyUpward();

  // Stunts (GameControllerStunts.cpp).
  using StuntType = GameObjectsContainer::StuntType;
  bool inStuntState = false;
  float tpsRotationDamping = 0.0f;
  float tpsHeightDamping = 0.0f;
  glm::vec3 initialComPosition{0.0f};
  std::vector<engine::Ref<engine::WheelCollider>> wheelColliders;
  void FlatSpin(int value);
  void BarrelRoll(int value);
  void Flip(int value);
  engine::Routine PerformingStunt(int value, StuntType stuntType);
  void UpdatePlayerStuntsStats();
  void UpdateStuntUi();
  void DisableActionUi();
  // One of the six directed stunts with its banner, as a stunt trigger or button asks for it.
  void PerformStunt(StuntType stuntType, int strength);

  // Kills and outcome.
  int totalReward = 0;
  bool adWatched = false;
  // The win's reward is in the save, with the win's unlock.
  bool rewardPaid = false;
  std::vector<engine::Ref<weapons::WeaponLauncher>> weaponLaunchers;
  // The pause button's delayed freeze; resuming or leaving cancels it.
  engine::RoutineHandle pauseFreeze;
  void EnemyKilled();
  void RewardOnKill(engine::GameObject& position);
  void TriggerDeathParticleEffect(engine::GameObject& position);
  void PlayDamageValueParticles(glm::vec3 position);
  engine::Routine LevelWin();
  void LevelFail();
  engine::Routine LevelFailCoroutine();
  void MainMenuPressedOnLevelWin();
  void RetryPressedOnLevelWin();
  void NextPressedOnLevelWin();
  void ShowRewardedAdLevelWinPannel();
  void RewardedAdCallBack() override;
  void BtnClick(const std::string& name);
  void SetTimeScale(float timeScaleValue);
  engine::Routine SetTimeScale(float waitTime, float timeScaleValue);
  void RateUs();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  inline static engine::Static<engine::Ref<GameController>> instance{};
};

}  // namespace game
