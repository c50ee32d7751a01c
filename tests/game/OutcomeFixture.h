#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/ShowAdsController.h"
#include "analytics/GameAnalyticsController.h"
#include "combat/AIGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Text.h"
#include "frontend/SceneLoader.h"
#include "frontend/SoundMangerGP.h"
#include "gameplay/GameController.h"
#include "gameplay/GameObjectsContainer.h"
#include "gameplay/GameStateHandler.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelFailControllerSurvivalMode.h"
#include "gameplay/PrefabsContainer.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/EngineFixture.h"

// The gameplay scene cut down to what the outcome flow touches: the registry with every
// panel, label and button named as its UI field, the level-run state, the controller, the
// wallet hub, the ad policy, analytics, the sound manager, the scene loader, and a level
// holding two enemy groups that spawns a player vehicle with a gun and a rocket pod.
class OutcomeTest : public EngineTest {
 protected:
  static constexpr float kLoaderSeconds = 0.5f;

  void SetUp() override {
    EngineTest::SetUp();
    playerTemplate = MakePlayerTemplate();
    engine::SceneManager::Register("MainMenu",
                                   [](engine::Scene&) { engine::GameObject::Create("menuRoot"); });
    engine::SceneManager::Register("GamePlay", [this](engine::Scene&) { BuildGamePlay(); });
    engine::SceneManager::LoadScene("GamePlay");
    Frames(2);
    player = registry->player.get();
  }

  void TearDown() override {
    playerTemplate.reset();
    EngineTest::TearDown();
  }

  game::UI& ui() { return registry->ui; }
  static bool Shown(const game::UI::Object& object) { return object && object->activeSelf(); }
  static std::string TextOf(const game::UI::Label& label) { return label ? label->text : "?"; }
  std::vector<weapons::WeaponLauncher*> PlayerLaunchers() const {
    return player->GetComponentsInChildren<weapons::WeaponLauncher>(true);
  }
  bool LoaderAsked(const std::string& scene) const {
    return loader->gameObject().activeSelf() && loader->sceneName_s == scene;
  }

  // Kills counted, then the routine the kill handling starts.
  void StartWin(int kills) {
    state->enemiesKilled = kills;
    controller->StartCoroutine(controller->LevelWin());
  }
  // Past the 0.4 s and 2 s waits: the result is filled and the game runs at 0.3.
  void ReachWinResult() { Seconds(2.5); }
  // Past the last second of game time at 0.3 (about 3.3 s of real time).
  void ReachWinButtons() { Seconds(3.5); }
  void Win(int kills) {
    StartWin(kills);
    ReachWinResult();
    ReachWinButtons();
  }

  static void SelectLevel(int environment, int level, int unlocked) {
    game::PlayerPrefsHandler::SetSelectedEnvironment(environment);
    game::PlayerPrefsHandler::SetSelectedLevelWRTEnv(level);
    game::PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(unlocked);
  }

  std::unique_ptr<engine::GameObject> playerTemplate;
  game::GameObjectsContainer* registry = nullptr;
  game::GameController* controller = nullptr;
  game::GameStateHandler* state = nullptr;
  game::Data_Container* wallet = nullptr;
  game::ShowAdsController* ads = nullptr;
  game::GameAnalyticsController* analytics = nullptr;
  game::SoundMangerGP* sound = nullptr;
  game::SceneLoader* loader = nullptr;
  game::LevelController* level = nullptr;
  std::vector<engine::GameObject*> enemyGroups;
  game::LevelFailControllerSurvivalMode* survivalResult = nullptr;
  std::vector<engine::GameObject*> survivalButtons;
  engine::GameObject* player = nullptr;

 private:
  static std::unique_ptr<engine::GameObject> MakePlayerTemplate() {
    auto root = engine::GameObject::CreateTemplate("PlayerCar");
    root->tag = "Player";
    root->AddComponent<vehicle::VehicleController>();
    engine::GameObject& arms = engine::GameObject::Create("Weapons", root.get());
    for (const int kind : {weapons::WeaponLauncher::kBullets, weapons::WeaponLauncher::kMissiles}) {
      auto& launcher = engine::GameObject::Create(
                           kind == weapons::WeaponLauncher::kBullets ? "Gun" : "Rockets", &arms)
                           .AddComponent<weapons::WeaponLauncher>();
      launcher.kind = kind;
      launcher.prewarmCount = 0;
    }
    arms.AddComponent<weapons::WeaponController>();
    return root;
  }

