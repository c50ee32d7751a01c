/*
 * Collects strips in a ring buffer and works out their fade from game time on request.
 */
#include "engine/ui/SkidMarks.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void SkidMarks::Lay(glm::vec3 from, glm::vec3 to, float width) {
  const Strip strip{from, to, width, Time::time()};
  if (capacity == 0) return;
  if (strips_.size() < capacity) {
    strips_.push_back(strip);
    return;
  }
  // While capacity stays unchanged, next_ is the oldest strip once the buffer is full.
  strips_[next_] = strip;
  next_ = (next_ + 1) % capacity;
}

float SkidMarks::Strength(const Strip& strip) const {
  if (fadeSeconds <= 0.0f) return 0.0f;
  return std::clamp(1.0f - (Time::time() - strip.laidAt) / fadeSeconds, 0.0f, 1.0f);
}

}  // namespace engine
