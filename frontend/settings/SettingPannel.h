#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// The second settings panel: master volume ("CurrentVolume"), the sound button ("Sound") and
// three quality buttons that set the engine's quality level at once ("CurrentQualitySettings").
class SettingPannel : public engine::Component {
 public:
  engine::Ref<engine::Slider> volumeSlider;
  std::vector<engine::Ref<engine::Image>> buttonsImages;  // low, medium, high
  std::string SelectedSprite, NormalSprite;
  engine::Ref<engine::Image> soundImage;
  std::string soundOnSprite, soundOffSprite;
  engine::Ref<engine::Text> soundText;  // the sound button's label: "ON" or "OFF"

  void SetLow();
  void SetMedium();
  void SetHigh();
  void UpdateSprites(int qualityNumber);
  void SetSound();
  void ChangeVolume();
  void UpdateVolume();
  void Back();

 protected:
  void OnEnable() override;

 private:
  void SetQuality(int level);
  void ShowSound(bool on) const;
};

}  // namespace game
