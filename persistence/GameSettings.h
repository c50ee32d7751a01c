#pragma once

namespace game {

// The settings asset "GameSettings". The two volumes persist in the store; the asset's own
// fields are only their defaults and are never rewritten.
class GameSettings {
 public:
  float timeScale = 1.0f;
  int framerate = 60;
  bool showFPSCounter = false;
  float _MusicVolume = 0.7f;
  float _SFXVolume = 1.0f;

  // The asset as configured; these defaults, with a log line, when it cannot be used.
  static GameSettings Load();

  float MusicVolume() const;
  void SetMusicVolume(float value) const;
  float SFXVolume() const;
  void SetSFXVolume(float value) const;
};

}  // namespace game
