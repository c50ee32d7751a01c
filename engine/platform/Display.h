#pragma once

#include <vector>

namespace engine {

// What the player asks of the window beyond its size (Application::SetResolution) and frame
// rate (Application::SetTargetFrameRate). The window follows these every frame where the
// platform allows; headless they are only kept.
class Display {
 public:
  enum class Mode { Windowed = 0, FullScreen = 1, Borderless = 2 };
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };
  static constexpr float kMinUiScale = 0.7f;

  static Mode WindowMode();
  static void SetWindowMode(Mode mode);
  static bool VSync();
  static void SetVSync(bool on);
  // How large the screens are drawn: 1 fits the window, less leaves a border; kept in
  // kMinUiScale..1.
  static float UiScale();
  static void SetUiScale(float scale);
  // The display's resolutions, largest first, as the window found them; headless a list of
  // common ones.
  static const std::vector<Size>& Modes();
  static void SetModes(std::vector<Size> modes);
};

}  // namespace engine
