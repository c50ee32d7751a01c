#pragma once

#include <cstdint>

namespace engine {

// The game's random source: seedable, so a seed and the same inputs replay a run.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  // Uniform over [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform over the closed range [min, max].
  static float Range(float min, float max);
  // Uniform over [0, 1].
  static float value();

  // Numbers drawn from the generator since the seed was set, and drawing past some unused:
  // with the seed, the whole state, for replays and their checks.
  static std::uint64_t Draws();
  static std::uint64_t Seed();
  static void Skip(std::uint64_t count);
};

}  // namespace engine
