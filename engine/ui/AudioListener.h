#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Static.h"

namespace engine {

// The ears of the scene. Its master volume and pause apply to every audio source.
class AudioListener : public Component {
 public:
  inline static Static<float> volume{1.0f};  // 0..1
  // Holds every playing source where it is until cleared.
  inline static Static<bool> pause{false};

  // The listener switched on first, or null. Sounds ask for it every frame, so it is kept
  // rather than searched for in the scene.
  static const AudioListener* Current();

  void OnEnable() override;
  void OnDisable() override;

 private:
  inline static Static<std::vector<Ref<AudioListener>>> listening{};
};

}  // namespace engine
