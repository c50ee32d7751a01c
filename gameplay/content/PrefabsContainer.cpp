/*
 * Maps an environment index, counted from zero, to the container's own list, returned by pointer:
 * index 2 gives ENV_3_levels.
 */
#include "gameplay/content/PrefabsContainer.h"

namespace game {

const std::vector<PrefabsContainer::Template>* PrefabsContainer::LevelsOfEnvironment(
    int environment) const {
  switch (environment) {
    case 0:
      return &ENV_1_levels;
    case 1:
      return &ENV_2_levels;
    case 2:
      return &ENV_3_levels;
    case 3:
      return &ENV_4_levels;
    default:
      return nullptr;
  }
}

}  // namespace game
