/*
 * Lays out a save's two SQLite tables, checks that a file has them, and computes the checksum that
 * ties an entry to its save. ReadShape only reads and fills a Shape, from which BringUpToDate
 * creates or upgrades the tables; StampChanges comes after, as its triggers need the prefs table.
 * The random id in the save table seeds Checksum, so writing and decoding an entry must use the
 * same id. The int results are SQLite codes, SQLITE_OK for success.
 */
#include "engine/store/SaveFormat.h"

#include <xxhash.h>

#include <bit>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace engine::savefile {
namespace {

// `value` has no declared type, so SQLite keeps the storage class a value was bound with, which
// DecodeValue relies on. `sum` may be null, like the column an upgrade adds.
constexpr const char* kCreateTables =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
    "sum INTEGER) WITHOUT ROWID;"
    "CREATE TABLE save(id INTEGER NOT NULL, writes INTEGER NOT NULL);";

const char* Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? text : "";
}

// A fixed byte order keeps checksums equal on all machines: 0x01020304 is appended as 04 03 02 01.
void AppendLittleEndian(std::string& bytes, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xff);
}

struct Column {
  std::string name;
  std::string type;
  bool notNull;
  bool primaryKey;
};

// Returns SQLITE_OK with `columns` empty when the table does not exist.
int ReadColumns(sqlite3* db, const char* table, std::vector<Column>& columns) {
  sqlite3_stmt* stmt = nullptr;
  const std::string sql = std::string("PRAGMA table_info(") + table + ")";
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    columns.push_back({Text(stmt, 1), Text(stmt, 2), sqlite3_column_int(stmt, 3) != 0,
                       sqlite3_column_int(stmt, 5) != 0});
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A false `notNull` asks for nothing: a NOT NULL column passes too.
bool Is(const Column& column, std::string_view name, std::string_view type, bool notNull) {
  return column.name == name && SameName(column.type, type) && (!notNull || column.notNull);
}

// Format 0: key, kind, value. Format 1 adds the checksum.
bool IsOurLayout(const std::vector<Column>& columns, int format) {
  const std::size_t count = format == 0 ? 3 : 4;
  // The count is tested first, which keeps the indexing after it in range.
  return columns.size() == count && Is(columns[0], "key", "TEXT", false) && columns[0].primaryKey &&
         Is(columns[1], "kind", "INTEGER", true) && !columns[1].primaryKey &&
         columns[2].name == "value" && !columns[2].primaryKey &&
         (count == 3 || (Is(columns[3], "sum", "INTEGER", false) && !columns[3].primaryKey));
}

// Takes the first column of the first row. No row gives SQLITE_NOTFOUND and leaves `value` as it
// was.
int IntegerOf(sqlite3* db, const char* sql, std::int64_t& value) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    value = sqlite3_column_int64(stmt, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_NOTFOUND;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// The stored kind is the index of the alternative in Value; a value whose storage class does not
// fit it gives nullopt.
std::optional<Value> DecodeValue(sqlite3_stmt* stmt, int kindColumn, int valueColumn) {
  const int type = sqlite3_column_type(stmt, valueColumn);
  switch (sqlite3_column_int(stmt, kindColumn)) {
    case 0: {
      if (type != SQLITE_INTEGER) break;
      const sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
      // SQLite integers have 64 bits: 3000000000 is over 2147483647 and is turned down, not
      // wrapped.
      if (v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        break;
      return Value(std::in_place_index<0>, static_cast<std::int32_t>(v));
    }
    case 1: {
      // SQLite turns NaN into NULL on the way in.
      if (type == SQLITE_NULL)
        return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
      if (type != SQLITE_FLOAT) break;
      const double v = sqlite3_column_double(stmt, valueColumn);
      // 1e39 is finite but does not fit a float, so it is turned down; infinities pass.
      if (std::isfinite(v) && std::fabs(v) > FLT_MAX) break;
      return Value(std::in_place_index<1>, static_cast<float>(v));
    }
    case 2: {
      if (type != SQLITE_TEXT) break;
      // The length is asked for after the text, so it counts the UTF-8 bytes, and passing it keeps
      // zero bytes inside the string.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn));
      return Value(
          std::in_place_index<2>,
          std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, valueColumn))));
    }
    default:
      break;
  }
  return std::nullopt;
}

