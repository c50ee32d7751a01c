#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"

namespace engine {

// Rubber laid on the ground, in world space: strips from one point to the next that fade
// out `fadeSeconds` of game time after they were laid. Holds at most `capacity`; a new strip
// past that takes the oldest one's place.
class SkidMarks : public Component {
 public:
  struct Strip {
    glm::vec3 from, to;
    float width;
    float laidAt;
  };

  float fadeSeconds = 8.0f;
  std::size_t capacity = 240;

  void Lay(glm::vec3 from, glm::vec3 to, float width);
  // The strips still showing, and how dark each is now (1 fresh .. 0 gone).
  const std::vector<Strip>& strips() const { return strips_; }
  float Strength(const Strip& strip) const;

 private:
  std::vector<Strip> strips_;
  std::size_t next_ = 0;
};

}  // namespace engine
