#include "engine/store/SaveRecovery.h"

#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/store/SaveFormat.h"

namespace engine::savefile {
namespace {

namespace fs = std::filesystem;

// The -wal file is folded back into the save once it holds this many pages, and cut back to
// this size after: a small disk must not fill with a log of changes already in the file.
constexpr int kCheckpointPages = 64;
constexpr int kWalBytesKept = kCheckpointPages * 4096;

enum class Check { Ok, Damaged, ForeignLog, InUse, Newer, Failed };

struct Attempt {
  Check check = Check::Failed;
  sqlite3* db = nullptr;
  std::string reason;
};

Check Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
      return Check::Ok;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Check::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Check::InUse;
    default:
      return Check::Failed;
  }
}

Attempt Fail(sqlite3* db, int rc) {
  Attempt attempt{Classify(rc), nullptr, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
  if (attempt.check == Check::Ok) attempt.check = Check::Failed;
  sqlite3_close_v2(db);
  return attempt;
}

Attempt Refuse(sqlite3* db, Check check, std::string reason) {
  sqlite3_close_v2(db);
  return {check, nullptr, std::move(reason)};
}

std::string QuickCheck(sqlite3* db, int& rc) {
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return {};
  rc = sqlite3_step(check);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  std::string verdict = rc == SQLITE_ROW && text ? text : "";
  sqlite3_finalize(check);
  if (rc == SQLITE_ROW) rc = SQLITE_OK;
  return verdict;
}

// Checks and shape come first, while the file is only read: a damaged file must be moved
// aside byte for byte as it was found, so whatever is left in it can still be rescued; a
// newer one must be left as it is. `fileId` is the id the file holds without its -wal file:
// a -wal file that shows another one belongs to another save.
Attempt TryOpen(const std::string& path, int busyTimeoutMs, std::optional<std::int64_t> fileId,
                int& upgraded) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, busyTimeoutMs);
  if (sqlite3_db_readonly(db, "main") == 1)
    return Refuse(db, Check::Failed,
                  "it cannot be written (read-only, or marked immutable: see ls -l and lsattr)");
  // Until the file has passed its checks, closing must not fold the -wal file into it or
  // delete it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Held for the connection's lifetime, so a second copy of the game cannot write
  // underneath this one; with WAL it also keeps the index in our own memory, not in a
  // shared -shm file.
  rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);

  if (fileId && ReadSaveId(db) != fileId)
    return Refuse(db, Check::ForeignLog, "its -wal file belongs to another save");
  const std::string verdict = QuickCheck(db, rc);
  if (rc != SQLITE_OK) return Fail(db, rc);
  if (verdict != "ok") return Refuse(db, Check::Damaged, "integrity check failed: " + verdict);

  Shape shape;
  if ((rc = ReadShape(db, shape)) != SQLITE_OK) return Fail(db, rc);
  if (shape.format > kFormat)
    return Refuse(db, Check::Newer,
                  "it was made by a newer version of the game (save format " +
                      std::to_string(shape.format) + "; this version reads up to " +
                      std::to_string(kFormat) + ")");
  if (!shape.damage.empty()) return Refuse(db, Check::Damaged, shape.damage);

  const std::string walLimits = "PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages) +
                                "; PRAGMA journal_size_limit=" + std::to_string(kWalBytesKept);
  for (const char* pragma :
       {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", walLimits.c_str()}) {
    rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc);
  }
  if ((rc = BringUpToDate(db, shape, upgraded)) != SQLITE_OK) return Fail(db, rc);
  if ((rc = StampChanges(db)) != SQLITE_OK) return Fail(db, rc);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {Check::Ok, db, {}};
}

// A new save is made beside its place and renamed into it once its tables are in, so that a
// kill while it is made never leaves an empty or half-made save where the game looks.
Attempt CreateFresh(const fs::path& path, int busyTimeoutMs) {
  const std::string draft = path.string() + ".new";
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(draft + suffix, ec);
  int upgraded = 0;
  Attempt made = TryOpen(draft, busyTimeoutMs, std::nullopt, upgraded);
  if (made.check != Check::Ok) return made;
  sqlite3_close_v2(made.db);  // folds the -wal into the file
  fs::rename(draft, path, ec);
  if (ec) return {Check::Failed, nullptr, "cannot put the new save in place: " + ec.message()};
  return TryOpen(path.string(), busyTimeoutMs, std::nullopt, upgraded);
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%S", &local);
  return buffer;
}

