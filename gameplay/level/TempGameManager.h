#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"

namespace game {

// The car and enemy picker of test scenes: shows the stored car ("CarNo") and the enemy cars
// whose toggles are on ("car" + index).
class TempGameManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> cars;
  std::vector<engine::Ref<engine::Toggle>> enemyCars;
  std::vector<engine::Ref<engine::GameObject>> enemiesCarObjects;

  void SelectCar(int no);
  void SetEnemiesCarToEnable(int no);  // stores every toggle; the argument is not used
  void Restart();
  static bool GetBool(const std::string& key);
  static void SetBool(const std::string& key, bool value);

 protected:
  void Start() override;

 private:
  void ShowOnlyCar(int no);
  void ShowEnemy(std::size_t index, bool shown);
};

}  // namespace game
