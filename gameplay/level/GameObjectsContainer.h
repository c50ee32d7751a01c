#pragma once

#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Camera.h"
#include "foundation/Singleton.h"
#include "foundation/TutorialPanels.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/hud/UI.h"

namespace vehicle {
class VehicleController;
class ChaseCamera;
}  // namespace vehicle
namespace weapons {
class WeaponController;
}

namespace game {

class GameController;
class LevelController;
class SceneLoader;
class SoundMangerGP;
class VehicleDamage;

// The gameplay scene's registry: the UI holder, the templates, the camera, the loaded level
// and the player's vehicle with its lazily found components.
class GameObjectsContainer : public Singleton<GameObjectsContainer>, public TutorialPanels {
 public:
  // The stunt a stunt trigger performs; the last three pick their direction at random.
  enum class StuntType {
    RightFlatSpin = 0,
    LeftFlatSpin = 1,
    RightBarrelRoll = 2,
    LeftBarrelRoll = 3,
    BackFlip = 4,
    FrontFlip = 5,
    FlatSpin = 6,
    BarrelRoll = 7,
    Flip = 8,
  };

  engine::Ref<LevelController> levelController;
  engine::Ref<GameController> gameController;
  engine::Ref<engine::GameObject> player;
  engine::Ref<SceneLoader> AssetsLoader;
  bool IsEnvLoaded = false;
  std::shared_ptr<const PrefabsContainer> prefabsContainer;
  UI ui;
  std::vector<engine::Ref<engine::GameObject>> enemiesCarContainer;
  engine::Ref<engine::GameObject> particleRewardOnHealthPickUp,
      particleRewardOnMoneyBriefcasePickUp, particleMoneyOnKill, particleMoneyUpwords,
      lastMoneyBriefCaseCollided;
  engine::Ref<engine::AudioSource> pickUpAudioSource;
  engine::Ref<vehicle::ChaseCamera> mainCameraChaseScript;
  engine::Ref<engine::Camera> mainChaseCamera;
  engine::Ref<SoundMangerGP> soundManagerGp;
  std::vector<engine::Ref<engine::GameObject>> cutScenesGamesObjects;
  std::vector<engine::Ref<engine::GameObject>> gameObjectsToDisableInFreeMode;

  // Found in the player vehicle on first success, while `player` is set.
  weapons::WeaponController* Player_Weapons_Component();
  VehicleDamage* Player_Damage_Component();
  vehicle::VehicleController* Player_Vehicle_Component();
  // The chase camera's follow damping (0 and 0 while a stunt spins the car).
  void SetChaseDamping(float rotation, float height);

  engine::GameObject* GetRewardPannel() const override { return ui.rewardPannel.get(); }
  engine::GameObject* GetGamePlayHud() const override { return ui.gamePlayHud.get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<weapons::WeaponController> player_Weapons_Component;
  engine::Ref<VehicleDamage> player_Damage_Component;
  engine::Ref<vehicle::VehicleController> player_Vehicle_Component;
};

}  // namespace game
