/*
 * Hashes the seed with FNV-1a, then advances that state once per number drawn, so results depend
 * on both the seed and the order of calls.
 */
#include "tools/modelgen/Variation.h"

namespace modelgen {

Variation::Variation(std::string_view seed) : state_(14695981039346656037ull) {
  for (char c : seed) state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

float Variation::Between(float low, float high) {
  // splitmix64 step
  state_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so unit stays below 1.
  const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  return low + (high - low) * unit;
}

bool Variation::Chance(float probability) { return Between(0.0f, 1.0f) < probability; }

}  // namespace modelgen
