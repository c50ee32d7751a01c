#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/LiveList.h"
#include "engine/Static.h"

namespace engine {

// The ears of the scene. Its master volume and pause apply to every audio source.
class AudioListener : public Component {
 public:
  inline static Static<float> volume{1.0f};  // 0..1
  // The music and effects channels' settings, 0..1, on top of the master volume.
  inline static Static<float> musicVolume{1.0f};
  inline static Static<float> effectsVolume{1.0f};
  // Holds every playing source where it is until cleared.
  inline static Static<bool> pause{false};

  // The listener switched on first, or null. Sounds ask for it every frame, so it is kept
  // rather than searched for in the scene.
  static const AudioListener* Current();

  void OnEnable() override;
  void OnDisable() override;

 private:
  inline static LiveList<AudioListener> listening;
};

}  // namespace engine
