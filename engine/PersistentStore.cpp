#include "engine/PersistentStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;

// Long enough to ride out a previous instance that is still shutting down, short enough
// that a player starting a second copy gets an answer straight away.
constexpr int kBusyTimeoutMs = 2000;

// The -wal file is folded back into the save once it holds this many pages, and cut back to
// this size after: a small disk must not fill with a log of changes already in the file.
constexpr int kCheckpointPages = 32;
constexpr int kWalBytesKept = kCheckpointPages * 4096;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

enum class Verdict { Ok, Damaged, InUse, Failed };

struct Attempt {
  Verdict verdict = Verdict::Failed;
  sqlite3* db = nullptr;
  std::string reason;
};

Verdict Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
      return Verdict::Ok;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Verdict::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Verdict::InUse;
    default:
      return Verdict::Failed;
  }
}

Attempt Fail(sqlite3* db, int rc) {
  Attempt attempt{Classify(rc), nullptr, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
  if (attempt.verdict == Verdict::Ok) attempt.verdict = Verdict::Failed;
  sqlite3_close_v2(db);
  return attempt;
}

Attempt Damaged(sqlite3* db, std::string reason) {
  sqlite3_close_v2(db);
  return {Verdict::Damaged, nullptr, std::move(reason)};
}

const char* Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? text : "";
}

struct Column {
  std::string name;
  std::string type;
  bool notNull;
  bool primaryKey;
};

// Returns SQLITE_OK with `columns` empty when the table does not exist.
int ReadColumns(sqlite3* db, std::vector<Column>& columns) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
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

bool IsOurLayout(const std::vector<Column>& columns) {
  return columns.size() == 3 && columns[0].name == "key" && SameName(columns[0].type, "TEXT") &&
         columns[0].primaryKey && columns[1].name == "kind" &&
         SameName(columns[1].type, "INTEGER") && columns[1].notNull && !columns[1].primaryKey &&
         columns[2].name == "value" && !columns[2].primaryKey;
}

int CountSchemaEntries(sqlite3* db, int& count) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &stmt, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    count = sqlite3_column_int(stmt, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Checks and shape come first, while the file is only read: a damaged file must be moved
// aside byte for byte as it was found, so whatever is left in it can still be rescued.
Attempt TryOpen(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Until the file has passed its checks, closing must not fold the -wal file into it or
  // delete it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Held for the connection's lifetime, so a second copy of the game cannot write
  // underneath this one; with WAL it also keeps the index in our own memory, not in a
  // shared -shm file.
  rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);

  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  rc = sqlite3_step(check);
  std::string verdict = rc == SQLITE_ROW ? Text(check, 0) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return Fail(db, rc);
  if (verdict != "ok") return Damaged(db, "integrity check failed: " + verdict);

  std::vector<Column> columns;
  if ((rc = ReadColumns(db, columns)) != SQLITE_OK) return Fail(db, rc);
  bool fresh = columns.empty();
  if (fresh) {
    int entries = 0;
    if ((rc = CountSchemaEntries(db, entries)) != SQLITE_OK) return Fail(db, rc);
    if (entries > 0) return Damaged(db, "it holds tables this game does not know");
  } else if (!IsOurLayout(columns)) {
    return Damaged(db, "its table has an unexpected layout");
  }

  const std::string walLimits = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                                "; PRAGMA journal_size_limit=" + std::to_string(kWalBytesKept);
  for (const char* pragma :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", walLimits.c_str()}) {
    rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);
  }
  if (fresh && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return Fail(db, rc);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Verdict::Ok, db, {}};
}

// A new save is made beside its place and renamed into it once its table is in, so that a
// kill while it is made never leaves an empty or half-made save where the game looks.
Attempt CreateFresh(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const std::string draft = path.string() + ".new";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(draft + suffix, ec);
  Attempt made = TryOpen(draft);
  if (made.verdict != Verdict::Ok) return made;
  sqlite3_close_v2(made.db);  // folds the -wal into the file
  fs::rename(draft, path, ec);
  if (ec) return {Verdict::Failed, nullptr, "cannot put the new save in place: " + ec.message()};
  return TryOpen(path.string());
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%S", &local);
  return buffer;
}

// The -wal file goes too: it may hold the newest writes, and SQLite deletes a -wal it finds
// next to a new empty file. The companions keep SQLite's naming, so the moved-aside set
// still opens as one database. The database itself may be missing (an orphaned -wal).
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside,
               std::string& problem) {
  namespace fs = std::filesystem;
  const std::string base = file.string() + ".corrupt-" + TimeStamp();
  std::error_code ec;
  aside = base;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n) {
    if (n > 1000) {
      problem = "no free name to move it to";
      return false;
    }
    aside = base + "-" + std::to_string(n);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path from = file.string() + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside.string() + suffix, ec);
    if (ec) {
      problem = "moving " + from.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// SQLite takes an empty file for a new database, and deletes a -wal file that has no
// database beside it; either would drop a save without a word, so they count as damaged.
std::string Leftovers(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(file, ec)) return fs::file_size(file, ec) == 0 && !ec ? "it is empty" : "";
  if (fs::exists(file.string() + "-wal", ec)) return "its -wal file was left without it";
  return "";
}

