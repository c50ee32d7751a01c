/*
 * Turns the simulation's state into a list of 64-bit hashes, and that list into one total, for the
 * recorder and playback to compare. Fields takes the run-wide values first, then walks the active
 * objects and asks the added sources about each; Total hashes the results in that order. Lists are
 * compared by position, so a source must add the same fields in the same order for the same state.
 */
#include "engine/replay/StateHash.h"

#include <xxhash.h>

#include <cstdio>
#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Static.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scenario/ObjectPath.h"

namespace engine {
namespace {

Static<std::vector<StateHash::Source>> sources;

// The save's counts and amounts (coins, ammunition, unlocks, progress). Its texts are left
// out: they hold dates from the calendar's clock, which a run's own state does not follow.
void AddSave(std::vector<StateField>& fields) {
  XXH3_state_t* state = XXH3_createState();
  XXH3_64bits_reset(state);
  for (const StoredValue& entry : Engine::Current().store().List()) {
    if (entry.kind() == ValueKind::String) continue;
    // The extra byte is the key's terminating zero, which parts the key from the value bytes that
    // follow.
    XXH3_64bits_update(state, entry.key.data(), entry.key.size() + 1);
    std::visit(
        [state](const auto& value) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::string>)
            XXH3_64bits_update(state, &value, sizeof value);
        },
        entry.value);
  }
  fields.push_back({nullptr, "save", XXH3_64bits_digest(state)});
  XXH3_freeState(state);
}

void AddBody(const GameObject& object, std::vector<StateField>& fields) {
  const Rigidbody* body = object.GetComponent<Rigidbody>();
  // A missing or disabled body adds no fields, so switching one on or off changes the list's
  // length and shifts what comes after.
  if (!body || !body->enabled()) return;
  const glm::vec3 position = body->position();
  const glm::quat rotation = body->rotation();
  const glm::vec3 velocity = body->velocity();
  const glm::vec3 spin = body->angularVelocity();
  fields.push_back({&object, "position", StateHash::Of(position)});
  fields.push_back({&object, "rotation", StateHash::Of(rotation)});
  fields.push_back({&object, "velocity", StateHash::Of(velocity)});
  fields.push_back({&object, "angular velocity", StateHash::Of(spin)});
}

}  // namespace

void StateHash::AddSource(Source source) { sources->push_back(std::move(source)); }

std::vector<StateField> StateHash::Fields() {
  std::vector<StateField> fields;
  // Seed and draw count stand for the whole generator: a single draw more or less changes this
  // field.
  const std::uint64_t random[2] = {Random::Seed(), Random::Draws()};
  fields.push_back({nullptr, "random state", Of(random)});
  const TimeState& time = Engine::Current().time();
  const double clocks[3] = {time.time, time.fixedTime, static_cast<double>(time.timeScale)};
  fields.push_back({nullptr, "game time", Of(clocks)});
  AddSave(fields);
  Engine::Current().ForEachObject(
      [&fields](GameObject& object) {
        AddBody(object, fields);
        for (const Source& source : sources.get()) source(object, fields);
      },
      false);
  return fields;
}

// Only the hashes go in, not owners or field names, and their order counts.
std::uint64_t StateHash::Total(const std::vector<StateField>& fields) {
  std::vector<std::uint64_t> hashes;
  hashes.reserve(fields.size());
  for (const StateField& field : fields) hashes.push_back(field.hash);
  return XXH3_64bits(hashes.data(), hashes.size() * sizeof(std::uint64_t));
}

std::uint64_t StateHash::Of(const void* bytes, std::size_t size) {
  return XXH3_64bits(bytes, size);
}

std::string StateHash::Hex(std::uint64_t hash) {
  // Sixteen digits and the closing zero; the format pads, so 255 gives "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string StateHash::Owner(const StateField& field) {
  return field.object ? "'" + PathOf(*field.object) + "'" : "the run";
}

}  // namespace engine
