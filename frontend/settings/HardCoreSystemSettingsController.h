#pragma once

#include "foundation/Singleton.h"

namespace game {

// Device class, from the graphics memory captured on first launch (MB).
enum class RamType { _2GB = 0, _3GB = 1, _4GB = 2, _6GB = 3, _8GB = 4, _12GB = 5 };

// Tunes the game to the device once at launch: seeds the quality tiers of its class on the
// first launch, sets the frame-rate target, and on the first frame lowers the resolution of
// weak devices and applies the stored quality level.
class HardCoreSystemSettingsController : public Singleton<HardCoreSystemSettingsController> {
 public:
  bool doRunOnStart = true;

  static RamType GetCurrentRamType();
  // Writes the class's tier keys that are still missing and sets the target frame rate.
  static void InitializeMobileSettings();
  // Native height × resPercentage, the width keeping the native aspect.
  static void SetResolutionToCustom(float resPercentage);
  static void SetResolutionWRT_Height(float height);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
