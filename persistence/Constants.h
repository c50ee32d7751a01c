#pragma once

#include <string>

namespace game {

// Game-wide names: object tags and scene names.
struct Constants {
  static inline const std::string playerTag = "Player";
  static inline const std::string enemyTag = "Enemy";
  static inline const std::string companionTag = "Companion";
  static inline const std::string gamePlayName = "GamePlay";
  static inline const std::string mainMenuName = "MainMenu";
  static inline const std::string coinRunName = "CoinRun";
};

}  // namespace game
