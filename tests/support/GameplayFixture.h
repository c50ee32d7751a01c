#pragma once

#include <functional>
#include <string>

#include "apps/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/store/Prefs.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/LevelController.h"
#include "persistence/PersistentKeys.h"
#include "support/EngineFixture.h"

// What the menu would have stored before starting the level.
struct GameplaySelection {
  int mode = 0;  // LevelController::LevelType
  int environment = 0;
  int level = 0;  // "SelectedLevelWRTEnv" of the environment
  int vehicle = 0;
  // A first run ever shows the gift panel instead of the HUD.
  bool tutorialCompleted = true;
};

// The real gameplay scene on a fresh engine: the game's scenes are registered, the selections
// written to the store, "GamePlay" loaded and the frames run until the environment has arrived
// and loaded its level.
class GameplayTest : public EngineTest {
 protected:
  using Selection = GameplaySelection;

  void SetUp() override {
    EngineTest::SetUp();
    RegisterGameScenes();
  }

  static void Select(const Selection& selection) {
    game::keys::selectedMode.Set(selection.mode);
    game::keys::selectedEnvironment.Set(selection.environment);
    game::keys::selectedLevelWRTEnv.Set(selection.environment, selection.level);
    game::keys::playerSelected.Set(selection.vehicle);
    game::keys::isTutorialCompleted.Set(selection.tutorialCompleted);
  }

  // Loads "GamePlay" with the selection; true once the environment is in (at most maxSeconds).
  bool LoadGamePlay(const Selection& selection = {}, double maxSeconds = 10.0) {
    Select(selection);
    engine::SceneManager::LoadScene("GamePlay");
    Frames(1);
    return StepUntil([] { return registry() && registry()->IsEnvLoaded; }, maxSeconds);
  }

  static game::GameObjectsContainer* registry() { return game::GameObjectsContainer::Instance(); }
  static game::GameController* controller() { return game::GameController::Instance(); }
  static game::GameStateHandler* state() { return game::GameStateHandler::Instance(); }
  static game::UI& ui() { return registry()->ui; }
  // Null until the level has spawned them.
  static engine::GameObject* player() { return registry() ? registry()->player.get() : nullptr; }
  static game::LevelController* level() {
    return registry() ? registry()->levelController.get() : nullptr;
  }
};
