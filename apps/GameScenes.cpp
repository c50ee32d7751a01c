/*
 * Passes each scene's name, with the function that builds it, to the engine's scene manager, which
 * is later asked for scenes by name when the game or a command loads one.
 */
#include "apps/GameScenes.h"

#include "engine/Engine.h"
#include "frontend/MainMenuScene.h"
#include "gameplay/CoinRunScene.h"
#include "gameplay/EnviornmentScene.h"
#include "gameplay/GamePlayScene.h"
#include "persistence/Constants.h"

void RegisterGameScenes() {
  engine::SceneManager::Register(game::Constants::mainMenuName, game::BuildMainMenuScene, 1.0);
  engine::SceneManager::Register(game::Constants::gamePlayName, game::BuildGamePlayScene, 1.0);
  engine::SceneManager::Register("EnviornmentScene", game::BuildEnviornmentScene, 0.5);
  engine::SceneManager::Register(game::kCoinRunSceneName, game::BuildCoinRunScene, 1.0);
}
