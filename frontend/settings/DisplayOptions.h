#pragma once

#include <array>
#include <optional>

#include "engine/platform/Display.h"

namespace game {

// The window and sound options of the display screen: window mode, resolution, vsync, a
// frame-rate cap, UI scale and the music and effects volumes. Each is stored at once and
// applied at once (the window follows on its next frame); what the player never chose is left
// to the device tuning, which thus still picks the first launch's resolution and frame rate.
class DisplayOptions {
 public:
  static constexpr std::array<int, 6> kFrameRateCaps{30, 60, 90, 120, 144, 240};
  static constexpr std::array<float, 4> kUiScales{0.7f, 0.8f, 0.9f, 1.0f};

  // Applies every stored option, at launch after the device tuning.
  static void Apply();

  static engine::Display::Mode WindowMode();
  static void SetWindowMode(engine::Display::Mode mode);
  // F11: a window goes borderless full screen, a full screen back to a window.
  static void ToggleFullScreen();
  // Empty while none was chosen (or the stored one is unusable).
  static std::optional<engine::Display::Size> Resolution();
  static void SetResolution(engine::Display::Size size);
  static bool VSync();
  static void SetVSync(bool on);
  // 0 while none was chosen.
  static int FrameRateCap();
  static void SetFrameRateCap(int framesPerSecond);
  static float UiScale();
  static void SetUiScale(float scale);
  static float MusicVolume();
  static void SetMusicVolume(float volume);
  static float EffectsVolume();
  static void SetEffectsVolume(float volume);
};

}  // namespace game
