/*
 * Forwards each property to its entry in keys, which supplies the key name and the value for a
 * missing key. The per-environment accessors first read the selected environment from the store
 * and use it as the index, so the environment has to be selected before they are called.
 */
#include "persistence/PlayerPrefsHandler.h"

namespace game {

int PlayerPrefsHandler::HealthCount() { return keys::healthCount.Get(); }
void PlayerPrefsHandler::SetHealthCount(int value) { keys::healthCount.Set(value); }
int PlayerPrefsHandler::BulletCount() { return keys::bulletCount.Get(); }
void PlayerPrefsHandler::SetBulletCount(int value) { keys::bulletCount.Set(value); }
int PlayerPrefsHandler::MissileCount() { return keys::missileCount.Get(); }
void PlayerPrefsHandler::SetMissileCount(int value) { keys::missileCount.Set(value); }
// While nothing is stored this gives 3, the entry's fallback, whereas the other consumables start
// at 0.
int PlayerPrefsHandler::NosCount() { return keys::nosCount.Get(); }
void PlayerPrefsHandler::SetNosCount(int value) { keys::nosCount.Set(value); }
int PlayerPrefsHandler::PlayerSelected() { return keys::playerSelected.Get(); }
void PlayerPrefsHandler::SetPlayerSelected(int value) { keys::playerSelected.Set(value); }
int PlayerPrefsHandler::SelectedLevel() { return keys::selectedLevel.Get(); }
void PlayerPrefsHandler::SetSelectedLevel(int value) { keys::selectedLevel.Set(value); }
int PlayerPrefsHandler::LevelsCompleted() { return keys::levelsCompleted.Get(); }
void PlayerPrefsHandler::SetLevelsCompleted(int value) { keys::levelsCompleted.Set(value); }
bool PlayerPrefsHandler::IstTutorialCompleted() { return keys::isTutorialCompleted.Get(); }
void PlayerPrefsHandler::SetIstTutorialCompleted(bool value) {
  keys::isTutorialCompleted.Set(value);
}
int PlayerPrefsHandler::SelectedMode() { return keys::selectedMode.Get(); }
void PlayerPrefsHandler::SetSelectedMode(int value) { keys::selectedMode.Set(value); }
int PlayerPrefsHandler::SelectedEnvironment() { return keys::selectedEnvironment.Get(); }
void PlayerPrefsHandler::SetSelectedEnvironment(int value) { keys::selectedEnvironment.Set(value); }

// With environment 2 selected this reads "SelectedLevelWRTEnv2", or 0 when that key is missing.
// The environment is read from the store again on each call.
int PlayerPrefsHandler::SelectedLevelWRTEnv() {
  return keys::selectedLevelWRTEnv.Get(SelectedEnvironment());
}
void PlayerPrefsHandler::SetSelectedLevelWRTEnv(int value) {
  keys::selectedLevelWRTEnv.Set(SelectedEnvironment(), value);
}
// Shares the explicit-environment version below, so both forms address the same key.
int PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv() {
  return SelectedUnlockedLevelWRTEnvFunc(SelectedEnvironment());
}
void PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(int value) {
  SetSelectedUnlockedLevelWRTEnvFunc(SelectedEnvironment(), value);
}

// Reads another environment's value without changing the selection. A missing key gives 1, so a
// new environment starts at 1, not 0.
int PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(int env) {
  return keys::unlockLevelWRTEnv.Get(env);
}
void PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(int env, int no) {
  keys::unlockLevelWRTEnv.Set(env, no);
}

// The test for 0 comes first, so the store is not consulted for that vehicle. Others count as not
// owned until stored as true.
bool PlayerPrefsHandler::VehicleOwned(int vehicle) {
  return vehicle == 0 || keys::vehicle.Get(vehicle);
}
// Storing false for vehicle 0 is accepted but has no effect on VehicleOwned.
void PlayerPrefsHandler::SetVehicleOwned(int vehicle, bool owned) {
  keys::vehicle.Set(vehicle, owned);
}

}  // namespace game
