#pragma once

#include <memory>
#include <string>

#include "engine/ui/AudioClip.h"

namespace engine {

// The game's sound clips by name: the synthesiser's (engine/audio/Synth), which the build also
// writes as the WAV files the speakers play.
class ClipLibrary {
 public:
  // The clip with its length; nullptr, with a warning, for a name the synthesiser doesn't make.
  static std::shared_ptr<const AudioClip> Find(const std::string& name);
};

}  // namespace engine
