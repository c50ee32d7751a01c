/*
 * Binds the names scenes are loaded by to the functions that build them, with a number for each,
 * through static calls on the engine's scene manager. A load by one of these names needs this call
 * to have run first.
 */
#include "apps/GameScenes.h"

#include "engine/Engine.h"
#include "frontend/ConsentScene.h"
#include "frontend/menu/MainMenuScene.h"
#include "gameplay/arena/EnviornmentScene.h"
#include "gameplay/coinrun/CoinRunScene.h"
#include "gameplay/level/GamePlayScene.h"
#include "persistence/Constants.h"

void RegisterGameScenes() {
  engine::SceneManager::Register("ConsentScene", game::BuildConsentScene, 0.2);
  engine::SceneManager::Register(game::Constants::mainMenuName, game::BuildMainMenuScene, 1.0);
  engine::SceneManager::Register(game::Constants::gamePlayName, game::BuildGamePlayScene, 1.0);
  engine::SceneManager::Register("EnviornmentScene", game::BuildEnviornmentScene, 0.5);
  engine::SceneManager::Register(game::Constants::coinRunName, game::BuildCoinRunScene, 1.0);
}
