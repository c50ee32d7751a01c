#pragma once

#include <cstdint>
#include <string_view>

namespace modelgen {

// Deterministic choices seeded by a name, so a model comes out the same on every build.
class Variation {
 public:
  explicit Variation(std::string_view seed);
  float Between(float low, float high);
  bool Chance(float probability);

 private:
  std::uint64_t state_;
};

}  // namespace modelgen
