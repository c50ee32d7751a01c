/*
 * Every change of value, range or wholeness ends in Set, which refits the value and notifies only
 * if it moved.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/replay/PlayerActions.h"

namespace engine {

void Slider::SetRange(float minValue, float maxValue) {
  // Written as a negation so that a NaN bound, which fails any comparison, is refused too.
  if (!(minValue <= maxValue)) {
    Log::Warning("Slider '" + gameObject().name + "' ignored the range " +
                 std::to_string(minValue) + ".." + std::to_string(maxValue));
    return;
  }
  minValue_ = minValue;
  maxValue_ = maxValue;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
  wholeNumbers_ = wholeNumbers;
  Set(value_, true);
}

void Slider::SetValue(float value) {
  const PlayerAct act("Slider.SetValue", *this, PlayerActions::Number(value));
  Set(value, true);
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) {
    Log::Warning("Slider '" + gameObject().name + "' ignored a value that is not a number");
    return;
  }
  float fitted = std::clamp(value, minValue_, maxValue_);
  // The whole numbers inside the range, so a fractional bound can't be rounded past.
  const float lowestWhole = std::ceil(minValue_);
  const float highestWhole = std::floor(maxValue_);
  // In 0.5..2.5 the whole numbers are 1 and 2, so 2.5 rounds to 3 and comes back to 2. In 0.2..0.8
  // there is none (1 > 0), and the value stays fractional.
  if (wholeNumbers_ && lowestWhole <= highestWhole)
    fitted = std::clamp(std::round(fitted), lowestWhole, highestWhole);
  if (fitted == value_) return;
  value_ = fitted;
  if (notify) onValueChanged.Invoke(value_);
}

}  // namespace engine
