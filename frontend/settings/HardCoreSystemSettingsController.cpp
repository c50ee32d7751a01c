/*
 * Sorts the device into a memory class and derives quality tiers, a frame-rate target and a
 * starting resolution from it. Awake() seeds the tiers and sets the frame rate; Start() then sets
 * the resolution and applies the quality level read back from the preferences, so it relies on the
 * seeding done before it. With doRunOnStart false, neither step happens. The resolution helpers
 * scale from the stored native size and not from the present one, so repeated calls do not shrink
 * the picture further.
 */
#include "frontend/settings/HardCoreSystemSettingsController.h"

#include <optional>
#include <string>

#include "engine/platform/Application.h"
#include "foundation/GameDebugExtensions.h"
#include "frontend/settings/DisplayOptions.h"
#include "persistence/PlayerPrefsHandlerExtensions.h"

namespace game {
namespace {

// The first three are starting values for stored settings; frameRate goes straight to the
// application.
struct ClassTiers {
  int postProcessing;
  int quality;
  int scriptQuality;
  int frameRate;
};

ClassTiers TiersOf(RamType type) {
  switch (type) {
    case RamType::_2GB:
      return {0, 0, 0, 30};
    case RamType::_3GB:
      return {1, 1, 0, 30};
    case RamType::_4GB:
      return {2, 1, 0, 30};
    case RamType::_6GB:
      return {3, 2, 1, 60};
    case RamType::_8GB:
      return {3, 2, 2, 60};
    case RamType::_12GB:
      return {3, 3, 3, 60};
  }
  // Reached only by a value outside the enumerators, which gets the tiers of the weakest class.
  return {0, 0, 0, 30};
}

struct NativeSize {
  float width;
  float height;
};

// The size captured on the first launch; nullopt, logged, when the stored one is unusable.
std::optional<NativeSize> Native() {
  const int width = PlayerPrefsHandlerExtensions::ScreenWidth();
  const int height = PlayerPrefsHandlerExtensions::ScreenHeight();
  // Both must be positive, since the callers divide by the height and take the aspect from the
  // pair.
  if (width > 0 && height > 0)
    return NativeSize{static_cast<float>(width), static_cast<float>(height)};
  GameDebugExtensions::LogWarning("Stored native resolution " + std::to_string(width) + "x" +
                                      std::to_string(height) + " is unusable; resolution kept",
                                  true);
  return std::nullopt;
}

void SetResolution(float width, float height) {
  engine::Application::SetResolution(static_cast<int>(width), static_cast<int>(height),
                                     engine::Application::IsFullScreen());
}

}  // namespace

RamType HardCoreSystemSettingsController::GetCurrentRamType() {
  const int memory = PlayerPrefsHandlerExtensions::MobileRam();
  // Tested in ascending order, so each line needs only its upper bound. The bounds are not all
  // alike: 2100 is still _2GB, while 3150 is already _4GB. A stored 0 counts as _2GB.
  if (memory <= 2100) return RamType::_2GB;
  if (memory < 3150) return RamType::_3GB;
  if (memory < 4150) return RamType::_4GB;
  if (memory < 6200) return RamType::_6GB;
  if (memory <= 8399) return RamType::_8GB;
  return RamType::_12GB;
}

void HardCoreSystemSettingsController::InitializeMobileSettings() {
  const ClassTiers tiers = TiersOf(GetCurrentRamType());
  PlayerPrefsHandlerExtensions::InitializePostProcessingSettings(tiers.postProcessing);
  PlayerPrefsHandlerExtensions::InitializeCurrentQualitySettings(tiers.quality);
  PlayerPrefsHandlerExtensions::InitializeCurrentScriptQualitySettings(tiers.scriptQuality);
  engine::Application::SetTargetFrameRate(tiers.frameRate);
}

void HardCoreSystemSettingsController::SetResolutionToCustom(float resPercentage) {
  const auto native = Native();
  if (!native) return;
  // The height is cut to whole pixels before the width is derived from it: 1366 x 768 at 0.7 gives
  // 537.6, so 537, and a width of 955.
  const auto height = static_cast<float>(static_cast<int>(native->height * resPercentage));
  SetResolution(height * native->width / native->height, height);
}

void HardCoreSystemSettingsController::SetResolutionWRT_Height(float height) {
  const auto native = Native();
  if (!native) return;
  // A native 2160 x 1080 has an aspect of 2, so a height of 720 gives a width of 1440.
  SetResolution(native->width / native->height * height, height);
}

void HardCoreSystemSettingsController::Awake() {
  Singleton::Awake();
  if (doRunOnStart) InitializeMobileSettings();
}

void HardCoreSystemSettingsController::Start() {
  if (!doRunOnStart) return;
  // A resolution the player chose on the display screen stands; the class only picks the
  // first one.
  if (!DisplayOptions::Resolution()) {
    switch (GetCurrentRamType()) {
      case RamType::_2GB:
        SetResolutionToCustom(0.7f);
        break;
      case RamType::_3GB:
      case RamType::_4GB:
        SetResolutionWRT_Height(720.0f);
        break;
      // _6GB and above keep the present resolution.
      default:
        break;
    }
  }
  // Read from the preferences, not from the class's tiers, so a level the player has picked since
  // is the one applied.
  engine::QualitySettings::SetQualityLevel(PlayerPrefsHandlerExtensions::CurrentQualitySettings());
}

}  // namespace game
