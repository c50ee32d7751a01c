#pragma once

#include "ads/PromotionIcons.h"

namespace game {

// The small cross-promotion widget: one promoted game's icon at a time, when native ads are on.
class CustomNativeAdAutoLoader : public PromotionIcons {
 public:
  engine::GameObject* crossButton = nullptr;
  engine::GameObject* label = nullptr;

  void showIcons();
  void HideIcons();
  void CheckForAllImagesToDownload();
  // Opens the large panel for this widget's list.
  void CustomNativeIconClicked();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine CheckAgainAfterASecond();
};

}  // namespace game
