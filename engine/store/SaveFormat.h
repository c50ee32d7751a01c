#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The layout of the save file and the checks on what it holds; internal to PersistentStore.
namespace engine::savefile {

using Value = std::variant<std::int32_t, float, std::string>;

// The format this game writes, kept in the file's user_version. Format 0 had no checksums;
// its entries are trusted once and given them.
inline constexpr int kFormat = 1;

// Each entry carries a checksum of its key, kind and value, seeded with the save's own id,
// so that a changed byte, or an entry from another save, is seen on reading.
std::int64_t Checksum(std::int64_t saveId, std::string_view key, const Value& value);

enum class Reading { Sound, WrongKind, Damaged };

// The entry in the kind, value and checksum columns from `first` on; `value` is set only
// when it is sound.
Reading Decode(sqlite3_stmt* stmt, int first, std::int64_t saveId, std::string_view key,
               std::optional<Value>& value);

// What a file holds, read before anything is written to it.
struct Shape {
  int format = 0;
  bool fresh = false;  // no tables at all
  std::string damage;  // why the tables are not ours; empty when they are
};
int ReadShape(sqlite3* db, Shape& shape);

// Brings the tables to kFormat in one transaction: makes them in a fresh file, or gives an
// older save's entries their checksums. `upgraded` counts the entries given one.
int BringUpToDate(sqlite3* db, const Shape& shape, int& upgraded);

std::optional<std::int64_t> ReadSaveId(sqlite3* db);
// The id the database file itself holds, leaving any -wal file beside it aside.
std::optional<std::int64_t> FileSaveId(const std::string& path);

// Every change to the entries also changes the save's own row, so every committed part of a
// -wal file carries the id of the save it belongs to.
int StampChanges(sqlite3* db);

}  // namespace engine::savefile