  static engine::Ref<engine::GameObject> Object(const std::string& name, engine::GameObject& parent,
                                                bool active) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.SetActive(active);
    return object;
  }

  static engine::Ref<engine::Text> Label(const std::string& name, engine::GameObject& parent) {
    return engine::GameObject::Create(name, &parent).AddComponent<engine::Text>();
  }

  void BuildGamePlay() {
    wallet = &engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
    ads = &engine::GameObject::Create("ShowAdsController").AddComponent<game::ShowAdsController>();
    analytics = &engine::GameObject::Create("GameAnalyticsController")
                     .AddComponent<game::GameAnalyticsController>();
    state = &engine::GameObject::Create("GameStateHandler").AddComponent<game::GameStateHandler>();
    registry = &engine::GameObject::Create("GameObjectsContainer")
                    .AddComponent<game::GameObjectsContainer>();
    auto prefabs = std::make_shared<game::PrefabsContainer>();
    prefabs->playerPrefabs.emplace_back(playerTemplate.get(), [](engine::GameObject*) {});
    registry->prefabsContainer = prefabs;
    sound = &engine::GameObject::Create("soundManagerGp").AddComponent<game::SoundMangerGP>();
    registry->soundManagerGp = sound;
    BuildUi(registry->ui);
    controller = &engine::GameObject::Create("GameController").AddComponent<game::GameController>();
    BuildLevel();
  }

  void BuildUi(game::UI& holder) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    holder.gamePlayHud = Object("gamePlayHud", canvas, true);
    holder.pausePanel = Object("pausePanel", canvas, false);
    holder.gameOverPanel = Object("gameOverPanel", canvas, false);
    holder.recoverHealthPannel = Object("recoverHealthPannel", canvas, false);
    holder.playerControlsPanel = Object("playerControlsPanel", canvas, true);
    holder.indicationCanvas = Object("indicationCanvas", canvas, true);
    holder.healthRecoveryButton = Object("healthRecoveryButton", *holder.gamePlayHud, true);
    holder.healthCountText = Label("healthCountText", *holder.gamePlayHud);
    holder.nosCountText = Label("nosCountText", *holder.gamePlayHud);
    holder.bulletShootingButton = Object("bulletShootingButton", *holder.gamePlayHud, true);
    holder.missileShootingButton = Object("missileShootingButton", *holder.gamePlayHud, true);
    holder.bulletsCountText = Label("bulletsCountText", *holder.gamePlayHud);
    holder.missilesCountText = Label("missilesCountText", *holder.gamePlayHud);

    holder.gameWinPanel = Object("gameWinPanel", canvas, false);
    engine::GameObject& win = *holder.gameWinPanel;
    holder.rewardKillTextLW = Label("rewardKillTextLW", win);
    holder.totalRewardGainTextLW = Label("totalRewardGainTextLW", win);
    holder.totalKillTextLW = Label("totalKillTextLW", win);
    holder.get3XCoinsBaseTextLW = Label("get3XCoinsBaseTextLW", win);
    holder.get3XCoinsFinalTextLW = Label("get3XCoinsFinalTextLW", win);
    holder.mainMenuButton_LC = Object("mainMenuButton_LC", win, true);
    holder.retryButton_LC = Object("retryButton_LC", win, true);
    holder.nextButton_LC = Object("nextButton_LC", win, true);
    holder.watchVideo3xButton = Object("watchVideo3xButton", win, true);
    holder.levelWinEffectsContainer = Object("levelWinEffectsContainer", canvas, true);
    holder.survivedTextGameObject = Object("survivedTextGameObject", canvas, false);
    holder.congratulationsTextGameObject = Object("congratulationsTextGameObject", canvas, false);
    holder.levelFailEffectsContainer = Object("levelFailEffectsContainer", canvas, true);
    holder.filedToSurvivedTextGameObject = Object("filedToSurvivedTextGameObject", canvas, false);
    holder.tryAgainTextGameObject = Object("tryAgainTextGameObject", canvas, false);

    // Switched off before its component is added, so its counters start when it is raised.
    holder.gameOverPanelSurvivalMode = Object("gameOverPanelSurvivalMode", canvas, false);
    engine::GameObject& survival = *holder.gameOverPanelSurvivalMode;
    survivalResult = &survival.AddComponent<game::LevelFailControllerSurvivalMode>();
    survivalResult->killsText = Label("killsText", survival);
    survivalResult->totalRewardText = Label("totalRewardText", survival);
    for (const char* name : {"btnRetry", "btnMainMenu"}) {
      survivalButtons.push_back(Object(name, survival, true).get());
      survivalResult->oobjectsToDisable.emplace_back(survivalButtons.back());
    }

    engine::GameObject& loading = *Object("sceneLoader", canvas, false);
    loader = &loading.AddComponent<game::SceneLoader>();
    loader->executeInStart = true;
    loader->waitTimeToLoad = kLoaderSeconds;
    holder.sceneLoader = loader;
  }

  void BuildLevel() {
    engine::GameObject& root = engine::GameObject::Create("Level");
    level = &root.AddComponent<game::LevelController>();
    level->playerPosition = engine::GameObject::Create("playerPosition", &root);
    level->tagetkill = 3;
    for (const char* name : {"EnemyGroupNorth", "EnemyGroupSouth"}) {
      engine::GameObject& group = engine::GameObject::Create(name, &root);
      group.AddComponent<game::AIGroup>().m_EnableSpawning = false;
      enemyGroups.push_back(&group);
    }
    registry->levelController = level;
  }
};
