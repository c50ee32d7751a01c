#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/AudioClip.h"
#include "ui/ContentEntry.h"

namespace game {

// The sound data in assets/audio.json: the effect list and each sound manager's clips.
class AudioData {
 public:
  // One top-level section; empty, logged, when the file or section is missing.
  static ContentEntry Section(std::string_view name);
  // The clip named by `key`; nullptr when the key is missing or names no clip (logged).
  static std::shared_ptr<const engine::AudioClip> Clip(const ContentEntry& entry,
                                                       std::string_view key);
};

}  // namespace game
