/*
 * Opens the large promotion panel for one list, together with its house promotion, by handing both
 * the list number and then activating their objects.
 */
#include "ads/CustomCrossPromotionalReferenceContainer.h"

#include "ads/CustomNativeAdvanceAdAutoLoader.h"
#include "ads/ShowNativeChartboost.h"
#include "engine/GameObject.h"

namespace game {

void CustomCrossPromotionalReferenceContainer::ShowCustomNativePanel(CustomPrmotionalListNo list) {
  if (!customNativeAdvanceAdAutoLoader) return;
  // Set before activation, because the panel's OnEnable turns this number into the feed it reads.
  customNativeAdvanceAdAutoLoader->customPrmotionalListNo = list;
  if (!showNativeChartboostScript)
    showNativeChartboostScript =
        customNativeAdvanceAdAutoLoader->gameObject().GetComponentInChildren<ShowNativeChartboost>(
            true);
  if (showNativeChartboostScript) {
    showNativeChartboostScript->customPrmotionalListNo = list;
    showNativeChartboostScript->gameObject().SetActive(true);
  }
  customNativeAdvanceAdAutoLoader->gameObject().SetActive(true);
}

}  // namespace game
