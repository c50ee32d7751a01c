#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A value picked along a range. The value always lies in the range, whole when asked and
// the range holds a whole number. Listeners hear only real changes.
class Slider : public Selectable {
 public:
  Event<float> onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  // Refused, with a warning, when min is above max. Brings the value into the new range.
  void SetRange(float minValue, float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool wholeNumbers);

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value) { Set(value, false); }

 private:
  void Set(float value, bool notify);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
