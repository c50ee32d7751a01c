/*
 * Turns the stored sound settings into the listener's volume, pause and channel levels. Nothing
 * here watches the store: after a setting changes, Apply must run again for it to be heard. The
 * pause mute is held in memory, apart from the store, and overrides the listener's volume alone.
 */
#include "persistence/ListenerSettings.h"

#include <cmath>
#include <string>

#include "engine/Static.h"
#include "engine/store/Prefs.h"
#include "engine/ui/AudioListener.h"
#include "foundation/GameDebugExtensions.h"
#include "persistence/PersistentKeys.h"

namespace game {
namespace {

engine::Static<bool> pauseMuted{false};

}  // namespace

float ListenerSettings::StoredUnit(std::string_view key, float fallback) {
  const float value = engine::Prefs::GetFloat(key, fallback);
  // A bad value is replaced, not clamped: 1.2 reads as the fallback, not as 1.
  if (std::isfinite(value) && value >= 0.0f && value <= 1.0f) return value;
  GameDebugExtensions::LogWarning("Stored " + std::string(key) + " " + std::to_string(value) +
                                      " is out of range 0..1; using " + std::to_string(fallback),
                                  true);
  return fallback;
}

float ListenerSettings::StoredVolume() {
  if (!keys::sound.Get()) return 0.0f;
  // The sliders multiply, so 0.5 and 0.5 give 0.25.
  return StoredUnit(keys::currentVolume.name, keys::currentVolume.fallback) *
         StoredUnit(keys::volumeValue.name, keys::volumeValue.fallback);
}

void ListenerSettings::Apply() {
  engine::AudioListener::volume = pauseMuted.get() ? 0.0f : StoredVolume();
  // Exactly 1 means on; a stored 2 pauses.
  engine::AudioListener::pause = keys::soundFlag.Get() != 1;
  // Until the player moves them, the channels play at full, as the game always sounded.
  engine::AudioListener::musicVolume = StoredUnit(keys::musicVolume.name, 1.0f);
  engine::AudioListener::effectsVolume = StoredUnit(keys::sfxVolume.name, 1.0f);
}

void ListenerSettings::SetPauseMute(bool muted) {
  pauseMuted = muted;
  Apply();
}

}  // namespace game
