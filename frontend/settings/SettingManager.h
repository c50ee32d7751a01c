/*
 * Ties the controls of a settings screen to stored preferences. The static getters and setters
 * work on the stored values alone and need no screen, while the instance methods read a control or
 * flip a flag, store the result and bring the display or the engine into line.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "persistence/PersistentKeys.h"

namespace game {

// The menu's settings screen: sound, music and vibration switches (scroll bars, near 1 on),
// volume and steering-sensitivity sliders and three quality buttons.
class SettingManager : public engine::Component {
 public:
  // Taken from the key definitions, so that a key's name is written in one place and cannot drift
  // apart.
  static constexpr std::string_view VolumeString = keys::volumeValue.name;
  static constexpr std::string_view MusicString = keys::musicFlag.name;
  static constexpr std::string_view SoundString = keys::soundFlag.name;
  static constexpr std::string_view VibrationString = keys::vibrationFlag.name;
  static constexpr std::string_view SensitivityString = keys::sensitivityValue.name;
  static constexpr std::string_view QualityString = keys::qualityLevelValue.name;
  // The lowest steering sensitivity the game drives with, so a stored 0 still steers.
  static constexpr float kMinSensitivity = 0.2f;

  // Any of these references may be empty: the methods test each one before use, so a screen
  // without a given control still runs.
  engine::Ref<engine::GameObject> MainMenuPanel, SettingsPanel, TimeManagerPanel;
  engine::Ref<engine::Scrollbar> soundToggle, musicToggle, vibrationToggle;
  engine::Ref<engine::Slider> volumeSlider, sensitivitySlider;
  engine::Ref<engine::GameObject> lowQualityButton, mediumQualityButton, highQualityButton;
  std::string SelectedButtonSprite, UnSelectedButtonSprite;
  // Written by the toggles only; OnEnable() does not load them. Use the static getters for the
  // stored state.
  bool vibrationBool = false;
  bool soundFlag = true;
  bool musicFlag = true;

  static int GetSoundFlag();
  static void SetSoundFlag(int value);
  static int GetMusicFlag();
  static void SetMusicFlag(int value);
  static int GetVibrationFlag();
  static void SetVibrationFlag(int value);
  static float GetVolume();
  static void SetVolume(float value);
  // In kMinSensitivity..1 whatever is stored.
  static float GetSensitivity();
  static void SetSensitivity(float value);
  static int GetQuality();
  // Stores the number and nothing else; SetQuality() also applies it and updates the launch level.
  static void SetQualityValue(int value);

  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  // Reads the slider, stores its value through the overload above and applies it; the overload
  // only stores.
  void SetVolume();
  void SetSensitivity();
  void SetQuality(int qualitySettings);
  void UpdateQualitySettingsUI(int value);
  void OpenSettingsPanel();
  void CloseSettingsPanel();

 protected:
  void OnEnable() override;

 private:
  void Mark(engine::GameObject* chosen) const;
};

}  // namespace game
