/*
 * Builds a small gameplay scene in code and gives tests the steps to play it through to a win.
 * SetUp registers a scene builder, loads that scene and runs two frames, after which the player
 * can be read from the registry. The builder functions fill the pointers that tests use, and
 * everything is linked through the registry. Apart from the player template, which the fixture
 * owns, these are plain pointers to objects in the scene and are valid only while that scene
 * lives.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/ShowAdsController.h"
#include "analytics/GameAnalyticsController.h"
#include "combat/ai/AIGroup.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Text.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/hud/LevelFailControllerSurvivalMode.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/LevelController.h"
#include "gameplay/level/SoundMangerGP.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/EngineFixture.h"
#include "support/LevelSound.h"
#include "support/UiDoubles.h"
#include "ui/SceneLoader.h"

// The gameplay scene cut down to what the outcome flow touches: the registry with every
// panel, label and button named as its UI field, the level-run state, the controller, the
// wallet hub, the ad policy, analytics, the sound manager, the scene loader, and a level
// holding two enemy groups that spawns a player vehicle with a gun and a rocket pod.
class OutcomeTest : public EngineTest {
 protected:
  // Given to the scene loader as its wait, so a test that expects the next scene has to run at
  // least this much time.
  static constexpr float kLoaderSeconds = 0.5f;

  void SetUp() override {
    EngineTest::SetUp();
    // Has to come before the scene is loaded, because BuildGamePlay puts a pointer to this
    // template into the prefab list.
    playerTemplate = MakePlayerTemplate();
    engine::SceneManager::Register("MainMenu",
                                   [](engine::Scene&) { engine::GameObject::Create("menuRoot"); });
    engine::SceneManager::Register("GamePlay", [this](engine::Scene&) { BuildGamePlay(); });
    engine::SceneManager::LoadScene("GamePlay");
    // registry is null until the scene has been built, and the vehicle exists only after the level
    // has spawned it, so the frames must run before the next line.
    Frames(2);
    player = registry->player.get();
  }

  void TearDown() override {
    // Released first, while the base fixture has not yet torn down.
    playerTemplate.reset();
    EngineTest::TearDown();
  }

  game::UI& ui() { return registry->ui; }
  // Looks at the object's own flag and ignores its parents: a button inside a hidden panel still
  // counts as shown. A missing object counts as not shown.
  static bool Shown(const game::UI::Object& object) { return object && object->activeSelf(); }
  // A missing label gives "?", so a text comparison fails with a readable value instead of a null
  // access.
  static std::string TextOf(const game::UI::Label& label) { return label ? label->text : "?"; }
  std::vector<weapons::WeaponLauncher*> PlayerLaunchers() const {
    return player->GetComponentsInChildren<weapons::WeaponLauncher>(true);
  }
  // The loader's object starts inactive, so a request shows as the object switched on together
  // with the scene name it was given.
  bool LoaderAsked(const std::string& scene) const {
    return loader->gameObject().activeSelf() && loader->sceneName_s == scene;
  }

  // Kills counted, then the routine the kill handling starts.
  void StartWin(int kills) {
    // The count goes in before the routine starts, so the routine finds it whenever it reads it.
    state->enemiesKilled = kills;
    controller->StartCoroutine(controller->LevelWin());
  }
  // Past the 0.4 s and 2 s waits: the result is filled and the game runs at 0.3.
  void ReachWinResult() { Seconds(2.5); }
  // Past the last second of game time at 0.3 (about 3.3 s of real time).
  void ReachWinButtons() { Seconds(3.5); }
  // Six seconds in all. The first wait is 2.5 s against 0.4 + 2 = 2.4 s, the second 3.5 s against
  // 1 / 0.3, about 3.33 s. The margins are small, so a longer delay in the win routine needs
  // longer waits here.
  void Win(int kills) {
    StartWin(kills);
    ReachWinResult();
    ReachWinButtons();
  }

  // The numbers are passed on unchecked, so the caller must choose a level and an unlocked level
  // that fit together.
  static void SelectLevel(int environment, int level, int unlocked) {
    game::PlayerPrefsHandler::SetSelectedEnvironment(environment);
    game::PlayerPrefsHandler::SetSelectedLevelWRTEnv(level);
    game::PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(unlocked);
  }

  // The only owner of the template. The prefab list merely points to it, so it has to stay alive
  // as long as the scene may spawn from it.
  std::unique_ptr<engine::GameObject> playerTemplate;
  // From here on the scene pointers are null until BuildGamePlay has run. The player is the
  // exception: SetUp copies it from the registry once, so it does not follow a later change there.
  game::GameObjectsContainer* registry = nullptr;
  game::GameController* controller = nullptr;
  game::GameStateHandler* state = nullptr;
  game::Data_Container* wallet = nullptr;
  game::ShowAdsController* ads = nullptr;
  game::GameAnalyticsController* analytics = nullptr;
  game::SoundMangerGP* sound = nullptr;
  LevelSound audio;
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
    // One launcher of each kind, so tests can tell guns from rockets by kind as well as by object
    // name.
    for (const int kind : {weapons::WeaponLauncher::kBullets, weapons::WeaponLauncher::kMissiles}) {
      auto& launcher = engine::GameObject::Create(
                           kind == weapons::WeaponLauncher::kBullets ? "Gun" : "Rockets", &arms)
                           .AddComponent<weapons::WeaponLauncher>();
      launcher.kind = kind;
      launcher.prewarmCount = 0;
    }
    // Added last, when both launchers are already in place below this object and have their kind
    // set.
    arms.AddComponent<weapons::WeaponController>();
    return root;
  }

  // The order matters: the registry exists before anything is linked to it, its prefabs, sound and
  // UI are filled before the controller is added, and the level comes last because it is linked
  // through the registry.
  void BuildGamePlay() {
    wallet = &engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
    ads = &engine::GameObject::Create("ShowAdsController").AddComponent<game::ShowAdsController>();
    analytics = &engine::GameObject::Create("GameAnalyticsController")
                     .AddComponent<game::GameAnalyticsController>();
    state = &engine::GameObject::Create("GameStateHandler").AddComponent<game::GameStateHandler>();
    registry = &engine::GameObject::Create("GameObjectsContainer")
                    .AddComponent<game::GameObjectsContainer>();
    auto prefabs = std::make_shared<game::PrefabsContainer>();
    // The list holds shared pointers while the fixture keeps sole ownership, so the deleter does
    // nothing. With the default one the template would be freed twice.
    prefabs->playerPrefabs.emplace_back(playerTemplate.get(), [](engine::GameObject*) {});
    audio.Install(*prefabs);
    registry->prefabsContainer = prefabs;
    sound = &engine::GameObject::Create("soundManagerGp").AddComponent<game::SoundMangerGP>();
    registry->soundManagerGp = sound;
    BuildUi(registry->ui);
    controller = &engine::GameObject::Create("GameController").AddComponent<game::GameController>();
    BuildLevel();
  }

  void BuildUi(game::UI& holder) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    // The last argument is the starting active state: the HUD and controls begin on, the pause and
    // result panels off.
    holder.gamePlayHud = UiObject("gamePlayHud", canvas, true);
    holder.pausePanel = UiObject("pausePanel", canvas, false);
    holder.gameOverPanel = UiObject("gameOverPanel", canvas, false);
    holder.recoverHealthPannel = UiObject("recoverHealthPannel", canvas, false);
    holder.playerControlsPanel = UiObject("playerControlsPanel", canvas, true);
    holder.indicationCanvas = UiObject("indicationCanvas", canvas, true);
    // Placed under the HUD object, which must therefore be created first; hiding the HUD then
    // hides these too.
    holder.healthRecoveryButton = UiObject("healthRecoveryButton", *holder.gamePlayHud, true);
    holder.healthCountText = UiLabel("healthCountText", *holder.gamePlayHud);
    holder.nosCountText = UiLabel("nosCountText", *holder.gamePlayHud);
    holder.bulletShootingButton = UiObject("bulletShootingButton", *holder.gamePlayHud, true);
    holder.missileShootingButton = UiObject("missileShootingButton", *holder.gamePlayHud, true);
    holder.bulletsCountText = UiLabel("bulletsCountText", *holder.gamePlayHud);
    holder.missilesCountText = UiLabel("missilesCountText", *holder.gamePlayHud);

    // The panel starts off but its buttons start on, so they appear with the panel unless the win
    // flow switches them off itself.
    holder.gameWinPanel = UiObject("gameWinPanel", canvas, false);
    engine::GameObject& win = *holder.gameWinPanel;
    holder.rewardKillTextLW = UiLabel("rewardKillTextLW", win);
    holder.totalRewardGainTextLW = UiLabel("totalRewardGainTextLW", win);
    holder.totalKillTextLW = UiLabel("totalKillTextLW", win);
    holder.get3XCoinsBaseTextLW = UiLabel("get3XCoinsBaseTextLW", win);
    holder.get3XCoinsFinalTextLW = UiLabel("get3XCoinsFinalTextLW", win);
    holder.mainMenuButton_LC = UiObject("mainMenuButton_LC", win, true);
    holder.retryButton_LC = UiObject("retryButton_LC", win, true);
    holder.nextButton_LC = UiObject("nextButton_LC", win, true);
    holder.watchVideo3xButton = UiObject("watchVideo3xButton", win, true);
    holder.levelWinEffectsContainer = UiObject("levelWinEffectsContainer", canvas, true);
    holder.survivedTextGameObject = UiObject("survivedTextGameObject", canvas, false);
    holder.congratulationsTextGameObject = UiObject("congratulationsTextGameObject", canvas, false);
    holder.levelFailEffectsContainer = UiObject("levelFailEffectsContainer", canvas, true);
    holder.filedToSurvivedTextGameObject = UiObject("filedToSurvivedTextGameObject", canvas, false);
    holder.tryAgainTextGameObject = UiObject("tryAgainTextGameObject", canvas, false);

    // Switched off before its component is added, so its counters start when it is raised.
    holder.gameOverPanelSurvivalMode = UiObject("gameOverPanelSurvivalMode", canvas, false);
    engine::GameObject& survival = *holder.gameOverPanelSurvivalMode;
    survivalResult = &survival.AddComponent<game::LevelFailControllerSurvivalMode>();
    survivalResult->killsText = UiLabel("killsText", survival);
    survivalResult->totalRewardText = UiLabel("totalRewardText", survival);
    // Each button goes into two lists: one for the tests to inspect and one for the component to
    // act on.
    for (const char* name : {"btnRetry", "btnMainMenu"}) {
      survivalButtons.push_back(UiObject(name, survival, true).get());
      survivalResult->oobjectsToDisable.emplace_back(survivalButtons.back());
    }

    // The object is off while the component is added and configured, so the start flag and wait
    // time are in place before it is first switched on.
    engine::GameObject& loading = *UiObject("sceneLoader", canvas, false);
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
      // Cleared in the same statement that adds the group, before a frame can run it, so the
      // groups are present without spawning.
      group.AddComponent<game::AIGroup>().m_EnableSpawning = false;
      enemyGroups.push_back(&group);
    }
    // Linked once the level has its position, target and groups, so nothing reaches a half-built
    // level through the registry.
    registry->levelController = level;
  }
};
