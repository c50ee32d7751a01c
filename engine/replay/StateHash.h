#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

// One thing the simulation owns, hashed: an object's field (a body's position, a car's
// health) or a field of the whole run (the random state, the clocks, the save).
struct StateField {
  const GameObject* object = nullptr;
  const char* field = "";
  std::uint64_t hash = 0;
};

// The state a replay is checked by, in a fixed order: the random state, the game clocks,
// the save's values, then every active object's body (position, rotation, velocity,
// angular velocity) and what the game adds (health, counters).
class StateHash {
 public:
  using Source = std::function<void(const GameObject& object, std::vector<StateField>& fields)>;
  // Asked for each active object after its body; registered again with each engine.
  static void AddSource(Source source);

  static std::vector<StateField> Fields();
  static std::uint64_t Total(const std::vector<StateField>& fields);
  static std::uint64_t Now() { return Total(Fields()); }

  static std::uint64_t Of(const void* bytes, std::size_t size);
  template <class T>
  requires std::is_trivially_copyable_v<T>
  static std::uint64_t Of(const T& value) { return Of(&value, sizeof value); }

  // "0123456789abcdef".
  static std::string Hex(std::uint64_t hash);
  // Who the field belongs to, for a person: the object's path, or "the run".
  static std::string Owner(const StateField& field);
};

}  // namespace engine
