#pragma once

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A handle along 0..1; with two or more steps it snaps to them (two steps make a switch).
// Listeners hear only real changes.
class Scrollbar : public Selectable {
 public:
  Event<float> onValueChanged;

  int numberOfSteps() const { return numberOfSteps_; }
  // 0 or 1 moves freely. Negative counts are refused with a warning.
  void SetNumberOfSteps(int steps);

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value) { Set(value, false); }

 private:
  void Set(float value, bool notify);

  int numberOfSteps_ = 0;
  float value_ = 0.0f;
};

}  // namespace engine
