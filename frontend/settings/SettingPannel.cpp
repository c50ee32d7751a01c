/*
 * Drives a panel with a volume slider, three quality levels and a sound switch. Handlers store a
 * value before applying it, since UpdateVolume() passes no value along. OnEnable() shows the
 * stored state, but for quality it takes the same path as a press, so opening the panel also
 * stores and applies the level again.
 */
#include "frontend/settings/SettingPannel.h"

#include "engine/GameObject.h"
#include "engine/Translation.h"
#include "engine/platform/Application.h"
#include "persistence/ListenerSettings.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandlerExtensions.h"
#include "ui/ChoiceLook.h"

namespace game {

void SettingPannel::OnEnable() {
  // Set without notifying, so that showing the stored volume does not count as a change.
  if (engine::Slider* slider = volumeSlider.get())
    slider->SetValueWithoutNotify(
        ListenerSettings::StoredUnit(keys::currentVolume.name, keys::currentVolume.fallback));
  UpdateVolume();
  // A stored level other than 0 or 1 ends up as 2, because SetHigh() writes it back: 5 becomes 2.
  switch (PlayerPrefsHandlerExtensions::CurrentQualitySettings()) {
    case 0:
      SetLow();
      break;
    case 1:
      SetMedium();
      break;
    default:
      SetHigh();
      break;
  }
  ShowSound(keys::sound.Get());
}

void SettingPannel::SetLow() { SetQuality(0); }
void SettingPannel::SetMedium() { SetQuality(1); }
void SettingPannel::SetHigh() { SetQuality(2); }

void SettingPannel::SetQuality(int level) {
  PlayerPrefsHandlerExtensions::SetCurrentQualitySettings(level);
  engine::QualitySettings::SetQualityLevel(level);
  UpdateSprites(level);
}

void SettingPannel::UpdateSprites(int qualityNumber) {
  // The position in buttonsImages is the level, so the images must be in the order low, medium,
  // high.
  for (std::size_t i = 0; i < buttonsImages.size(); ++i)
    if (engine::Image* image = buttonsImages[i].get())
      ShowChoice(*image, static_cast<int>(i) == qualityNumber, SelectedSprite, NormalSprite);
}

// Turning sound back on restores the stored volume rather than full volume.
void SettingPannel::SetSound() {
  const bool wasOn = keys::sound.Get();
  keys::sound.Set(!wasOn);
  UpdateVolume();
  ShowSound(!wasOn);
}

void SettingPannel::ChangeVolume() {
  if (const engine::Slider* slider = volumeSlider.get()) keys::currentVolume.Set(slider->value());
  UpdateVolume();
}

void SettingPannel::UpdateVolume() { ListenerSettings::Apply(); }

void SettingPannel::Back() { gameObject().SetActive(false); }

void SettingPannel::ShowSound(bool on) const {
  if (engine::Image* image = soundImage.get())
    ShowChoice(*image, on, soundOnSprite, soundOffSprite);
  if (engine::Text* text = soundText.get()) text->text = on ? engine::Tr("ON") : engine::Tr("OFF");
}

}  // namespace game
