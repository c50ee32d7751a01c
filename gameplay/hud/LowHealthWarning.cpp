/*
 * Switches the low-health warning on or off from the health passed in. The active state of
 * HealthInfoObject is the only record of whether the warning is already up, so no state is kept
 * here.
 */
#include "gameplay/hud/LowHealthWarning.h"

#include <string>

#include "engine/Translation.h"
#include "engine/ui/Animator.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/hud/UI.h"

namespace game {
namespace {

constexpr engine::Color kWarningRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr const char* kLowHealthText = engine::TrMark("LOW HEALTH, REFILL QUICKLY");
const std::string kLowFlag = "low";

void SetLowFlag(const UI& ui, bool low) {
  if (!ui.healthRecoveryButton) return;
  if (auto* animator = ui.healthRecoveryButton->GetComponent<engine::Animator>())
    animator->SetBool(kLowFlag, low);
}

}  // namespace

bool ApplyLowHealthWarning(const UI& ui, float hp, int maxXp, bool flagWhileShown) {
  // The division drops the fraction: with maxXp 105 the limit is 10, so 10.5 health clears the
  // warning and 10 raises it.
  if (hp > static_cast<float>(maxXp / 10)) {
    OtherExtentions::SetActive(ui.HealthInfoObject, false);
    SetLowFlag(ui, false);
    return true;
  }
  const bool shown = ui.HealthInfoObject && ui.HealthInfoObject->activeSelf();
  // Without an info object nothing counts as shown, so the button's flag is still set on each low
  // call.
  if (shown && !flagWhileShown) return false;
  if (!shown) {
    OtherExtentions::SetActive(ui.HealthInfoObject, true);
    if (ui.HealthInfoObjectText) {
      ui.HealthInfoObjectText->text = engine::Tr(kLowHealthText);
      ui.HealthInfoObjectText->color = kWarningRed;
    }
  }
  SetLowFlag(ui, true);
  return false;
}

}  // namespace game
