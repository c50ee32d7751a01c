/*
 * Wraps, clamps, rounds, packs and remaps numbers without keeping any state. Where a range check
 * fails, the function logs a forced warning and returns a fallback, so callers get a value either
 * way.
 */
#include "foundation/MathExtentions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/GameDebugExtensions.h"

namespace game::MathExtentions {

// Modular arithmetic gives what repeated adding and subtracting of the span gives, without
// looping for far-off values (or for ever, where a float span is lost in rounding).
int Repeat(int value, int minValue, int maxValue) {
  if (maxValue < minValue) {
    GameDebugExtensions::LogWarning("Repeat: maxValue " + std::to_string(maxValue) +
                                        " is below minValue " + std::to_string(minValue),
                                    true);
    return minValue;
  }
  // Needs 64 bits, as the full int range spans 2^32 values. For -1 in 0..3 the span is 4, the
  // remainder -1 becomes 3, and the result is 3.
  const std::int64_t span = std::int64_t{maxValue} - minValue + 1;
  std::int64_t offset = (std::int64_t{value} - minValue) % span;
  if (offset < 0) offset += span;
  return static_cast<int>(minValue + offset);
}

float Repeat(float value, float minValue, float maxValue) {
  // Written as a negation so that a not-a-number bound is refused too.
  if (!(maxValue > minValue)) {
    GameDebugExtensions::LogWarning("Repeat: maxValue " + std::to_string(maxValue) +
                                        " is not above minValue " + std::to_string(minValue),
                                    true);
    return minValue;
  }
  const float span = maxValue - minValue;
  float offset = std::fmod(value - minValue, span);
  // fmod keeps the sign of its first argument: -0.5 in [0, 2) gives -0.5, then 1.5.
  if (offset < 0.0f) offset += span;
  const float wrapped = minValue + offset;
  // A tiny negative offset plus the span can round up to the span itself.
  return wrapped >= maxValue ? minValue : wrapped;
}

float Abs(float value) { return std::fabs(value); }

int Abs(int value) {
  if (value == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
  return value < 0 ? -value : value;
}

float Clamp(float value) { return Clamp(value, 0.0f, 1.0f); }

// Not-a-number fails both comparisons and comes back unchanged, which is why ToByte01 replaces it
// first.
float Clamp(float value, float minValue, float maxValue) {
  if (value < minValue) return minValue;
  if (value > maxValue) return maxValue;
  return value;
}

float AbsClamp(float value) { return Clamp(Abs(value)); }

float AbsClamp(float value, float minValue, float maxValue) {
  return Clamp(Abs(value), minValue, maxValue);
}

int ToInt(float value) {
  if (std::isnan(value)) return 0;
  // The default rounding mode sends halves to the even neighbour.
  const float rounded = std::nearbyint(value);
  // Converting an out-of-range float to int is undefined, so the limits are tested first. 2^31 is
  // already too large, while -2^31 still fits, hence >= here and < below.
  if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

std::uint8_t ToByte01(float value) {
  if (std::isnan(value)) value = 0.0f;
  // Maps -1 to 0, 0 to 128 and 1 to 256, which the next line caps at 255; ToFloat01 then returns
  // 0.9921875 for it.
  const float scaled = Clamp(value, -1.0f, 1.0f) * 128.0f + 128.0f;
  return static_cast<std::uint8_t>(std::min(scaled, 255.0f));
}

float ToFloat01(std::uint8_t value) { return (static_cast<int>(value) - 128) * 0.0078125f; }

float RemapValue(float value, float oldMin, float oldMax, float newMin, float newMax) {
  if (oldMax == oldMin) {
    GameDebugExtensions::LogWarning(
        "RemapValue: the old range is empty at " + std::to_string(oldMin), true);
    return newMin;
  }
  // Nothing is clamped: from 0..10 to 0..100, k is 10, so 5 gives 50 and 15 gives 150.
  const float k = (newMax - newMin) / (oldMax - oldMin);
  return k * value + (newMin - k * oldMin);
}

}  // namespace game::MathExtentions
