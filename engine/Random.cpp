#include "engine/Random.h"

#include <random>

#include "engine/Static.h"

namespace engine {
namespace {
// The generator's own output is fully specified by the standard, so runs replay across
// library versions; the mapping to ranges is ours for the same reason.
struct Generator {
  std::mt19937_64 engine{0};
  std::uint64_t seed = 0;
  std::uint64_t draws = 0;

  std::uint64_t operator()() {
    ++draws;
    return engine();
  }
};
Static<Generator> generator;
}  // namespace

void Random::InitState(std::uint64_t seed) {
  generator->engine.seed(seed);
  generator->seed = seed;
  generator->draws = 0;
}

std::uint64_t Random::Draws() { return generator->draws; }
std::uint64_t Random::Seed() { return generator->seed; }

void Random::Skip(std::uint64_t count) {
  generator->engine.discard(count);
  generator->draws += count;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value of the range equally likely.
  const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % span;
  std::uint64_t draw;
  do {
    draw = generator.get()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() {
  constexpr double top = static_cast<double>(std::mt19937_64::max());
  return static_cast<float>(static_cast<double>(generator.get()()) / top);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
