/*
 * Fills the game options from a configured asset, keeping the built-in values when no asset loads,
 * and lets the stored volumes take precedence over the asset's.
 */
#include "persistence/GameSettings.h"

#include "engine/store/Prefs.h"
#include "persistence/AssetFields.h"
#include "persistence/PersistentKeys.h"

namespace game {

GameSettings GameSettings::Load() {
  GameSettings settings;
  const auto asset = AssetFields::Load("GameSettings", "GameSettings");
  if (!asset) return settings;
  asset->Read("timeScale", settings.timeScale);
  asset->Read("framerate", settings.framerate);
  asset->Read("showFPSCounter", settings.showFPSCounter);
  asset->Read("_MusicVolume", settings._MusicVolume);
  asset->Read("_SFXVolume", settings._SFXVolume);
  return settings;
}

float GameSettings::MusicVolume() const {
  return engine::Prefs::GetFloat(keys::musicVolume.name, _MusicVolume);
}
void GameSettings::SetMusicVolume(float value) const { keys::musicVolume.Set(value); }
float GameSettings::SFXVolume() const {
  return engine::Prefs::GetFloat(keys::sfxVolume.name, _SFXVolume);
}
void GameSettings::SetSFXVolume(float value) const { keys::sfxVolume.Set(value); }

}  // namespace game
