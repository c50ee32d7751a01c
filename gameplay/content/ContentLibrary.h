#pragma once

#include <memory>

namespace game {

struct PrefabsContainer;

// Assembles the gameplay scene's template container from the content files: the vehicles,
// the enemy cars, the level templates of every mode, the kill rewards, death effects and the
// names of the music clips.
class ContentLibrary {
 public:
  static std::shared_ptr<const PrefabsContainer> Build();
};

}  // namespace game
