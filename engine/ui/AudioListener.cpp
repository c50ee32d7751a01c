#include "engine/ui/AudioListener.h"

#include <algorithm>

namespace engine {

const AudioListener* AudioListener::Current() {
  for (const Ref<AudioListener>& listener : listening.get())
    if (listener) return listener.get();
  return nullptr;
}

void AudioListener::OnEnable() { listening->emplace_back(this); }

void AudioListener::OnDisable() {
  std::erase_if(listening.get(),
                [this](const Ref<AudioListener>& entry) { return !entry || entry.get() == this; });
}

}  // namespace engine
