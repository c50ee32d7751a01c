#pragma once

#include <string_view>

namespace game {

// The audio listener as the stored settings ask: silent while "Sound" (the sound button) is
// off, paused while "SoundFlag" (the settings screen's sound switch) is off, and otherwise at
// "CurrentVolume" × "VolumeValue", the two volume sliders.
class ListenerSettings {
 public:
  static float StoredVolume();
  // Sets the listener's volume and pause from the store.
  static void Apply();
  // A stored 0..1 value, kept in range; a value out of range or not a number is logged and
  // read as `fallback`.
  static float StoredUnit(std::string_view key, float fallback);
};

}  // namespace game
