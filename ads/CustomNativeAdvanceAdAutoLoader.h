#pragma once

#include <vector>

#include "ads/PromotionIcons.h"

namespace engine {
class Text;
}

namespace game {

// The large cross-promotion panel: every promoted game's icon with its name and description.
class CustomNativeAdvanceAdAutoLoader : public PromotionIcons {
 public:
  std::vector<engine::Text*> GameNamesArray;
  std::vector<engine::Text*> GameDescriptionArray;

  void RecheckForData() override;
  void showIcons();
  void HideIcons();
  void CheckForAllImagesToDownload();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine CheckAfterASecond();
};

}  // namespace game
