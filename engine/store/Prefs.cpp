/*
 * Hands each call to the store that CurrentStore returns, asking for it anew on every call, so no
 * reference to a store is kept here.
 */
#include "engine/store/Prefs.h"

#include "engine/store/StoreAccess.h"

namespace engine {

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return CurrentStore().GetInt(key, defaultValue);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return CurrentStore().GetFloat(key, defaultValue);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return CurrentStore().GetString(key, defaultValue);
}

// The store's bool is dropped: a refused change stays in the store, which tries it again with
// later changes.
void Prefs::SetInt(std::string_view key, std::int32_t value) { CurrentStore().SetInt(key, value); }

void Prefs::SetFloat(std::string_view key, float value) { CurrentStore().SetFloat(key, value); }

void Prefs::SetString(std::string_view key, std::string_view value) {
  CurrentStore().SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) { return CurrentStore().HasKey(key); }

void Prefs::DeleteKey(std::string_view key) { CurrentStore().DeleteKey(key); }

void Prefs::DeleteAll() { CurrentStore().DeleteAll(); }

}  // namespace engine
