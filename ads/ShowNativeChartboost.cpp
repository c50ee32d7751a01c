/*
 * Shows a panel from the registry each time the component is enabled: list values 0 and 1 replace
 * listNoToGo, others leave it alone, and a missing registry, bad index or null panel shows
 * nothing.
 */
#include "ads/ShowNativeChartboost.h"

#include "ads/ChartboostManager.h"
#include "ads/CustomCrossPromotionalReferenceContainer.h"

namespace game {

void ShowNativeChartboost::OnEnable() {
  const int list = static_cast<int>(customPrmotionalListNo);
  if (list == 0 || list == 1) listNoToGo = list;
  auto* registry = CustomCrossPromotionalReferenceContainer::Instance();
  if (!registry || listNoToGo < 0 ||
      static_cast<std::size_t>(listNoToGo) >= registry->chartboostManagersArray.size())
    return;
  if (ChartboostManager* panel = registry->chartboostManagersArray[listNoToGo])
    panel->showchartBoost();
}

}  // namespace game
