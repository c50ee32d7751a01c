#pragma once

#include <string>

#include "persistence/PersistentKeys.h"

namespace game {

// Typed access to progress, selections and consumables. Every call reads or writes the
// store at once; setters store the value unchanged, without range checks.
class PlayerPrefsHandler {
 public:
  static inline const std::string healthCount{keys::healthCount.name};
  static inline const std::string bulletCount{keys::bulletCount.name};
  static inline const std::string missileCount{keys::missileCount.name};
  static inline const std::string nosCountString{keys::nosCount.name};
  static inline const std::string PP_playerSelected{keys::playerSelected.name};
  static inline const std::string PP_selectedLevel{keys::selectedLevel.name};
  // Base names: the environment index is appended.
  static inline const std::string PP_selectedLevelWRTEnv{keys::selectedLevelWRTEnv.base};
  static inline const std::string PP_unlockedLevelWRTEnv{keys::unlockLevelWRTEnv.base};
  static inline const std::string PP_LevelsCompleted{keys::levelsCompleted.name};
  static inline const std::string PP_selectedMode{keys::selectedMode.name};
  static inline const std::string PP_selectedEnvironment{keys::selectedEnvironment.name};

  static int HealthCount();
  static void SetHealthCount(int value);
  static int BulletCount();
  static void SetBulletCount(int value);
  static int MissileCount();
  static void SetMissileCount(int value);
  static int NosCount();
  static void SetNosCount(int value);
  static int PlayerSelected();
  static void SetPlayerSelected(int value);
  static int SelectedLevel();
  static void SetSelectedLevel(int value);
  static int LevelsCompleted();
  static void SetLevelsCompleted(int value);
  static bool IstTutorialCompleted();
  static void SetIstTutorialCompleted(bool value);
  static int SelectedMode();
  static void SetSelectedMode(int value);
  static int SelectedEnvironment();
  static void SetSelectedEnvironment(int value);

  // These follow "SelectedEnvironment": changing it switches which keys they address.
  static int SelectedLevelWRTEnv();
  static void SetSelectedLevelWRTEnv(int value);
  static int SelectedUnlockedLevelWRTEnv();
  static void SetSelectedUnlockedLevelWRTEnv(int value);

  static int SelectedUnlockedLevelWRTEnvFunc(int env);
  static void SetSelectedUnlockedLevelWRTEnvFunc(int env, int no);

  // Vehicle 0 is owned whatever is stored.
  static bool VehicleOwned(int vehicle);
  static void SetVehicleOwned(int vehicle, bool owned);
};

}  // namespace game
