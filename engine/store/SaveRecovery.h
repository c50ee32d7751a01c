#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

// Opening a save file and mending what can be mended on the way; internal to PersistentStore.
namespace engine::savefile {

enum class Verdict { Ok, InUse, Newer, Failed };

struct Opened {
  Verdict verdict = Verdict::Failed;
  sqlite3* db = nullptr;
  std::int64_t saveId = 0;
  std::string reason;  // why it failed
};

// Opens or creates the save at `path` (the caller holds its lock). A damaged or empty file,
// or a -wal file left without it, is moved aside with a time stamp and a fresh save made; a
// -wal file of another save is moved aside and the save opened without it; an older format
// is brought up to date. A save of a newer format, one that cannot be written, or a link to
// nowhere is left as it is.
Opened OpenSave(const std::filesystem::path& path, int busyTimeoutMs);

}  // namespace engine::savefile
