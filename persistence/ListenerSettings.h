#pragma once

#include <string_view>

namespace game {

// The audio listener as the stored settings ask: silent while "Sound" (the sound button) is
// off, paused while "SoundFlag" (the settings screen's sound switch) is off, and otherwise at
// "CurrentVolume" × "VolumeValue", the two volume sliders; the music and effects channels at
// "MusicVolume" and "SFXVolume" (full while missing).
class ListenerSettings {
 public:
  static float StoredVolume();
  // Sets the listener's volume and pause from the store; silent while the pause mute holds.
  static void Apply();
  // The pause panel silences the game whatever the settings say, and a settings panel opened
  // over it must not lift that: only leaving the pause (or the scene) does. Applies at once.
  static void SetPauseMute(bool muted);
  // A stored 0..1 value, kept in range; a value out of range or not a number is logged and
  // read as `fallback`.
  static float StoredUnit(std::string_view key, float fallback);
};

}  // namespace game
