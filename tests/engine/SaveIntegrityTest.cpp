/*
 * Damages, swaps and locks save files on disk, then opens them again to check what the store
 * reads, refuses or sets aside. Several tests start from a save that was filled and closed, then
 * edit its raw bytes, put another -wal file beside it or change its format number before
 * reopening. The outcome is judged by the values read back, the error text, the captured log lines
 * and the names of the files left in the folder. A store has to be closed before its file is read
 * as bytes, since SQLite may still hold changes in the -wal file until then.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>

#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/store/PersistentStore.h"
#include "support/StoreFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace storefiles;

class SaveIntegrityTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_ / "prefs.db"; }

  // A save with a few entries, closed, so that all of them are in the file itself.
  void MakeSave() {
    auto store = PersistentStore::Open(File());
    ASSERT_TRUE(store);
    store->SetInt("Coins", 12345);
    store->SetInt("Gems", 7);
    store->SetString("Story", LongText());
  }
  // The loop stops at 12006 characters, with chapter 931 as the last. The damage cases search for
  // chapters 500 and 900, so a shorter text would break them.
  static std::string LongText() {
    std::string text;
    for (int i = 0; text.size() < 12000; ++i) text += "chapter " + std::to_string(i) + ". ";
    return text;
  }
  // ASSERT cannot be used in a function that returns a value, so a failed open is recorded here
  // and null is returned; callers check it before using the store further.
  std::unique_ptr<PersistentStore> OpenOrFail() {
    std::string error;
    auto store = PersistentStore::Open(File(), &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Looks at the names directly in the save folder, not in its subfolders.
  bool Aside(std::string_view part) const {
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      if (entry.path().filename().string().find(part) != std::string::npos) return true;
    return false;
  }

  LogCapture log_;
  TempDir dir_;
};

struct Damage {
  const char* name;
  // Edits the whole file's content in place. The length must stay the same, or the pages behind
  // the change would move and SQLite itself would notice.
  std::function<void(std::string& bytes)> change;
  const char* damagedKey;
};

class DamagedBytesTest : public SaveIntegrityTest, public ::testing::WithParamInterface<Damage> {};

// Bytes changed in place, in a way SQLite's own checks cannot see: the entry reads as missing
// with a log line, and the others read as they were.
TEST_P(DamagedBytesTest, ChangedEntryReadsAsMissingAndTheRestAsTheyWere) {
  MakeSave();
  std::string bytes = ReadBytes(File());
  GetParam().change(bytes);
  WriteBytes(File(), bytes);

  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  const std::string damaged = GetParam().damagedKey;
  EXPECT_FALSE(store->HasKey(damaged));
  // The defaults differ from the stored values, so getting them back proves that the damaged entry
  // was not read.
  EXPECT_EQ(store->GetInt(damaged, -1), -1);
  EXPECT_EQ(store->GetString(damaged, "-"), "-");
  EXPECT_TRUE(Log::CapturedContains("entry '" + damaged + "' is damaged"));
  if (damaged != "Coins") {
    EXPECT_EQ(store->GetInt("Coins"), 12345);
  }
  if (damaged != "Story") {
    EXPECT_EQ(store->GetString("Story"), LongText());
  }
  EXPECT_EQ(store->GetInt("Gems"), 7);
  // Two of the three entries remain: the damaged one is left out of the list too.
  EXPECT_EQ(store->List().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, DamagedBytesTest,
    ::testing::Values(
        // 12345 is stored as 0x30 0x39 right after its key: one flipped bit makes it 12601.
        Damage{"FlippedBitInANumber",
               [](std::string& bytes) {
                 // Key and value are searched for together to hit the record itself. Offset 5 is
                 // the first byte after the five letters of the key, the high byte of the number.
                 // A failed ASSERT leaves only this lambda, not the test.
                 const auto at = bytes.find("Coins\x30\x39");
                 ASSERT_NE(at, std::string::npos);
                 bytes[at + 5] = '\x31';
               },
               "Coins"},
        Damage{"RandomBytesInAStringsOverflowPage",
               [](std::string& bytes) {
                 const auto at = bytes.find("chapter 900. ");
                 ASSERT_NE(at, std::string::npos);
                 bytes.replace(at, 64, RandomBytes(64, 9));
               },
               "Story"},
        Damage{"ZeroedStretchOfAString",
               [](std::string& bytes) {
                 const auto at = bytes.find("chapter 500. ");
                 ASSERT_NE(at, std::string::npos);
                 bytes.replace(at, 1000, std::string(1000, '\0'));
               },
               "Story"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SaveIntegrityTest, LogOfAnotherSaveIsNotApplied) {
  MakeSave();
  const fs::path other = dir_ / "other" / "prefs.db";
  const fs::path kept = dir_ / "kept-wal";
  {
    auto store = PersistentStore::Open(other);
    ASSERT_TRUE(store);
    store->SetInt("Coins", 999);
    store->SetString("Story", "another story");
    // Copied while the store is still open, because SQLite normally folds the log into the
    // database and deletes it when the last connection closes.
    fs::copy_file(other.string() + "-wal", kept);  // committed, as a kill would leave it
  }
  // SQLite finds a log by its name alone, so this one now looks like the save's own. If it were
  // applied, Coins would read 999.
  fs::copy_file(kept, File().string() + "-wal");

  auto store = OpenOrFail();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Coins"), 12345);
  EXPECT_EQ(store->GetString("Story"), LongText());
  EXPECT_TRUE(Log::CapturedContains("its -wal file belongs to another save"));
  EXPECT_TRUE(Aside(".foreign-")) << "the other save's -wal file was not kept";
  // After the other log is set aside, new writes must still reach this save and survive a reopen.
  store->SetInt("Coins", 5);
  store.reset();
  EXPECT_EQ(OpenOrFail()->GetInt("Coins"), 5);
}

TEST_F(SaveIntegrityTest, OwnLogLeftByAKillIsApplied) {
  MakeSave();
  Child child([&](int, int out) {
    auto store = PersistentStore::Open(File());
    if (!store) _exit(5);
    store->SetInt("Coins", 777);
    // Sent only after SetInt returns, so the parent cannot kill the child before the value is
    // written. The endless pause keeps the store from being closed, which leaves the change in the
    // -wal file.
    WriteAll(out, "w");
    for (;;) pause();
  });
  ASSERT_EQ(child.Read(1), "w");
  child.Kill();
  child.Wait();
  ASSERT_GT(fs::file_size(File().string() + "-wal"), 0u);
  EXPECT_EQ(OpenOrFail()->GetInt("Coins"), 777);
  EXPECT_FALSE(Aside(".foreign-"));
}

void MakeDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(SaveIntegrityTest, OlderSaveIsTrustedOnceAndCheckedFromThenOn) {
  // A table without checksums. Odd claims kind 0, the kind of the integer Coins, but holds text,
  // so it reads as missing and is not among the 3 entries counted in the log.
  MakeDatabase(File(),
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
               "WITHOUT ROWID;"
               "INSERT INTO prefs VALUES('Coins', 0, 12345), ('Name', 2, 'Max'), "
               "('Speed', 1, 0.5), ('Odd', 0, 'text');");
  {
    auto store = OpenOrFail();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Coins"), 12345);
    EXPECT_EQ(store->GetString("Name"), "Max");
    EXPECT_EQ(store->GetFloat("Speed"), 0.5f);
    EXPECT_FALSE(store->HasKey("Odd"));
    EXPECT_TRUE(Log::CapturedContains("gave the 3 entries of an older save their checksums"));
  }
  std::string bytes = ReadBytes(File());
  const auto at = bytes.find("Coins\x30\x39");
  ASSERT_NE(at, std::string::npos);
  // The same flip as in the damage cases, 12345 to 12601. It is noticed now because the first
  // opening stored a checksum.
  bytes[at + 5] = '\x31';
  WriteBytes(File(), bytes);
  auto store = OpenOrFail();
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_EQ(store->GetString("Name"), "Max");
}

TEST_F(SaveIntegrityTest, NewerSaveIsRefusedAndLeftUntouched) {
  MakeSave();
  MakeDatabase(File(), "PRAGMA user_version=2");
  // Taken after the format number is changed, so the comparison below covers only what Open does.
  const std::string before = ReadBytes(File());
  std::string error;
  EXPECT_FALSE(PersistentStore::Open(File(), &error));
  EXPECT_NE(error.find("made by a newer version of the game (save format 2"), std::string::npos)
      << error;
  // Compared inside EXPECT_TRUE so that a failure does not print two binary files.
  EXPECT_TRUE(ReadBytes(File()) == before);
  EXPECT_FALSE(Aside(".corrupt-"));
}

TEST_F(SaveIntegrityTest, LinkToAMissingSaveIsNotReplaced) {
  // The target's folder does not exist either, so the link leads nowhere.
  fs::create_symlink(dir_ / "elsewhere" / "prefs.db", File());
  std::string error;
  EXPECT_FALSE(PersistentStore::Open(File(), &error));
  EXPECT_NE(error.find("is a link to"), std::string::npos) << error;
  EXPECT_NE(error.find("which does not exist"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_symlink(File()));
}

// Marks a file or folder immutable (root on a file system that supports it); false otherwise.
bool SetImmutable(const fs::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  // The current flags are read first, so that only the immutable bit changes and the others are
  // written back as they were.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

struct Unwritable {
  const char* name;
  bool folder;  // else the save itself
  const char* message;
};

class UnwritableSaveTest : public SaveIntegrityTest,
                           public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableSaveTest, SaysWhatCannotBeWritten) {
  MakeSave();
  // An immutable file refuses writes even from root, whom permission bits would not stop. An
  // immutable folder refuses new files, such as a -wal file, while the save in it stays writable.
  const fs::path target = GetParam().folder ? dir_.path() : File();
  if (!SetImmutable(target, true)) GTEST_SKIP() << "cannot mark files immutable here";
  std::string error;
  const bool opened = PersistentStore::Open(File(), &error) != nullptr;
  // Cleared before the checks, since the last one opens the save for writing and an immutable file
  // or folder could not be cleaned up.
  SetImmutable(target, false);
  EXPECT_FALSE(opened);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(OpenOrFail()->GetInt("Coins"), 12345);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UnwritableSaveTest,
    ::testing::Values(Unwritable{"ImmutableSave", false, "it cannot be written (read-only"},
                      Unwritable{"ImmutableFolder", true, "cannot write in the save folder"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
