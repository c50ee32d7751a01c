#pragma once

namespace adnetwork {

// "ad-network first|mediation|both SWITCH VALUE" for scenario scripts: fill RATE (0..1),
// load-seconds S, show-seconds S, fail-init on|off, consent-fails on|off, duplicate on|off,
// drop-completions on|off.
void AddScenarioSwitches();

}  // namespace adnetwork
