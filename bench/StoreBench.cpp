/*
 * Times integer writes and reads through the persistent store and, for comparison, the same work
 * done straight on SQLite. Each benchmark opens a database in its own BenchDir, builds its key
 * strings before the timed loop and then cycles through them. The raw side prepares both
 * statements when it is built, so ok() has to be checked before anything is written or read. The
 * read benchmarks fill every key before timing starts.
 */
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchDir.h"
#include "engine/store/PersistentStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 64;

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("Upgrade.Car" + std::to_string(i) + ".Level");
  return keys;
}

// The same table, pragmas and statements the store uses, without the store around them.
class RawDb {
 public:
  // An early return leaves both statements null, which is how ok() learns of a failed step.
  // Exclusive locking is set before WAL is switched on, so SQLite needs no shared-memory file.
  // CREATE TABLE has no IF NOT EXISTS, so a file that already holds the table stops here too.
  explicit RawDb(const fs::path& file) {
    if (sqlite3_open_v2(file.string().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
      return;
    for (const char* sql :
         {"PRAGMA locking_mode=EXCLUSIVE", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
          "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
          "WITHOUT ROWID"})
      if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_prepare_v3(
        db_,
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    sqlite3_prepare_v3(db_, "SELECT kind, value FROM prefs WHERE key = ?1", -1,
                       SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
  }
  ~RawDb() {
    // Statements go before their connection. Finalizing a null one does nothing, so a half-built
    // object closes the same way.
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_);
    sqlite3_close_v2(db_);
  }
  bool ok() const { return upsert_ && select_; }

  bool Upsert(const std::string& key, int value) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, 0);
    sqlite3_bind_int(upsert_, 3, value);
    const int rc = sqlite3_step(upsert_);
    // New values cannot be bound until the statement is reset. The step's result is kept first,
    // because it is what tells success from failure.
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
  }

  int Select(const std::string& key) {
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int value = -1;
    // Columns can be read only until the reset below. A missing key, or a kind other than the 0
    // that Upsert writes, gives -1.
    if (sqlite3_step(select_) == SQLITE_ROW && sqlite3_column_int(select_, 0) == 0)
      value = sqlite3_column_int(select_, 1);
    sqlite3_reset(select_);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

void BM_StoreSetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = dir.ok() ? engine::PersistentStore::Open(dir.path() / "prefs.db") : nullptr;
  if (!store) return state.SkipWithError("could not open the store");
  const auto keys = Keys();
  int i = 0;
  for (auto _ : state) {
    // The counter is also the value, so key 0 gets 0, then 64, then 128, and no write repeats what
    // its key holds.
    store->SetInt(keys[i % kKeys], i);
    ++i;
  }
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreGetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = dir.ok() ? engine::PersistentStore::Open(dir.path() / "prefs.db") : nullptr;
  if (!store) return state.SkipWithError("could not open the store");
  const auto keys = Keys();
  for (int k = 0; k < kKeys; ++k) store->SetInt(keys[k], k);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(keys[i % kKeys]));
    ++i;
  }
}
BENCHMARK(BM_StoreGetInt);

void BM_RawSqliteUpsert(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temp folder");
  RawDb db(dir.path() / "prefs.db");
  if (!db.ok()) return state.SkipWithError("could not open the database");
  const auto keys = Keys();
  int i = 0;
  for (auto _ : state) {
    if (!db.Upsert(keys[i % kKeys], i)) return state.SkipWithError("upsert failed");
    ++i;
  }
}
BENCHMARK(BM_RawSqliteUpsert);

void BM_RawSqliteSelect(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temp folder");
  RawDb db(dir.path() / "prefs.db");
  if (!db.ok()) return state.SkipWithError("could not open the database");
  const auto keys = Keys();
  for (int k = 0; k < kKeys; ++k) db.Upsert(keys[k], k);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(db.Select(keys[i % kKeys]));
    ++i;
  }
}
BENCHMARK(BM_RawSqliteSelect);

}  // namespace
