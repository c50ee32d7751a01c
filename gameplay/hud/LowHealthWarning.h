#pragma once

namespace game {

struct UI;

// The player's low-health display: the warning text and the "low" flag of the health-kit
// button, shown at or below maxXp / 10 in whole numbers (maxXp 105 warns at 10). With
// `flagWhileShown` false a warning that is already up is left as it is. Returns true when
// the health is above the limit, after clearing the warning.
bool ApplyLowHealthWarning(const UI& ui, float hp, int maxXp, bool flagWhileShown);

}  // namespace game
