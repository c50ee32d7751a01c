#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// The display and sound screen over the settings: window mode (windowed, full screen,
// borderless), resolution from the display's modes, vsync, a frame-rate cap, UI scale and the
// music and effects volumes (a slider each, with - and + buttons for keys and pads). Every
// change goes through DisplayOptions, stored and applied at once. Built from the layout
// "menu/display" onto a panel, which BACK hides.
class DisplayScreen : public engine::Component {
 public:
  static constexpr float kVolumeStep = 0.1f;

  engine::Ref<engine::GameObject> windowedButton, fullScreenButton, borderlessButton;
  engine::Ref<engine::Text> resolutionValue, vSyncValue, frameCapValue, uiScaleValue;
  engine::Ref<engine::Slider> musicSlider, effectsSlider;
  std::string SelectedButtonSprite, UnSelectedButtonSprite;

  static DisplayScreen& Build(engine::GameObject& panel);

  void SetWindowed();
  void SetFullScreen();
  void SetBorderless();
  void PreviousResolution() { StepResolution(-1); }
  void NextResolution() { StepResolution(1); }
  void ToggleVSync();
  void PreviousFrameCap() { StepFrameCap(-1); }
  void NextFrameCap() { StepFrameCap(1); }
  void PreviousUiScale() { StepUiScale(-1); }
  void NextUiScale() { StepUiScale(1); }
  void MusicDown() { StepMusic(-kVolumeStep); }
  void MusicUp() { StepMusic(kVolumeStep); }
  void EffectsDown() { StepEffects(-kVolumeStep); }
  void EffectsUp() { StepEffects(kVolumeStep); }
  void Close();
  // Shows the stored options.
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }

 private:
  void StepResolution(int step);
  void StepFrameCap(int step);
  void StepUiScale(int step);
  void StepMusic(float step);
  void StepEffects(float step);
};

}  // namespace game
