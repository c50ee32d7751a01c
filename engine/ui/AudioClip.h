#pragma once

#include <string>

namespace engine {

// A sound asset; headless only its name and length matter.
struct AudioClip {
  std::string name;
  float length = 0.0f;  // seconds
};

}  // namespace engine
