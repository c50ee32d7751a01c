/*
 * Carries out the typed reads and writes that the key entries declare, passing them to the
 * preferences store. Integer entries go through their range both ways: reads clamp and warn,
 * writes clamp silently. Booleans are kept as integers, and integer arrays as encoded text. The
 * entries hold no stored value themselves, so two entries with the same name share one value and
 * differ only in fallback and range.
 */
#include "persistence/PersistentKeys.h"

#include <set>

#include "engine/Static.h"
#include "engine/store/Prefs.h"
#include "foundation/GameDebugExtensions.h"
#include "persistence/IntArrayEncoding.h"

namespace game {
namespace {

std::string IndexedName(std::string_view base, int index, std::string_view suffix) {
  std::string name(base);
  name += std::to_string(index);
  name += suffix;
  return name;
}

// Keys already reported this run: screens read counts every frame.
engine::Static<std::set<std::string, std::less<>>> reportedOutOfRange;

}  // namespace

std::int32_t IntRange::Read(std::string_view key, std::int32_t stored) const {
  const std::int32_t value = Clamp(stored);
  // The clamp test comes first, so a good value never touches the set; emplace then yields true
  // only for a new key. With kCountRange a stored -5 reads as 0 and warns once, while the store
  // keeps -5 until something writes the key.
  if (value != stored && reportedOutOfRange->emplace(key).second)
    GameDebugExtensions::LogWarning("Stored \"" + std::string(key) +
                                        "\" = " + std::to_string(stored) + " is out of range " +
                                        std::to_string(min) + ".." + std::to_string(max) +
                                        "; reading it as " + std::to_string(value),
                                    true);
  return value;
}

// A missing key's fallback passes through the range as well, so a fallback outside it would be
// clamped and reported.
std::int32_t IntKey::Get() const { return range.Read(name, engine::Prefs::GetInt(name, fallback)); }
void IntKey::Set(std::int32_t value) const { engine::Prefs::SetInt(name, range.Clamp(value)); }
bool IntKey::Has() const { return engine::Prefs::HasKey(name); }
void IntKey::Delete() const { engine::Prefs::DeleteKey(name); }

bool BoolKey::Get() const { return engine::Prefs::GetInt(name, fallback ? 1 : 0) != 0; }
void BoolKey::Set(bool value) const { engine::Prefs::SetInt(name, value ? 1 : 0); }

float FloatKey::Get() const { return engine::Prefs::GetFloat(name, fallback); }
void FloatKey::Set(float value) const { engine::Prefs::SetFloat(name, value); }

std::string StringKey::Get() const { return engine::Prefs::GetString(name, fallback); }
void StringKey::Set(std::string_view value) const { engine::Prefs::SetString(name, value); }

std::string IndexedIntKey::Name(int index) const { return IndexedName(base, index, suffix); }
std::int32_t IndexedIntKey::Get(int index) const {
  const std::string key = Name(index);
  return range.Read(key, engine::Prefs::GetInt(key, fallback));
}
// Saturates without a log: with the 1..24 range of unlockLevelWRTEnv, 30 is stored as 24 and 0 as
// 1.
void IndexedIntKey::Set(int index, std::int32_t value) const {
  engine::Prefs::SetInt(Name(index), range.Clamp(value));
}

std::string IndexedBoolKey::Name(int index) const { return IndexedName(base, index, suffix); }
bool IndexedBoolKey::Get(int index) const {
  return engine::Prefs::GetInt(Name(index), fallback ? 1 : 0) != 0;
}
void IndexedBoolKey::Set(int index, bool value) const {
  engine::Prefs::SetInt(Name(index), value ? 1 : 0);
}

std::vector<std::int32_t> IntArrayKey::Get() const {
  const std::vector<std::int32_t> fallback{0};
  // A missing key is an ordinary case, so it returns before the decoder could report it as
  // unreadable.
  if (!engine::Prefs::HasKey(name)) return fallback;
  std::string error;
  auto values = IntArrayEncoding::Decode(engine::Prefs::GetString(name), error);
  if (!values) {
    GameDebugExtensions::LogWarning("Stored \"" + std::string(name) + "\" cannot be read (" +
                                        error + "); using [0] and keeping the stored value",
                                    true);
    return fallback;
  }
  return *values;
}

void IntArrayKey::Set(const std::vector<std::int32_t>& values) const {
  engine::Prefs::SetString(name, IntArrayEncoding::Encode(values));
}

void IntArrayKey::Delete() const { engine::Prefs::DeleteKey(name); }

}  // namespace game
