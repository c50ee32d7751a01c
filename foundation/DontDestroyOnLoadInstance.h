#pragma once

#include "engine/Component.h"

namespace game {

// Keeps a plain object alive across scene changes.
class DontDestroyOnLoadInstance : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace game
