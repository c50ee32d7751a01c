#pragma once

#include <vector>

namespace engine {

// Values over time through keys, straight between neighbours and held past both ends.
class AnimationCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
  };

  AnimationCurve() = default;
  // Keys are kept in time order whatever order they come in.
  explicit AnimationCurve(std::vector<Key> keys);

  float Evaluate(float time) const;  // 0 without keys
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