// One process holds a save at a time. SQLite's own locks cannot promise that: two processes
// opening the same new file together can each block the other until both give up. An
// advisory lock on a file beside the save, taken before SQLite opens it, queues them.
class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileLock& operator=(FileLock&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Waits up to `timeoutMs` for the lock. False with the reason in `problem` otherwise.
  bool Acquire(const std::filesystem::path& path, int timeoutMs, bool& busy, std::string& problem) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      problem =
          std::string("cannot open its lock file ") + path.string() + ": " + std::strerror(errno);
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        problem = std::string("cannot lock ") + path.string() + ": " + std::strerror(errno);
        return false;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        busy = true;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  int fd_ = -1;
};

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
  FileLock lock;
  std::mutex mutex;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* has = nullptr;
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

  ~Impl() {
    ReportLostAtClose();
    for (sqlite3_stmt* stmt : {upsert, select, remove, has, list, clear}) sqlite3_finalize(stmt);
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
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&select, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&list, "SELECT key, kind, value FROM prefs ORDER BY key"},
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

  bool Apply(std::string_view key, const std::optional<Value>& value) {
    if (!value) {
      if (remove) BindKey(remove, key);
      return Run(remove);
    }
    if (!upsert) return Run(upsert);
    BindKey(upsert, key);
    sqlite3_bind_int(upsert, 2, static_cast<int>(value->index()));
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

  // A clear of everything first, as it came first; then every kept change, each on its own,
  // so that one the file refuses for good (a trigger, say) holds up no other.
  bool Flush() {
    if (clearPending) {
      if (!Run(clear)) return false;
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

  // The file can be edited by hand, so a row whose value does not fit its kind reads as
  // missing rather than as a wrong number.
  static std::optional<Value> Decode(sqlite3_stmt* stmt, int kindColumn, int valueColumn) {
    const int type = sqlite3_column_type(stmt, valueColumn);
    switch (sqlite3_column_int(stmt, kindColumn)) {
      case static_cast<int>(ValueKind::Integer): {
        if (type != SQLITE_INTEGER) break;
        const sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
          break;
        return Value(std::in_place_index<0>, static_cast<std::int32_t>(v));
      }
      case static_cast<int>(ValueKind::Float): {
        // SQLite turns NaN into NULL on the way in.
        if (type == SQLITE_NULL)
          return Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
        if (type != SQLITE_FLOAT) break;
        const double v = sqlite3_column_double(stmt, valueColumn);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) break;
        return Value(std::in_place_index<1>, static_cast<float>(v));
      }
      case static_cast<int>(ValueKind::String): {
        if (type != SQLITE_TEXT) break;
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

  static void WarnUnreadable(std::string_view key) {
    Log::Warning("save file: entry '" + Log::ForLine(key) +
                 "' holds a value that does not match its kind; ignoring it");
  }

  std::optional<Value> Find(std::string_view key) {
    std::lock_guard guard(mutex);
    if (auto it = pending.find(key); it != pending.end()) return it->second;
    if (clearPending) return std::nullopt;
    return FindInFile(key);
  }

  std::optional<Value> FindInFile(std::string_view key) {
    if (!select) return std::nullopt;
    BindKey(select, key);
    std::optional<Value> value;
    int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) {
      value = Decode(select, 0, 1);
      if (!value) WarnUnreadable(key);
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

  FileLock lock;
  bool busy = false;
  std::string problem;
  if (!lock.Acquire(path.string() + ".lock", kBusyTimeoutMs, busy, problem)) {
    Report(error,
           busy ? InUseMessage(path) : "cannot open save file " + path.string() + ": " + problem);
    return nullptr;
  }

  std::string leftovers = Leftovers(path);
  Attempt attempt = !leftovers.empty()     ? Attempt{Verdict::Damaged, nullptr, leftovers}
                    : fs::exists(path, ec) ? TryOpen(path.string())
                                           : CreateFresh(path);
  if (attempt.verdict == Verdict::Damaged) {
    fs::path aside;
    if (!MoveAside(path, aside, problem)) {
      Report(error, "save file " + path.string() + " is damaged (" + attempt.reason +
                        ") and could not be moved aside: " + problem);
      return nullptr;
    }
    Log::Error("save file " + path.string() + " was damaged (" + attempt.reason +
               "); moved it to " + aside.string() + " and started a fresh one");
    attempt = CreateFresh(path);
  }

  switch (attempt.verdict) {
    case Verdict::Ok:
      break;
    case Verdict::InUse:
      Report(error, InUseMessage(path));
      return nullptr;
    case Verdict::Damaged:
    case Verdict::Failed:
      Report(error, "cannot open save file " + path.string() + ": " + attempt.reason);
      return nullptr;
  }

  auto impl = std::make_unique<Impl>();
  impl->db = attempt.db;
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
  if (rc == SQLITE_OK) rc = sqlite3_exec(impl->db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = impl->Prepare();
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

bool PersistentStore::HasKey(std::string_view key) const {
  std::lock_guard lock(impl_->mutex);
  if (auto it = impl_->pending.find(key); it != impl_->pending.end()) return it->second.has_value();
  sqlite3_stmt* stmt = impl_->has;
  if (impl_->clearPending || !stmt) return false;
  impl_->BindKey(stmt, key);
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error("save file: could not look up '" + Log::ForLine(key) +
               "': " + sqlite3_errmsg(impl_->db));
  return rc == SQLITE_ROW;
}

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
  auto value = impl_->FindInFile(key);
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
    if (auto value = Impl::Decode(stmt, 1, 2))
      entries.emplace(std::move(key), std::move(*value));
    else
      Impl::WarnUnreadable(key);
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
