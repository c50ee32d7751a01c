/*
 * Wires a button's click to the debugger call on ApplovinAdsController, using the Button on its
 * own object when none was assigned; without a controller the click does nothing.
 */
#include "ads/ShowMediationDebugger.h"

#include "ads/ApplovinAdsController.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void ShowMediationDebugger::Awake() {
  if (!_button) _button = gameObject().GetComponent<engine::Button>();
  if (_button) _button->onClick.AddListener([this] { ShowMediationDebuggerClicked(); });
}

void ShowMediationDebugger::ShowMediationDebuggerClicked() {
  if (auto* mediation = ApplovinAdsController::Instance()) mediation->ShowMediationDebugger();
}

}  // namespace game