// A free name beside the save for what is moved aside: `base`, else `base-2`, `base-3`...
bool FreeName(const std::string& base, fs::path& aside, std::string& problem) {
  std::error_code ec;
  aside = base;
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n) {
    if (n > 1000) {
      problem = "no free name to move it to";
      return false;
    }
    aside = base + "-" + std::to_string(n);
  }
  return true;
}

// The -wal file goes too: it may hold the newest writes, and SQLite deletes a -wal it finds
// next to a new empty file. The companions keep SQLite's naming, so the moved-aside set
// still opens as one database. The database itself may be missing (an orphaned -wal).
bool MoveAside(const fs::path& file, fs::path& aside, std::string& problem) {
  if (!FreeName(file.string() + ".corrupt-" + TimeStamp(), aside, problem)) return false;
  std::error_code ec;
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

// Only the -wal file: the save itself is sound. Kept beside it, so nothing is thrown away.
bool MoveLogAside(const fs::path& file, fs::path& aside, std::string& problem) {
  if (!FreeName(file.string() + ".foreign-" + TimeStamp(), aside, problem)) return false;
  aside += "-wal";
  std::error_code ec;
  fs::rename(file.string() + "-wal", aside, ec);
  if (ec) problem = "moving its -wal file: " + ec.message();
  return !ec;
}

// SQLite takes an empty file for a new database, and deletes a -wal file that has no
// database beside it; either would drop a save without a word, so they count as damaged.
std::string Leftovers(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) return fs::file_size(file, ec) == 0 && !ec ? "it is empty" : "";
  if (fs::exists(file.string() + "-wal", ec)) return "its -wal file was left without it";
  return "";
}

// The id the file holds on its own, when a -wal file beside it could change what it shows.
std::optional<std::int64_t> IdToTieTheLogTo(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file.string() + "-wal", ec);
  return ec || size == 0 ? std::nullopt : FileSaveId(file.string());
}

Attempt Open(const fs::path& path, int busyTimeoutMs) {
  std::error_code ec;
  if (fs::is_symlink(path, ec) && !fs::exists(path, ec))
    return {Check::Failed, nullptr,
            "it is a link to " + fs::read_symlink(path, ec).string() +
                ", which does not exist; restore that file or remove the link"};
  const std::string leftovers = Leftovers(path);
  if (!leftovers.empty()) return {Check::Damaged, nullptr, leftovers};
  if (!fs::exists(path, ec)) return CreateFresh(path, busyTimeoutMs);
  int upgraded = 0;
  Attempt attempt = TryOpen(path.string(), busyTimeoutMs, IdToTieTheLogTo(path), upgraded);
  if (upgraded > 0)
    Log::Info("save file " + path.string() + ": gave the " + std::to_string(upgraded) +
              " entries of an older save their checksums");
  return attempt;
}

Opened Done(Attempt attempt, Verdict verdict) {
  Opened opened{verdict, attempt.db, 0, std::move(attempt.reason)};
  if (verdict == Verdict::Ok) {
    opened.saveId = ReadSaveId(attempt.db).value_or(0);
  } else {
    sqlite3_close_v2(attempt.db);
    opened.db = nullptr;
  }
  return opened;
}

}  // namespace

Opened OpenSave(const fs::path& path, int busyTimeoutMs) {
  Attempt attempt = Open(path, busyTimeoutMs);
  std::string problem;
  if (attempt.check == Check::ForeignLog) {
    fs::path aside;
    if (!MoveLogAside(path, aside, problem))
      return Done(
          {Check::Failed, nullptr, attempt.reason + " and could not be moved aside: " + problem},
          Verdict::Failed);
    Log::Error("save file " + path.string() + ": " + attempt.reason + "; moved it to " +
               aside.string() + " and opened the save without it");
    attempt = Open(path, busyTimeoutMs);
  }
  if (attempt.check == Check::Damaged) {
    fs::path aside;
    if (!MoveAside(path, aside, problem))
      return Done(
          {Check::Failed, nullptr,
           "it is damaged (" + attempt.reason + ") and could not be moved aside: " + problem},
          Verdict::Failed);
    Log::Error("save file " + path.string() + " was damaged (" + attempt.reason +
               "); moved it to " + aside.string() + " and started a fresh one");
    attempt = CreateFresh(path, busyTimeoutMs);
  }
  switch (attempt.check) {
    case Check::Ok:
      return Done(std::move(attempt), Verdict::Ok);
    case Check::InUse:
      return Done(std::move(attempt), Verdict::InUse);
    case Check::Newer:
      return Done(std::move(attempt), Verdict::Newer);
    default:
      return Done(std::move(attempt), Verdict::Failed);
  }
}

}  // namespace engine::savefile
