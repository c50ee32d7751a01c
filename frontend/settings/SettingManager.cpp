/*
 * Runs the settings screen: OnEnable() fills the controls from the stored values, and the handlers
 * write changes back and, for sound, music, volume and quality, apply them at once. The toggles
 * decide from the stored flag, not from the scroll bar's position or the bool members. Quality is
 * stored in two places, the screen's own key and the level applied at launch, and SetQuality()
 * writes both so that they agree.
 */
#include "frontend/settings/SettingManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/Translation.h"
#include "engine/platform/Application.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/ListenerSettings.h"
#include "persistence/PlayerPrefsHandlerExtensions.h"
#include "ui/ChoiceLook.h"

namespace game {
namespace {

// A switch reads on from halfway up, and says so in its label.
void SetSwitch(engine::Scrollbar* toggle, float value) {
  if (!toggle) return;
  // Set without notifying, so that listeners on the bar do not take this for a change by the
  // player.
  toggle->SetValueWithoutNotify(value);
  // Callers pass 0.8 or 1 for on and 0.2 or 0 for off, which fall on either side of the 0.5
  // threshold.
  if (auto* state = toggle->gameObject().GetComponentInChildren<engine::Text>(true))
    state->text = value >= 0.5f ? engine::Tr("ON") : engine::Tr("OFF");
}

void Show(engine::GameObject* panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

}  // namespace

// For the three flags 1 is on and any other number reads as off, so toggling a stored 2 switches
// on.
int SettingManager::GetSoundFlag() { return keys::soundFlag.Get(); }
void SettingManager::SetSoundFlag(int value) { keys::soundFlag.Set(value); }
int SettingManager::GetMusicFlag() { return keys::musicFlag.Get(); }
void SettingManager::SetMusicFlag(int value) { keys::musicFlag.Set(value); }
int SettingManager::GetVibrationFlag() { return keys::vibrationFlag.Get(); }
void SettingManager::SetVibrationFlag(int value) { keys::vibrationFlag.Set(value); }
float SettingManager::GetVolume() {
  return ListenerSettings::StoredUnit(VolumeString, keys::volumeValue.fallback);
}
void SettingManager::SetVolume(float value) { keys::volumeValue.Set(value); }
float SettingManager::GetSensitivity() {
  // The minimum is applied on reading only: a stored 0 stays 0 and is returned as 0.2.
  return std::max(ListenerSettings::StoredUnit(SensitivityString, keys::sensitivityValue.fallback),
                  kMinSensitivity);
}
void SettingManager::SetSensitivity(float value) { keys::sensitivityValue.Set(value); }
int SettingManager::GetQuality() { return keys::qualityLevelValue.Get(); }
void SettingManager::SetQualityValue(int value) { keys::qualityLevelValue.Set(value); }

void SettingManager::OnEnable() {
  UpdateQualitySettingsUI(engine::QualitySettings::GetQualityLevel());
  SetSwitch(soundToggle.get(), GetSoundFlag() == 1 ? 1.0f : 0.0f);
  SetSwitch(musicToggle.get(), GetMusicFlag() == 1 ? 1.0f : 0.0f);
  SetSwitch(vibrationToggle.get(), GetVibrationFlag() == 1 ? 1.0f : 0.0f);
  if (engine::Slider* slider = volumeSlider.get()) slider->SetValueWithoutNotify(GetVolume());
  if (engine::Slider* slider = sensitivitySlider.get())
    slider->SetValueWithoutNotify(GetSensitivity());
  // Mark() repaints all three buttons, so this last call decides the highlight: the stored quality
  // replaces the engine's level shown above.
  UpdateQualitySettingsUI(GetQuality());
}

void SettingManager::ToggleSound() {
  // Worked out from the stored flag, because the member starts as true whatever is stored.
  soundFlag = GetSoundFlag() != 1;
  SetSwitch(soundToggle.get(), soundFlag ? 0.8f : 0.2f);
  SetSoundFlag(soundFlag ? 1 : 0);
  engine::AudioListener::pause = !soundFlag;
}

void SettingManager::ToggleMusic() {
  musicFlag = GetMusicFlag() != 1;
  SetSwitch(musicToggle.get(), musicFlag ? 1.0f : 0.0f);
  SetMusicFlag(musicFlag ? 1 : 0);
  // The flag must be stored before this call, which passes no value along.
  if (SoundManager* sound = SoundManager::Instance()) sound->ApplyMusicFlag();
}

void SettingManager::ToggleVibration() {
  vibrationBool = GetVibrationFlag() != 1;
  SetSwitch(vibrationToggle.get(), vibrationBool ? 0.8f : 0.2f);
  SetVibrationFlag(vibrationBool ? 1 : 0);
}

void SettingManager::SetVolume() {
  // Without a slider the stored volume stays, and Apply() still runs.
  if (const engine::Slider* slider = volumeSlider.get()) SetVolume(slider->value());
  ListenerSettings::Apply();
}

void SettingManager::SetSensitivity() {
  if (const engine::Slider* slider = sensitivitySlider.get()) SetSensitivity(slider->value());
}

// The choice also becomes the level applied at launch, so it survives a restart.
void SettingManager::SetQuality(int qualitySettings) {
  // Anything outside 0..2 becomes 2: SetQuality(5) applies level 2 and stores 2 in both places.
  const bool known = qualitySettings >= 0 && qualitySettings <= 2;
  const int level = known ? qualitySettings : 2;
  engine::QualitySettings::SetQualityLevel(level);
  if (known) UpdateQualitySettingsUI(level);
  SetQualityValue(level);
  PlayerPrefsHandlerExtensions::SetCurrentQualitySettings(level);
}

void SettingManager::UpdateQualitySettingsUI(int value) {
  switch (value) {
    case 0:
      Mark(lowQualityButton.get());
      break;
    case 1:
      Mark(mediumQualityButton.get());
      break;
    // Values other than 0 and 1 mark the high button, in line with the fallback in SetQuality().
    default:
      Mark(highQualityButton.get());
      break;
  }
}

void SettingManager::OpenSettingsPanel() {
  Show(TimeManagerPanel.get(), false);
  Show(MainMenuPanel.get(), false);
  Show(SettingsPanel.get(), true);
}

void SettingManager::CloseSettingsPanel() {
  // Closing saves nothing, since the handlers store each change as it happens.
  Show(SettingsPanel.get(), false);
  Show(MainMenuPanel.get(), true);
  Show(TimeManagerPanel.get(), true);
}

void SettingManager::Mark(engine::GameObject* chosen) const {
  // All three are repainted, so the previous choice loses its mark. If `chosen` is null because
  // that button is missing, the others are shown unselected.
  for (engine::GameObject* button :
       {lowQualityButton.get(), mediumQualityButton.get(), highQualityButton.get()}) {
    engine::Image* image = button ? button->GetComponent<engine::Image>() : nullptr;
    if (image) ShowChoice(*image, button == chosen, SelectedButtonSprite, UnSelectedButtonSprite);
  }
}

}  // namespace game
