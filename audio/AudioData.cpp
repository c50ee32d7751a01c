/*
 * Looks up sections of the "audio" resource and turns clip names in them into clips from the
 * ClipLibrary. Section supplies the entry that callers read, and Clip resolves one of its keys.
 */
#include "audio/AudioData.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Resources.h"
#include "engine/audio/ClipLibrary.h"
#include "foundation/GameDebugExtensions.h"

namespace game {

ContentEntry AudioData::Section(std::string_view name) {
  // Static, so it outlives the call however the returned entry holds it.
  static const nlohmann::json empty = nlohmann::json::object();
  // "AudioPlayer" becomes "audio.AudioPlayer", the place named in messages.
  const std::string where = "audio." + std::string(name);
  const nlohmann::json* data = engine::Resources::Load("audio");
  if (!data || !data->contains(name)) {
    GameDebugExtensions::LogError("No sound data " + where, true);
    return ContentEntry(empty, where);
  }
  return ContentEntry(data->at(name), where);
}

std::shared_ptr<const engine::AudioClip> AudioData::Clip(const ContentEntry& entry,
                                                         std::string_view key) {
  const std::string name = entry.Text(key, "");
  return name.empty() ? nullptr : engine::ClipLibrary::Find(name);
}

}  // namespace game
