#pragma once

#include <string_view>

namespace game {

// Device and graphics settings, captured or chosen once per install, and boolean access to
// any key.
class PlayerPrefsHandlerExtensions {
 public:
  // The graphics memory size (MB) seen on first use, ever after.
  static int MobileRam();

  static int CurrentPostProcessingSettings();
  static void SetCurrentPostProcessingSettings(int value);
  static int CurrentQualitySettings();
  static void SetCurrentQualitySettings(int value);
  static int CurrentScriptQualitySettings();
  static void SetCurrentScriptQualitySettings(int value);
  // Write only while the key is missing, so a value chosen once survives later starts.
  static void InitializePostProcessingSettings(int value);
  static void InitializeCurrentQualitySettings(int value);
  static void InitializeCurrentScriptQualitySettings(int value);

  // The native screen size, captured on the first call of either; later resolution changes
  // do not move it.
  static int ScreenWidth();
  static int ScreenHeight();

  static bool GetBool(std::string_view key);
  static void SetBool(std::string_view key, bool value);
};

}  // namespace game
