/*
 * Keeps the chosen car and the enabled enemies in stored preferences and shows the matching
 * objects. Start restores both; SelectCar and SetEnemiesCarToEnable store a change and apply it at
 * once.
 */
#include "gameplay/level/TempGameManager.h"

#include "engine/Scene.h"
#include "engine/store/Prefs.h"
#include "persistence/PersistentKeys.h"

namespace game {

void TempGameManager::Start() {
  ShowOnlyCar(keys::carNo.Get());
  for (std::size_t i = 0; i < enemyCars.size(); ++i) {
    const bool on = GetBool("car" + std::to_string(i));
    // Restoring a toggle must not run its change listeners, as this is not a player's choice.
    if (enemyCars[i]) enemyCars[i]->SetIsOnWithoutNotify(on);
    ShowEnemy(i, on);
  }
}

void TempGameManager::SelectCar(int no) {
  keys::carNo.Set(no);
  ShowOnlyCar(no);
}

void TempGameManager::SetEnemiesCarToEnable(int) {
  for (std::size_t i = 0; i < enemyCars.size(); ++i) {
    // A missing toggle counts as off: 0 is stored and its enemy is hidden.
    const bool on = enemyCars[i] && enemyCars[i]->isOn();
    SetBool("car" + std::to_string(i), on);
    ShowEnemy(i, on);
  }
}

void TempGameManager::Restart() {
  if (const engine::Scene* scene = engine::SceneManager::GetActiveScene())
    engine::SceneManager::LoadScene(scene->name());
}

bool TempGameManager::GetBool(const std::string& key) { return engine::Prefs::GetInt(key, 0) == 1; }

void TempGameManager::SetBool(const std::string& key, bool value) {
  engine::Prefs::SetInt(key, value ? 1 : 0);
}

void TempGameManager::ShowOnlyCar(int no) {
  // A number outside the list hides every car.
  for (std::size_t i = 0; i < cars.size(); ++i)
    if (cars[i]) cars[i]->SetActive(static_cast<int>(i) == no);
}

void TempGameManager::ShowEnemy(std::size_t index, bool shown) {
  // Toggles and enemy objects are paired by index, and the lists may differ in length.
  if (index < enemiesCarObjects.size() && enemiesCarObjects[index])
    enemiesCarObjects[index]->SetActive(shown);
}

}  // namespace game
