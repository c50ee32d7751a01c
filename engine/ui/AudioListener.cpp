/*
 * Keeps the enabled listeners in a list that OnEnable and OnDisable maintain; Current takes its
 * first live entry.
 */
#include "engine/ui/AudioListener.h"

namespace engine {

const AudioListener* AudioListener::Current() {
  for (const Ref<AudioListener>& listener : listening.All())
    if (listener) return listener.get();
  return nullptr;
}

void AudioListener::OnEnable() { listening.Add(this); }

void AudioListener::OnDisable() { listening.Remove(this); }

}  // namespace engine
