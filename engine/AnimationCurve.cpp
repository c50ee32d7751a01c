/*
 * Keeps keys sorted by time and reads values off the straight line between two neighbours.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys that share a time keep their given order and form a step.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Key& key) { return t < key.time; });
  const Key& next = *after;
  // The early returns leave time strictly inside the range, so a key exists on both sides.
  const Key& previous = *(after - 1);
  const float span = next.time - previous.time;
  if (span <= 0.0f) return next.value;
  // Keys (0, 0) and (2, 10) give 2.5 at time 0.5.
  return previous.value + (next.value - previous.value) * (time - previous.time) / span;
}

}  // namespace engine