// The entries an older save holds get their checksums as they are: this once, what is in
// the file is trusted.
int AddChecksums(sqlite3* db, std::int64_t saveId, int& upgraded) {
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* set = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "UPDATE prefs SET sum = ?1 WHERE key = ?2", -1, &set, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
    // Set before the `continue` below, or a skipped row would end the loop.
    rc = SQLITE_OK;
    const std::string key(Text(rows, 0), static_cast<std::size_t>(sqlite3_column_bytes(rows, 0)));
    const std::optional<Value> value = DecodeValue(rows, 1, 2);
    if (!value) continue;  // reads as not matching its kind, as before
    sqlite3_bind_int64(set, 1, Checksum(saveId, key, *value));
    // SQLITE_STATIC makes no copy: `key` must outlive the step, and is bound anew for the next
    // row.
    sqlite3_bind_text64(set, 2, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    rc = sqlite3_step(set);
    // A statement must be reset before it can be bound again.
    sqlite3_reset(set);
    if (rc != SQLITE_DONE) break;
    rc = SQLITE_OK;
    ++upgraded;
  }
  sqlite3_finalize(rows);
  sqlite3_finalize(set);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// In a URI these three characters start an escape, the parameters and the fragment, so a path
// `a?b` becomes `file:a%3Fb`.
std::string UriPath(const std::string& path) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

// The hashed bytes are part of the file format: any change to them makes stored entries read as
// Damaged. Key `hp` with integer 5 gives h, p, a zero byte, the digit 0, then 05 00 00 00. The
// kind digit sets integer 0 apart from float 0.0, whose four bytes are also zero.
std::int64_t Checksum(std::int64_t saveId, std::string_view key, const Value& value) {
  std::string bytes(key);
  bytes += '\0';
  bytes += static_cast<char>('0' + value.index());
  switch (value.index()) {
    case 0:
      AppendLittleEndian(bytes, static_cast<std::uint32_t>(std::get<0>(value)));
      break;
    case 1: {
      const float f = std::get<1>(value);
      // Every NaN reads back as the quiet one.
      AppendLittleEndian(bytes, std::bit_cast<std::uint32_t>(
                                    std::isnan(f) ? std::numeric_limits<float>::quiet_NaN() : f));
      break;
    }
    default:
      bytes += std::get<2>(value);
      break;
  }
  return static_cast<std::int64_t>(
      XXH3_64bits_withSeed(bytes.data(), bytes.size(), static_cast<XXH64_hash_t>(saveId)));
}

// The kind is checked first, so an entry that AddChecksums skipped, with its sum still null, gives
// WrongKind and not Damaged.
Reading Decode(sqlite3_stmt* stmt, int first, std::int64_t saveId, std::string_view key,
               std::optional<Value>& value) {
  value = DecodeValue(stmt, first, first + 1);
  if (!value) return Reading::WrongKind;
  // The type is tested because sqlite3_column_int64 would read a null as 0.
  if (sqlite3_column_type(stmt, first + 2) != SQLITE_INTEGER ||
      sqlite3_column_int64(stmt, first + 2) != Checksum(saveId, key, *value)) {
    value.reset();
    return Reading::Damaged;
  }
  return Reading::Sound;
}

// Tables that are not ours are no error: the reason goes into `damage` and the result stays
// SQLITE_OK. Fields are set but not cleared, so pass a new Shape.
int ReadShape(sqlite3* db, Shape& shape) {
  std::int64_t format = 0;
  int rc = IntegerOf(db, "PRAGMA user_version", format);
  if (rc != SQLITE_OK) return rc;
  shape.format = static_cast<int>(format);
  if (shape.format > kFormat) return SQLITE_OK;  // the caller leaves it untouched
  std::vector<Column> columns;
  if ((rc = ReadColumns(db, "prefs", columns)) != SQLITE_OK) return rc;
  if (columns.empty()) {
    std::int64_t entries = 0;
    // Without a prefs table the file counts as fresh only if its schema is empty; otherwise
    // another program's tables might be built upon.
    if ((rc = IntegerOf(db, "SELECT count(*) FROM sqlite_schema", entries)) != SQLITE_OK) return rc;
    shape.fresh = entries == 0;
    if (!shape.fresh) shape.damage = "it holds tables this game does not know";
    return SQLITE_OK;
  }
  if (!IsOurLayout(columns, shape.format)) {
    shape.damage = "its table has an unexpected layout";
    return SQLITE_OK;
  }
  // Format 0 has no save table yet; BringUpToDate adds it.
  if (shape.format == 0) return SQLITE_OK;
  std::vector<Column> save;
  if ((rc = ReadColumns(db, "save", save)) != SQLITE_OK) return rc;
  if (save.size() != 2 || !Is(save[0], "id", "INTEGER", true) ||
      !Is(save[1], "writes", "INTEGER", true) || !ReadSaveId(db))
    shape.damage = "its own record is missing or has an unexpected layout";
  return SQLITE_OK;
}

int BringUpToDate(sqlite3* db, const Shape& shape, int& upgraded) {
  // A file can carry the current version number and still have no tables, so `fresh` is tested as
  // well.
  if (!shape.fresh && shape.format == kFormat) return SQLITE_OK;
  // Each draw gives 32 bits: the first fills the upper half of the id, the second the lower.
  const std::int64_t saveId = static_cast<std::int64_t>(
      (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}());
  const std::string record = "INSERT INTO save VALUES(" + std::to_string(saveId) + ", 0);";
  const std::string tables =
      shape.fresh ? std::string(kCreateTables)
                  : "ALTER TABLE prefs ADD COLUMN sum INTEGER;"
                    "CREATE TABLE save(id INTEGER NOT NULL, writes INTEGER NOT NULL);";
  const std::string version = "PRAGMA user_version=" + std::to_string(kFormat);
  int rc =
      sqlite3_exec(db, ("BEGIN IMMEDIATE;" + tables + record).c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !shape.fresh) rc = AddChecksums(db, saveId, upgraded);
  // user_version lies in the database itself, so setting it before the commit makes the number and
  // the tables land together.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  // After some errors SQLite has already rolled back by itself; autocommit is then on and there is
  // nothing left to undo.
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

// A missing table, a table without rows and a failed read all give nullopt.
std::optional<std::int64_t> ReadSaveId(sqlite3* db) {
  std::int64_t id = 0;
  if (IntegerOf(db, "SELECT id FROM save", id) != SQLITE_OK) return std::nullopt;
  return id;
}

std::optional<std::int64_t> FileSaveId(const std::string& path) {
  sqlite3* db = nullptr;
  std::optional<std::int64_t> id;
  // immutable: read the file alone, with no locks and without its -wal file.
  if (sqlite3_open_v2((UriPath(path) + "?immutable=1").c_str(), &db,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK)
    id = ReadSaveId(db);
  // A failed open can still hand out a connection that needs closing; closing null does nothing.
  sqlite3_close_v2(db);
  return id;
}

// Temporary triggers belong to the connection and are not stored in the save, so this must run
// after each open. They fire per row: deleting three entries adds 3 to `writes`.
int StampChanges(sqlite3* db) {
  std::string sql = "PRAGMA temp_store=MEMORY;";
  for (const char* event : {"INSERT", "UPDATE", "DELETE"})
    sql += std::string("CREATE TEMP TRIGGER stamp_") + event + " AFTER " + event +
           " ON main.prefs BEGIN UPDATE save SET writes = writes + 1; END;";
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace engine::savefile
