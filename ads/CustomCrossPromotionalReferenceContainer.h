#pragma once

#include <vector>

#include "crosspromo/JsonParsing.h"
#include "crosspromo/URLContainer.h"
#include "foundation/Singleton.h"

namespace game {

class ChartboostManager;
class CustomNativeAdvanceAdAutoLoader;
class ShowNativeChartboost;

enum class CurrentPlateform { Android = 0, IOS = 1, Amazon = 2 };

// Ties each promotion list to its feed reader and its house-promotion panel.
class CustomCrossPromotionalReferenceContainer
    : public Singleton<CustomCrossPromotionalReferenceContainer> {
 public:
  std::vector<JsonParsing*> jsonParsersArray;
  std::vector<ChartboostManager*> chartboostManagersArray;
  CustomNativeAdvanceAdAutoLoader* customNativeAdvanceAdAutoLoader = nullptr;
  ShowNativeChartboost* showNativeChartboostScript = nullptr;
  CurrentPlateform currentPlateform = CurrentPlateform::Android;
  URLContainer uRLContainer;

  // Opens the large promotion panel (and its house promotion) for that list.
  void ShowCustomNativePanel(CustomPrmotionalListNo list);
};

}  // namespace game
