#include "engine/store/PersistentStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/Log.h"
#include "engine/store/SaveFileLock.h"
#include "engine/store/SaveFormat.h"
#include "engine/store/SaveRecovery.h"

namespace engine {
namespace {

using savefile::Value;

// Long enough to ride out a previous instance that is still shutting down, short enough
// that a player starting a second copy gets an answer straight away.
constexpr int kBusyTimeoutMs = 2000;

const char* Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? text : "";
}

void Report(std::string* error, const std::string& message) {
  if (error)
    *error = message;
  else
    Log::Error(message);
}

std::string InUseMessage(const std::filesystem::path& path) {
  return "save file " + path.string() +
         " is in use by another process (is the game already running?)";
}

const char* NonNull(std::string_view text) { return text.data() ? text.data() : ""; }

}  // namespace

struct PersistentStore::Impl {
  sqlite3* db = nullptr;
  std::filesystem::path file;
  SaveFileLock lock;
  std::int64_t saveId = 0;  // seeds the entries' checksums
  std::mutex mutex;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* list = nullptr;
  sqlite3_stmt* clear = nullptr;
  int transactionDepth = 0;
  // The refused changes as they stood when the transaction began: a transaction that does not
  // land must not have its refused parts retried later on their own.
  std::map<std::string, std::optional<Value>, std::less<>> pendingAtBegin;
  bool clearPendingAtBegin = false;

  // Writes the file refused (a full disk, say), newest per key; nullopt is a delete. Reads
  // see them, so the game plays on as if they were saved, and every write retries them.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  bool clearPending = false;
  std::string problem;

  // What the file holds for each key read or written so far (nullopt: nothing). The process
  // keeps every other writer out of the file, so screens that read an entry every frame need
  // not go to SQLite each time.
  std::map<std::string, std::optional<Value>, std::less<>> inFile;

  ~Impl() {
    ReportLostAtClose();
    for (sqlite3_stmt* stmt : {upsert, select, remove, list, clear}) sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
  }

  // The last chance for changes the file refused: what is still kept now goes with the
  // process, so it is said, key by key, rather than dropped without a word.
  void ReportLostAtClose() {
    if (!Failing() || transactionDepth > 0) return;
    Flush();
    if (!Failing()) {
      Log::Info("save file: the changes that could not be saved are saved now");
      return;
    }
    std::string keys;
    for (const auto& [key, value] : pending) {
      if (keys.size() > 200) {
        keys += ", ...";
        break;
      }
      keys += (keys.empty() ? "'" : ", '") + Log::ForLine(key) + "'";
    }
    if (clearPending)
      keys = keys.empty() ? "clearing all entries" : "clearing all entries, " + keys;
    Log::Error("save file: " + std::to_string(pending.size() + (clearPending ? 1 : 0)) +
               " change(s) could not be saved and are lost: " + keys + " (" + problem + ")");
  }

