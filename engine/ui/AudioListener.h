#pragma once

#include "engine/Component.h"
#include "engine/Static.h"

namespace engine {

// The ears of the scene. Its master volume and pause apply to every audio source.
class AudioListener : public Component {
 public:
  inline static Static<float> volume{1.0f};  // 0..1
  // Holds every playing source where it is until cleared.
  inline static Static<bool> pause{false};
};

}  // namespace engine
