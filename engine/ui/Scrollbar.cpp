/*
 * Setters and step changes all go through Set, which clamps and snaps a value before storing it
 * and notifying.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/replay/PlayerActions.h"

namespace engine {

void Scrollbar::SetNumberOfSteps(int steps) {
  if (steps < 0) {
    Log::Warning("Scrollbar '" + gameObject().name + "' ignored " + std::to_string(steps) +
                 " steps");
    return;
  }
  numberOfSteps_ = steps;
  // Snaps the current value to the new steps, so listeners may hear a change here.
  Set(value_, true);
}

void Scrollbar::SetValue(float value) {
  const PlayerAct act("Scrollbar.SetValue", *this, PlayerActions::Number(value));
  Set(value, true);
}

void Scrollbar::Set(float value, bool notify) {
  if (std::isnan(value)) {
    Log::Warning("Scrollbar '" + gameObject().name + "' ignored a value that is not a number");
    return;
  }
  float fitted = std::clamp(value, 0.0f, 1.0f);
  if (numberOfSteps_ > 1) {
    // Five steps leave four intervals: 0.6 becomes 2.4, rounds to 2 and lands on 0.5. One step
    // would divide by zero.
    const float intervals = static_cast<float>(numberOfSteps_ - 1);
    fitted = std::round(fitted * intervals) / intervals;
  }
  if (fitted == value_) return;
  value_ = fitted;
  if (notify) onValueChanged.Invoke(value_);
}

}  // namespace engine