  // A full disk may only be full of the -wal file: folding it into the save and cutting it
  // back can make the room the change needs.
  int StepMakingRoom(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if ((rc & 0xff) != SQLITE_FULL || !sqlite3_get_autocommit(db)) return rc;
    sqlite3_reset(stmt);
    if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
        SQLITE_OK)
      return rc;
    return sqlite3_step(stmt);
  }

  int Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert,
         "INSERT INTO prefs(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value, "
         "sum = excluded.sum"},
        {&select, "SELECT kind, value, sum FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&list, "SELECT key, kind, value, sum FROM prefs ORDER BY key"},
        {&clear, "DELETE FROM prefs"},
    };
    for (auto [stmt, sql] : statements) {
      int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text64(stmt, 1, NonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  }

  // Runs a statement that returns no rows; false (with the reason kept) when it failed.
  bool Run(sqlite3_stmt* stmt) {
    if (!stmt) {
      problem = "the store is not open";
      return false;
    }
    const int rc = StepMakingRoom(stmt);
    if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  }

  bool Write(std::string_view key, const std::optional<Value>& value) {
    if (!value) {
      if (remove) BindKey(remove, key);
      return Run(remove);
    }
    if (!upsert) return Run(upsert);
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, static_cast<int>(value->index()));
    sqlite3_bind_int64(upsert, 4, savefile::Checksum(saveId, key, *value));
    std::visit(
        [this](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int32_t>)
            sqlite3_bind_int(upsert, 3, v);
          else if constexpr (std::is_same_v<T, float>)
            sqlite3_bind_double(upsert, 3, static_cast<double>(v));
          else
            sqlite3_bind_text64(upsert, 3, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        },
        *value);
    return Run(upsert);
  }

  bool Apply(std::string_view key, const std::optional<Value>& value) {
    if (!Write(key, value)) return false;
    Remember(key, value);
    return true;
  }

  void Remember(std::string_view key, const std::optional<Value>& value) {
    if (auto it = inFile.find(key); it != inFile.end())
      it->second = value;
    else
      inFile.emplace(std::string(key), value);
  }

  // A clear of everything first, as it came first; then every kept change, each on its own,
  // so that one the file refuses for good (a trigger, say) holds up no other.
  bool Flush() {
    if (clearPending) {
      if (!Run(clear)) return false;
      inFile.clear();
      clearPending = false;
    }
    for (auto it = pending.begin(); it != pending.end();)
      it = Apply(it->first, it->second) ? pending.erase(it) : std::next(it);
    return pending.empty();
  }

  // Queues the change behind any earlier refused ones and tries them all; true when this
  // change reached the file.
  bool Change(std::string_view key, std::optional<Value> value) {
    std::lock_guard guard(mutex);
    const bool wasFailing = Failing();
    auto it = pending.find(key);
    if (it == pending.end())
      it = pending.emplace(std::string(key), std::move(value)).first;
    else
      it->second = std::move(value);
    Flush();
    const bool saved = !pending.contains(key);
    ReportTransition(wasFailing, saved ? "" : Log::ForLine(key));
    return saved;
  }

  bool ClearAll() {
    std::lock_guard guard(mutex);
    const bool wasFailing = Failing();
    pending.clear();
    clearPending = true;
    const bool saved = Flush();
    ReportTransition(wasFailing, saved ? "" : "all entries");
    return saved;
  }

  bool Failing() const { return clearPending || !pending.empty(); }

  bool RefusedSinceBegin() const {
    if (clearPending && !clearPendingAtBegin) return true;
    for (const auto& [key, value] : pending) {
      const auto before = pendingAtBegin.find(key);
      if (before == pendingAtBegin.end() || before->second != value) return true;
    }
    return false;
  }

  void Undo() {
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    inFile.clear();
    pending = pendingAtBegin;
    clearPending = clearPendingAtBegin;
  }

  // One line when writes start failing and one when they are all saved again, not one per
  // write: a full disk must not flood the log.
  void ReportTransition(bool wasFailing, std::string_view refused) {
    if (!wasFailing && Failing())
      Log::Error(
          "save file: could not save " +
          (refused.empty() ? std::string("earlier changes") : "'" + std::string(refused) + "'") +
          ": " + problem + "; keeping the change and retrying");
    else if (wasFailing && !Failing())
      Log::Info("save file: the changes that could not be saved are saved now");
  }

  // Keys already reported as unreadable: screens read some every frame.
  std::set<std::string, std::less<>> reported;

  // The file can be edited by hand or damaged, so a row whose value does not fit its kind,
  // or does not match its checksum, reads as missing rather than as a wrong value.
  std::optional<Value> Decode(sqlite3_stmt* stmt, int first, std::string_view key) {
    std::optional<Value> value;
    const savefile::Reading reading = savefile::Decode(stmt, first, saveId, key, value);
    if (reading == savefile::Reading::Sound || !reported.emplace(key).second) return value;
    Log::Warning("save file: entry '" + Log::ForLine(key) +
                 (reading == savefile::Reading::WrongKind
                      ? "' holds a value that does not match its kind; ignoring it"
                      : "' is damaged (its checksum does not match); reading it as missing"));
    return value;
  }

  std::optional<Value> Find(std::string_view key) {
    std::lock_guard guard(mutex);
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    if (clearPending) return std::nullopt;
    if (auto it = inFile.find(key); it != inFile.end()) return it->second;
    auto value = ReadFile(key);
    Remember(key, value);
    return value;
  }

  std::optional<Value> ReadFile(std::string_view key) {
    if (!select) return std::nullopt;
    BindKey(select, key);
    std::optional<Value> value;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
      value = Decode(select, 0, key);
    } else if (rc != SQLITE_DONE) {
      Log::Error("save file: could not read '" + Log::ForLine(key) + "': " + sqlite3_errmsg(db));
    }
    sqlite3_reset(select);
    return value;
  }
};

