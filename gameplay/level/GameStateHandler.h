#pragma once

#include "foundation/Singleton.h"
#include "gameplay/level/KillsByWeapon.h"

namespace game {

// The state of one level run: kill target and count, outcome flags, held buttons.
class GameStateHandler : public Singleton<GameStateHandler> {
 public:
  int totalEnimiesToKill = 0;
  int enemiesKilled = 0;
  KillsByWeapon killsByWeapon;
  bool isLevelWinCalledFlag = false;
  bool isLevelFailedCalledFlag = false;
  bool recoveryHealthPanelPopUpFlag = false;
  bool isGamePaused = false;
  int healthKitsAvailable = 1;
  bool NOSInputFlag = false;
  bool ShootBulletInputFlag = false;
  bool ShootMissileInputFlag = false;
};

}  // namespace game
