#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/ui/AudioSource.h"

namespace game {

// A sound source placed on its object (fully 3D), heard at full volume up to `minDistance`
// metres and fading beyond; started by code, not on waking.
inline engine::AudioSource& AddPlacedSource(engine::GameObject& object, const std::string& clip,
                                            bool loop, float minDistance) {
  auto& source = object.AddComponent<engine::AudioSource>();
  source.clip = engine::ClipLibrary::Find(clip);
  source.loop = loop;
  source.playOnAwake = false;
  source.minDistance = minDistance;
  source.SetSpatialBlend(1.0f);
  return source;
}

}  // namespace game