PersistentStore::PersistentStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PersistentStore::~PersistentStore() = default;

std::unique_ptr<PersistentStore> PersistentStore::Open(const std::filesystem::path& file,
                                                       std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  const fs::path& path = ec ? file : absolute;
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      Report(error,
             "cannot create the save folder " + path.parent_path().string() + ": " + ec.message());
      return nullptr;
    }
  }

  // Checked first: SQLite would only say "unable to open database file" once it cannot
  // make the -wal file.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK) != 0) {
    Report(error, "cannot write in the save folder " + folder.string() + " (" +
                      std::strerror(errno) + "); the save and the files beside it live there");
    return nullptr;
  }

  SaveFileLock lock;
  bool busy = false;
  std::string problem;
  if (!lock.Acquire(path.string() + ".lock", kBusyTimeoutMs, busy, problem)) {
    Report(error,
           busy ? InUseMessage(path) : "cannot open save file " + path.string() + ": " + problem);
    return nullptr;
  }

  savefile::Opened attempt = savefile::OpenSave(path, kBusyTimeoutMs);
  switch (attempt.verdict) {
    case savefile::Verdict::Ok:
      break;
    case savefile::Verdict::InUse:
      Report(error, InUseMessage(path));
      return nullptr;
    case savefile::Verdict::Newer:
      Report(error, "save file " + path.string() + ": " + attempt.reason +
                        "; it is left untouched: update the game to play on with it");
      return nullptr;
    case savefile::Verdict::Failed:
      Report(error, "cannot open save file " + path.string() + ": " + attempt.reason);
      return nullptr;
  }

  auto impl = std::make_unique<Impl>();
  impl->db = attempt.db;
  impl->saveId = attempt.saveId;
  impl->file = path;
  impl->lock = std::move(lock);
  if (impl->Prepare() != SQLITE_OK) {
    Report(error, "cannot open save file " + path.string() + ": " + sqlite3_errmsg(impl->db));
    return nullptr;
  }
  return std::unique_ptr<PersistentStore>(new PersistentStore(std::move(impl)));
}

std::unique_ptr<PersistentStore> PersistentStore::InMemory() {
  auto impl = std::make_unique<Impl>();
  int rc =
      sqlite3_open_v2(":memory:", &impl->db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  int upgraded = 0;
  if (rc == SQLITE_OK)
    rc = savefile::BringUpToDate(impl->db, {.format = 0, .fresh = true, .damage = {}}, upgraded);
  if (rc == SQLITE_OK) rc = impl->Prepare();
  if (rc == SQLITE_OK) impl->saveId = savefile::ReadSaveId(impl->db).value_or(0);
  // Only running out of memory gets here; the store then keeps nothing rather than crash.
  if (rc != SQLITE_OK)
    Log::Error(std::string("cannot create an in-memory store: ") +
               (impl->db ? sqlite3_errmsg(impl->db) : sqlite3_errstr(rc)));
  return std::unique_ptr<PersistentStore>(new PersistentStore(std::move(impl)));
}

std::int32_t PersistentStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto value = impl_->Find(key);
  return value && value->index() == 0 ? std::get<0>(*value) : defaultValue;
}

