#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace game {

struct PrefabsContainer;

// Builds the level templates from the "levels" resource into a template container: twenty
// levels per environment for the levels mode, a survival and a coin-run arena per environment
// and the free ride. A template holds its LevelController with the spawn point, the spawn
// groups, the cut-scene triggers with their cameras, and markers for pick-ups and stunt ramps.
class LevelContent {
 public:
  using Enemies = std::map<std::string, std::shared_ptr<engine::GameObject>>;

  static void Build(const Enemies& enemies, PrefabsContainer& prefabs);
};

}  // namespace game
