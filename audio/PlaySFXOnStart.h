#pragma once

#include <string>

#include "engine/Component.h"

namespace game {

// Plays the named effect where its object is, under it, on its first frame.
class PlaySFXOnStart : public engine::Component {
 public:
  std::string sfx;

 protected:
  void Start() override;
};

}  // namespace game