float PersistentStore::GetFloat(std::string_view key, float defaultValue) const {
  auto value = impl_->Find(key);
  return value && value->index() == 1 ? std::get<1>(*value) : defaultValue;
}

std::string PersistentStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto value = impl_->Find(key);
  return value && value->index() == 2 ? std::move(std::get<2>(*value)) : std::string(defaultValue);
}

bool PersistentStore::SetInt(std::string_view key, std::int32_t value) {
  return impl_->Change(key, Value(std::in_place_index<0>, value));
}

bool PersistentStore::SetFloat(std::string_view key, float value) {
  return impl_->Change(key, Value(std::in_place_index<1>, value));
}

bool PersistentStore::SetString(std::string_view key, std::string_view value) {
  return impl_->Change(key, Value(std::in_place_index<2>, std::string(value)));
}

// A damaged entry is not there, as its reads say.
bool PersistentStore::HasKey(std::string_view key) const { return impl_->Find(key).has_value(); }

bool PersistentStore::DeleteKey(std::string_view key) { return impl_->Change(key, std::nullopt); }

bool PersistentStore::DeleteAll() { return impl_->ClearAll(); }

void PersistentStore::BeginTransaction() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->transactionDepth++ > 0) return;
  impl_->pendingAtBegin = impl_->pending;
  impl_->clearPendingAtBegin = impl_->clearPending;
  if (sqlite3_exec(impl_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    Log::Error("save file: could not start a transaction: " +
               std::string(sqlite3_errmsg(impl_->db)));
}

// A write refused inside the transaction fails it as a whole.
bool PersistentStore::CommitTransaction() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->transactionDepth == 0 || --impl_->transactionDepth > 0) return true;
  const bool refused = impl_->RefusedSinceBegin();
  if (!refused && (sqlite3_get_autocommit(impl_->db) ||
                   sqlite3_exec(impl_->db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK))
    return true;
  Log::Error("save file: a group of changes could not be saved and was dropped: " +
             (refused ? impl_->problem : std::string(sqlite3_errmsg(impl_->db))));
  impl_->Undo();
  return false;
}

void PersistentStore::RollbackTransaction() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->transactionDepth == 0) return;
  impl_->transactionDepth = 0;
  impl_->Undo();
}

std::optional<StoredValue> PersistentStore::Get(std::string_view key) const {
  auto value = impl_->Find(key);
  if (!value) return std::nullopt;
  return StoredValue{std::string(key), std::move(*value)};
}

std::optional<StoredValue> PersistentStore::Saved(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  auto value = impl_->ReadFile(key);
  if (!value) return std::nullopt;
  return StoredValue{std::string(key), std::move(*value)};
}

std::vector<StoredValue> PersistentStore::List() const {
  std::lock_guard lock(impl_->mutex);
  std::map<std::string, Value> entries;
  sqlite3_stmt* stmt = impl_->clearPending ? nullptr : impl_->list;
  int rc = SQLITE_DONE;
  while (stmt && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* text = Text(stmt, 0);
    std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    if (auto value = impl_->Decode(stmt, 1, key))
      entries.emplace(std::move(key), std::move(*value));
  }
  if (stmt) sqlite3_reset(stmt);
  if (rc != SQLITE_DONE)
    Log::Error(std::string("save file: could not list entries: ") + sqlite3_errmsg(impl_->db));
  for (const auto& [key, value] : impl_->pending) {
    if (value)
      entries.insert_or_assign(key, *value);
    else
      entries.erase(key);
  }
  std::vector<StoredValue> list;
  list.reserve(entries.size());
  for (auto& [key, value] : entries) list.push_back({key, std::move(value)});
  return list;
}

bool PersistentStore::HasPendingWrites() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->Failing();
}

std::string PersistentStore::WriteProblem() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->Failing() ? impl_->problem : std::string();
}

bool PersistentStore::RetryPendingWrites() {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->Failing()) return true;
  impl_->Flush();
  impl_->ReportTransition(true, {});
  return !impl_->Failing();
}

const std::filesystem::path& PersistentStore::file() const { return impl_->file; }

}  // namespace engine
