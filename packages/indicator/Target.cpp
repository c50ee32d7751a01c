/*
 * Keeps the shared list of targets in step with enabling and disabling.
 */
#include "packages/indicator/Target.h"

namespace indicator {

void Target::OnEnable() { live.Add(this); }

void Target::OnDisable() { live.Remove(this); }

}  // namespace indicator
