#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/audio/Synth.h"

namespace engine {

// A clip depends on its name only, so one process-wide table serves every engine; each clip is
// measured once, on first use.
std::shared_ptr<const AudioClip> ClipLibrary::Find(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const AudioClip>> clips;
  if (const auto found = clips.find(name); found != clips.end()) return found->second;
  const auto& names = Synth::ClipNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    Log::Warning("No sound clip named '" + name + "'");
    return nullptr;
  }
  auto clip = std::make_shared<const AudioClip>(AudioClip{name, Synth::Seconds(name)});
  clips.emplace(name, clip);
  return clip;
}

}  // namespace engine
