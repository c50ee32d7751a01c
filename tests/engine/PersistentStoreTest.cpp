/*
 * Exercises the key-value save store: exact round trips, a killed process, damaged files, refused
 * writes, transactions, rival processes, save paths, and the prefs command and tool. Many tests
 * open prefs.db in a temporary folder, change it, close it by dropping the pointer, and reopen it
 * to see what reached the file. Damage is judged by the renamed files MovedAside finds and by
 * captured log lines. Tests with several processes steer Child objects through descriptors, and
 * the store must be released before another process can open it.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "apps/PrefsCommand.h"
#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/platform/Paths.h"
#include "engine/store/PersistentStore.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreAccess.h"
#include "support/StoreFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace storefiles;

// Lists the main files of stores that were renamed out of the way, recognised by ".corrupt-" in
// the name. Companion -wal and -shm files can carry the same mark and are skipped, so one damaged
// store counts once. Directory order is unspecified, hence the sort.
std::vector<fs::path> MovedAside(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Writes an entry through the setter for its kind. The variant index has to agree with the kind, 0
// for integer, 1 for float and 2 for string, or std::get throws.
void Put(PersistentStore& store, const StoredValue& entry) {
  switch (entry.kind()) {
    case ValueKind::Integer:
      store.SetInt(entry.key, std::get<0>(entry.value));
      break;
    case ValueKind::Float:
      store.SetFloat(entry.key, std::get<1>(entry.value));
      break;
    case ValueKind::String:
      store.SetString(entry.key, std::get<2>(entry.value));
      break;
  }
}

// Floats compare by bits: a trip through the wrong precision must not pass as equal.
bool SameValue(const StoredValue& a, const StoredValue& b) {
  if (a.key != b.key || a.kind() != b.kind()) return false;
  if (a.kind() != ValueKind::Float) return a.value == b.value;
  // Comparing bytes tells -0.0f from 0.0f, which == would call equal, and would let a NaN match an
  // identical NaN.
  float x = std::get<1>(a.value), y = std::get<1>(b.value);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

std::string Describe(const StoredValue& entry) {
  std::ostringstream text;
  text << "'" << entry.key << "' = ";
  std::visit([&](const auto& v) { text << v; }, entry.value);
  return text.str();
}

class StoreTest : public ::testing::Test {
 protected:
  // Uses EXPECT because a fatal gtest assertion cannot return from a function that yields a value.
  // On failure the caller receives null, so a test that goes on to use the store asserts on it
  // first.
  std::unique_ptr<PersistentStore> OpenOrFail(const fs::path& file) {
    std::string error;
    auto store = PersistentStore::Open(file, &error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  // True when no captured line contains the text. It looks at what has been captured since the
  // last clear, so a test that clears the log between cases judges each case by itself.
  bool LoggedWithout(std::string_view secret) {
    for (const auto& line : Log::Captured())
      if (line.message.find(secret) != std::string::npos) return false;
    return true;
  }

  LogCapture log_;
  TempDir dir_;
};

// Values at the edges of each kind: both int32 limits, the smallest denormal, infinity, negative
// zero, non-ASCII text, an empty string and an empty key. The explicit length of 4 keeps the zero
// byte inside "Binary", which a plain C string would cut to "a". Keys must stay unique, because
// ExpectHoldsSamples compares the count of listed entries with this table.
const std::vector<StoredValue>& SampleValues() {
  static const std::vector<StoredValue> values = {
      {"Coins", std::int32_t{500}},
      {"Debt", std::numeric_limits<std::int32_t>::min()},
      {"Gems", std::numeric_limits<std::int32_t>::max()},
      {"Speed", 0.1f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Huge", std::numeric_limits<float>::max()},
      {"Far", std::numeric_limits<float>::infinity()},
      {"Sign", -0.0f},
      {"Name", std::string("Max \"Mad\" Power")},
      {"Driver", std::string("Zoë 🚗 ドライバー")},
      {"Blank", std::string()},
      {"Binary", std::string("a\0b\n", 4)},
      {"", std::int32_t{7}},
      {"key with spaces/and'quotes", std::string("x")},
  };
  return values;
}

// Checks the store in two ways: by key, for value and kind, and through List, whose size exposes
// extra entries and whose order must be ascending by key.
void ExpectHoldsSamples(const PersistentStore& store) {
  for (const auto& expected : SampleValues()) {
    SCOPED_TRACE(Describe(expected));
    auto got = store.Get(expected.key);
    ASSERT_TRUE(got);
    EXPECT_TRUE(SameValue(*got, expected)) << "got " << Describe(*got);
    EXPECT_TRUE(store.HasKey(expected.key));
  }
  auto listed = store.List();
  ASSERT_EQ(listed.size(), SampleValues().size());
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                             [](const auto& a, const auto& b) { return a.key < b.key; }));
}

TEST_F(StoreTest, ValuesReadBackExactlyInMemoryOnDiskAndAfterReopen) {
  auto memory = PersistentStore::InMemory();
  for (const auto& value : SampleValues()) Put(*memory, value);
  ExpectHoldsSamples(*memory);
  EXPECT_TRUE(memory->file().empty());

  const fs::path file = dir_ / "prefs.db";
  {
    // The block closes this store before the file is opened again, so the last check reads what
    // was written to disk and not the memory of the first store.
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    for (const auto& value : SampleValues()) Put(*store, value);
    ExpectHoldsSamples(*store);
  }
  auto reopened = OpenOrFail(file);
  ASSERT_TRUE(reopened);
  ExpectHoldsSamples(*reopened);
  // An ordinary close and reopen must not be mistaken for damage.
  EXPECT_TRUE(MovedAside(dir_.path()).empty());
}

TEST_F(StoreTest, TypedGettersMatchWhatWasStored) {
  auto store = PersistentStore::InMemory();
  store->SetInt("Coins", -12);
  store->SetFloat("Speed", 2.5f);
  store->SetString("Name", "Max");
  EXPECT_EQ(store->GetInt("Coins"), -12);
  EXPECT_EQ(store->GetFloat("Speed"), 2.5f);
  EXPECT_EQ(store->GetString("Name"), "Max");
  // A missing key gives back the caller's own default from the typed getters, while Get returns an
  // empty optional.
  EXPECT_EQ(store->GetInt("Missing", 42), 42);
  EXPECT_EQ(store->GetFloat("Missing", 4.5f), 4.5f);
  EXPECT_EQ(store->GetString("Missing", "none"), "none");
  EXPECT_FALSE(store->Get("Missing"));
}

TEST_F(StoreTest, NotANumberSurvives) {
  const fs::path file = dir_ / "prefs.db";
  // The temporary store closes at the end of this statement, so the next open reads the file.
  // SQLite turns a NaN bound as a number into NULL, so a plain float column would lose it.
  OpenOrFail(file)->SetFloat("Ratio", std::numeric_limits<float>::quiet_NaN());
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  // The default of 1.0 would show up here if the entry were taken for missing.
  EXPECT_TRUE(std::isnan(store->GetFloat("Ratio", 1.0f)));
  auto entry = store->Get("Ratio");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->kind(), ValueKind::Float);
}

TEST_F(StoreTest, ReadingWithAnotherKindGivesTheReadersDefault) {
  auto store = PersistentStore::InMemory();
  // Strings that look like numbers catch a lookup that lets SQLite convert types.
  store->SetInt("Int", 500);
  store->SetFloat("Float", 1.0f);
  store->SetString("IntText", "500");
  store->SetString("FloatText", "1.5");

  struct Case {
    const char* key;
    ValueKind reader;
  };
  // Each stored entry is read by the getters of the two kinds it does not have. The defaults
  // differ from the stored values, so a conversion shows: GetInt on the text "500" must give -7,
  // not 500.
  const Case cases[] = {
      {"Int", ValueKind::Float},       {"Int", ValueKind::String},
      {"Float", ValueKind::Integer},   {"Float", ValueKind::String},
      {"IntText", ValueKind::Integer}, {"IntText", ValueKind::Float},
      {"FloatText", ValueKind::Float}, {"FloatText", ValueKind::Integer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    switch (c.reader) {
      case ValueKind::Integer:
        EXPECT_EQ(store->GetInt(c.key, -7), -7);
        break;
      case ValueKind::Float:
        EXPECT_EQ(store->GetFloat(c.key, -7.5f), -7.5f);
        break;
      case ValueKind::String:
        EXPECT_EQ(store->GetString(c.key, "default"), "default");
        break;
    }
  }
}

TEST_F(StoreTest, WritingAnotherKindReplacesTheEntry) {
  auto store = PersistentStore::InMemory();
  store->SetInt("Car", 3);
  store->SetString("Car", "Buggy");
  // The key alone identifies an entry, so the string takes the integer's place: the integer getter
  // falls back to its default and the list holds one row, not two.
  EXPECT_EQ(store->GetInt("Car", -1), -1);
  EXPECT_EQ(store->GetString("Car"), "Buggy");
  auto listed = store->List();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].kind(), ValueKind::String);
}

TEST_F(StoreTest, DeleteRemovesOnlyThatKeyAndDeleteAllEmptiesTheStore) {
  const fs::path file = dir_ / "prefs.db";
  {
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    store->SetInt("Coins", 1);
    store->SetString("Name", "Max");
    store->DeleteKey("Coins");
    // Deleting a key that does not exist must leave the other entries alone.
    store->DeleteKey("NeverThere");
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->GetInt("Coins", 9), 9);
    EXPECT_TRUE(store->HasKey("Name"));
  }
  {
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_EQ(store->GetString("Name"), "Max");
    store->DeleteAll();
    EXPECT_TRUE(store->List().empty());
    // Written after the clear in the same session. The final reopen must find this entry and
    // nothing else, which shows that the clear reached the file and did not swallow later writes.
    store->SetInt("Level", 2);
  }
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  ASSERT_EQ(store->List().size(), 1u);
  EXPECT_EQ(store->GetInt("Level"), 2);
}

TEST_F(StoreTest, OpenCreatesMissingFolders) {
  // Neither "save" nor "slot 1" exists yet, so Open has to create two levels, one with a space in
  // its name.
  const fs::path file = dir_.path() / "save" / "slot 1" / "prefs.db";
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  store->SetInt("Coins", 5);
  EXPECT_EQ(store->file(), file);
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(StoreTest, WritesSurviveTheProcessBeingKilled) {
  const fs::path file = dir_ / "prefs.db";
  constexpr int kEntries = 300;
  // The child writes entries by formulas that the parent repeats below: entry i holds i * 7 -
  // 1000, so entry 10 is -930. It then overwrites one entry and deletes another, so that updates
  // and removals are tested as well as inserts.
  Child child([&](int, int out) {
    std::string error;
    auto store = PersistentStore::Open(file, &error);
    // Leaves at once with its own code, without running the test program's exit handlers in the
    // child. The parent would then fail to read the "w".
    if (!store) _exit(5);
    for (int i = 0; i < kEntries; ++i) {
      const std::string n = std::to_string(i);
      store->SetInt("int." + n, i * 7 - 1000);
      store->SetFloat("float." + n, static_cast<float>(i) * 0.25f);
      store->SetString("string." + n, "value " + n);
    }
    store->SetInt("int.0", 123456);
    store->DeleteKey("string.1");
    // Tells the parent that the calls above have returned. The endless pause then keeps the store
    // open, so the kill arrives before any orderly close.
    WriteAll(out, "w");
    for (;;) pause();
  });
  ASSERT_EQ(child.Read(1), "w");
  child.Kill();
  int status = child.Wait();
  // Confirms that the kill ended the child, and not an early exit such as code 5.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The child never closed the store, so its writes can only be in the log file.
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));

  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  for (int i = 0; i < kEntries; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(store->GetInt("int." + n, -1), i == 0 ? 123456 : i * 7 - 1000) << n;
    EXPECT_EQ(store->GetFloat("float." + n, -1.0f), static_cast<float>(i) * 0.25f) << n;
    if (i != 1) {
      EXPECT_EQ(store->GetString("string." + n), "value " + n) << n;
    }
  }
  EXPECT_FALSE(store->HasKey("string.1"));
  // Three entries for each of 300 numbers, less the deleted string.1, makes 899.
  EXPECT_EQ(store->List().size(), 3u * kEntries - 1);
  EXPECT_TRUE(MovedAside(dir_.path()).empty());
}

// Runs raw SQL through a plain SQLite connection, to build tables and rows that the store's own
// setters would not write. The file is created if it is missing. A failed assertion returns from
// this helper only, so a caller that must stop has to check HasFatalFailure.
void MakeDatabase(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void MakeRealStore(const fs::path& file) {
  auto store = PersistentStore::Open(file);
  ASSERT_TRUE(store);
  // The values alone come to 36000 bytes and the keys add more, which gives the damage cases a
  // file with many pages to spoil. The value is the text that the log must never show.
  for (int i = 0; i < 3000; ++i) store->SetString("key" + std::to_string(i), "secret-value");
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndAFreshStoreMade) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    // True when the case leaves a -wal file beside the store, which must then be moved aside under
    // the matching name with its bytes unchanged.
    bool withWal;
  };
  // The cases run from files that are no database at all, through real stores with spoiled pages,
  // to valid SQLite databases whose tables do not fit. In every one of them Open must still
  // succeed with an empty store.
  const Case cases[] = {
      {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }, false},
      {"random bytes with a log file",
       [](const fs::path& f) {
         WriteBytes(f, RandomBytes(8192, 2));
         WriteBytes(f.string() + "-wal", RandomBytes(4096, 3));
       },
       true},
      {"text", [](const fs::path& f) { WriteBytes(f, "coins=500\nname=Max\n"); }, false},
      {"truncated store",
       [](const fs::path& f) {
         MakeRealStore(f);
         // Half the file keeps its valid start but lacks pages that it refers to.
         fs::resize_file(f, fs::file_size(f) / 2);
       },
       false},
      {"overwritten pages",
       [](const fs::path& f) {
         MakeRealStore(f);
         std::string bytes = ReadBytes(f);
         ASSERT_GT(bytes.size(), 40000u);
         // Replaces bytes 8192 to 24575 and keeps the file size and the start of the file, so a
         // look at the header alone would not notice the damage.
         bytes.replace(8192, 16384, RandomBytes(16384, 4));
         WriteBytes(f, bytes);
       },
       false},
      {"overwritten pages with unsaved log entries",
       [](const fs::path& f) {
         MakeRealStore(f);
         const fs::path wal = f.string() + "-wal";
         const fs::path kept = f.string() + ".kept-wal";
         {
           auto store = PersistentStore::Open(f);
           ASSERT_TRUE(store);
           store->SetString("late", "secret-value");
           // Copied while the store is open, because SQLite normally removes the -wal file when
           // the last connection closes. The copy waits under another name until the main file has
           // been spoiled.
           fs::copy_file(wal, kept);
         }
         std::string bytes = ReadBytes(f);
         // Overwrites a stretch half as long as the file, starting at byte 8192, without changing
         // its length.
         bytes.replace(8192, bytes.size() / 2, RandomBytes(bytes.size() / 2, 5));
         WriteBytes(f, bytes);
         // Puts the saved log back, so that Open finds a damaged file together with log entries
         // that look unsaved.
         fs::rename(kept, wal);
       },
       true},
      {"another program's database",
       [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores(name, points)"); }, false},
      {"store table of another shape",
       [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE prefs(name TEXT, data BLOB)"); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    c.damage(file);
    // An assertion that fails inside a damage function returns from that function only, so the
    // test has to stop here itself.
    ASSERT_FALSE(HasFatalFailure());
    // Both files are read before Open can touch them, to compare with what is moved aside.
    const std::string original = ReadBytes(file);
    const std::string originalWal = c.withWal ? ReadBytes(file.string() + "-wal") : "";
    // Drops lines logged while the damaged file was being built, so that the checks below see only
    // what this open wrote.
    Log::ClearCaptured();

    {
      auto store = OpenOrFail(file);
      ASSERT_TRUE(store);
      EXPECT_TRUE(store->List().empty());
      store->SetInt("Coins", 10);
    }

    auto aside = MovedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].parent_path(), file.parent_path());
    EXPECT_TRUE(aside[0].filename().string().starts_with("prefs.db.corrupt-"));
    // Byte for byte the same, so the player's data can still be examined or recovered from the
    // copy.
    EXPECT_TRUE(ReadBytes(aside[0]) == original) << "moved-aside file differs from the damaged one";
    if (c.withWal) {
      EXPECT_TRUE(ReadBytes(aside[0].string() + "-wal") == originalWal);
    }

    // The error line has to name the path of the copy, because that is how a user finds the old
    // data. The value text must not appear in the log, even for a store that held it thousands of
    // times.
    bool logged = false;
    for (const auto& line : Log::Captured())
      logged |= line.level == LogLevel::Error &&
                line.message.find("damaged") != std::string::npos &&
                line.message.find(aside[0].string()) != std::string::npos;
    EXPECT_TRUE(logged) << "no error line names " << aside[0];
    EXPECT_TRUE(LoggedWithout("secret-value"));

    // The fresh store is healthy: it reopens with its value and nothing more is moved.
    auto reopened = OpenOrFail(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetInt("Coins"), 10);
    EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
  }
}

TEST_F(StoreTest, DamagedAgainWithinTheSameSecondKeepsTheEarlierCopy) {
  const fs::path file = dir_ / "prefs.db";
  WriteBytes(file, RandomBytes(4096, 10));
  // The fresh store is dropped at the end of this statement, which leaves the file free to be
  // damaged again straight away.
  ASSERT_TRUE(OpenOrFail(file));
  WriteBytes(file, RandomBytes(4096, 11));
  ASSERT_TRUE(OpenOrFail(file));

  auto aside = MovedAside(dir_.path());
  ASSERT_EQ(aside.size(), 2u);
  // Compared as sorted contents, because the order of the two file names need not follow the order
  // of the damage. If the second copy had reused the first name, only one would be left.
  std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
  std::sort(contents.begin(), contents.end());
  std::vector<std::string> expected = {RandomBytes(4096, 10), RandomBytes(4096, 11)};
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(contents == expected);
}

TEST_F(StoreTest, HandEditedRowsReadAsMissingWithoutLoggingTheirValues) {
  const fs::path file = dir_ / "prefs.db";
  {
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    // Opening the store creates the prefs table that the inserts below rely on, and this entry is
    // the one good row that must still be listed.
    store->SetInt("Good", 1);
  }
  // Each row breaks a different rule. Kind 0 needs an int32, so text and 3000000000, above
  // 2147483647, do not fit; kind 9 is unknown; kind 1 needs a number within float range, which
  // 1e300 exceeds; kind 2 needs text, not the number 12.
  MakeDatabase(file,
               "INSERT INTO prefs(key, kind, value) VALUES('TextInInt', 0, 'hunter2');"
               "INSERT INTO prefs(key, kind, value) VALUES('WideInt', 0, 3000000000);"
               "INSERT INTO prefs(key, kind, value) VALUES('OddKind', 9, 'hunter2');"
               "INSERT INTO prefs(key, kind, value) VALUES('TextInFloat', 1, 'hunter2');"
               "INSERT INTO prefs(key, kind, value) VALUES('HugeFloat', 1, 1e300);"
               "INSERT INTO prefs(key, kind, value) VALUES('NumberInString', 2, 12);");
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store);
  for (const char* key :
       {"TextInInt", "WideInt", "OddKind", "TextInFloat", "HugeFloat", "NumberInString"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(store->Get(key));
    EXPECT_EQ(store->GetInt(key, -1), -1);
    EXPECT_EQ(store->GetFloat(key, -1.0f), -1.0f);
    EXPECT_EQ(store->GetString(key, "-"), "-");
    // The log names the key so that the bad row can be found, while the checks after the loop make
    // sure that the value itself stays out.
    EXPECT_TRUE(Log::CapturedContains(key));
  }
  auto listed = store->List();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].key, "Good");
  EXPECT_TRUE(LoggedWithout("hunter2"));
  EXPECT_TRUE(LoggedWithout("3000000000"));
}

TEST_F(StoreTest, SecondProcessIsTurnedAwayWhileTheFirstHoldsTheStore) {
  struct Case {
    const char* name;
    bool existedBefore;
  };
  for (const Case& c : {Case{"new file", false}, Case{"existing file", true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // Creates the file and closes it again, so this case starts from a store that already has its
    // tables. In the other case the rival meets a file that the holder has only just made.
    if (c.existedBefore) OpenOrFail(file)->SetInt("Coins", 1);

    // Started before the parent opens the store, so that the child does not carry a copy of an
    // open SQLite connection. It then waits for the signal, which is sent once the parent holds
    // the file.
    Child rival([&](int in, int out) {
      WaitForSignal(in);
      const auto start = std::chrono::steady_clock::now();
      std::string error;
      auto store = PersistentStore::Open(file, &error);
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      // Reports the wait in milliseconds, a space, and then the outcome, as in "2000 save file
      // ...". The parent splits it at the first space, since the message contains spaces too.
      WriteAll(out, std::to_string(waited.count()) + " " + (store ? "opened" : error));
    });

    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    store->SetInt("Coins", 2);
    rival.Signal();
    const std::string report = rival.Read();
    rival.Wait();

    std::istringstream parts(report);
    long waitedMs = -1;
    parts >> waitedMs;
    std::string message;
    std::getline(parts >> std::ws, message);
    EXPECT_NE(message.find("save file " + file.string() + " is in use by another process"),
              std::string::npos)
        << report;
    // The open is meant to wait about two seconds for the holder. The lower bound leaves room for
    // timer slack, and the upper one catches a wait that hardly ends.
    EXPECT_GE(waitedMs, 1500) << "gave up without waiting for the other process";
    EXPECT_LT(waitedMs, 10000);

    // Nothing was taken from the holder: its file stays put and keeps taking writes.
    EXPECT_TRUE(MovedAside(dir.path()).empty());
    store->SetInt("Coins", 3);
    EXPECT_EQ(store->GetInt("Coins"), 3);
    // Releases the file. The read in the next child then shows that the lock is gone and that the
    // last write, 3, was saved.
    store.reset();

    Child later([&](int, int out) {
      auto reopened = PersistentStore::Open(file);
      WriteAll(out, reopened ? std::to_string(reopened->GetInt("Coins", -1)) : "failed");
    });
    EXPECT_EQ(later.Read(), "3");
  }
}

// Stands in for a full disk: the file refuses every change but to "room" until a "room"
// row exists, and refuses "Locked" for good.
void AddRefusingTrigger(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  for (const char* event : {"INSERT", "DELETE"}) {
    // SQLite offers NEW for the row an insert brings and OLD for the row a delete removes, so the
    // condition has to use the one that exists for its event.
    const std::string row = std::string(event) == "INSERT" ? "NEW" : "OLD";
    // With no "room" row, an insert of Coins aborts and an insert of "room" passes; after that
    // Coins passes too, while Locked still aborts. There is no trigger for UPDATE, so this works
    // only as long as the store changes rows by INSERT, including its upsert form, or DELETE.
    const std::string sql = std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
                            " ON prefs WHEN " + row + ".key = 'Locked' OR (" + row +
                            ".key <> 'room' AND NOT EXISTS (SELECT 1 FROM prefs WHERE key = "
                            "'room')) BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
  }
  sqlite3_close(db);
}

TEST_F(StoreTest, RefusedChangesAreKeptAndSavedOnceTheFileTakesThemAgain) {
  const fs::path file = dir_ / "prefs.db";
  OpenOrFail(file)->SetInt("Coins", 100);
  // Added after the first store has closed, so that the value 100 is in the file before refusals
  // begin.
  AddRefusingTrigger(file);
  {
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    // False means that the file did not take the change, not that the change is lost: reads below
    // still return it.
    EXPECT_FALSE(store->SetInt("Coins", 250));
    EXPECT_FALSE(store->SetString("Name", "Max"));
    EXPECT_FALSE(store->DeleteKey("Coins"));
    // Comes after the refused delete of the same key, and the latest change wins, so the game sees
    // 300.
    EXPECT_FALSE(store->SetInt("Coins", 300));
    EXPECT_FALSE(store->SetInt("Locked", 1));
    EXPECT_EQ(store->GetInt("Coins"), 300);
    ASSERT_TRUE(store->Saved("Coins"));
    // Saved looks past the waiting changes to the file, which still holds the 100 from before the
    // trigger.
    EXPECT_EQ(std::get<std::int32_t>(store->Saved("Coins")->value), 100) << "the file's own";
    EXPECT_FALSE(store->Saved("Name"));
    EXPECT_TRUE(store->HasPendingWrites());
    EXPECT_NE(store->WriteProblem().find("database or disk is full"), std::string::npos);
    // The game plays on with what it wrote.
    EXPECT_EQ(store->GetInt("Coins"), 300);
    EXPECT_EQ(store->GetString("Name"), "Max");
    EXPECT_TRUE(store->HasKey("Name"));
    // Coins, Name and Locked, though the file itself has only Coins.
    ASSERT_EQ(store->List().size(), 3u);
    EXPECT_FALSE(store->RetryPendingWrites());
    // One line when it starts failing, not one per change.
    std::size_t failures = 0;
    for (const auto& line : Log::Captured())
      failures += line.message.find("could not save") != std::string::npos;
    EXPECT_EQ(failures, 1u);

    EXPECT_TRUE(store->SetInt("room", 1));      // the disk has room again
    EXPECT_FALSE(store->RetryPendingWrites());  // "Locked" is refused for good
    EXPECT_EQ(store->GetInt("Locked"), 1);
  }
  auto reopened = OpenOrFail(file);
  // One entry that is refused for good must not hold back the others: Coins and Name have reached
  // the file, and only Locked is absent.
  EXPECT_EQ(reopened->GetInt("Coins"), 300);
  EXPECT_EQ(reopened->GetString("Name"), "Max");
  EXPECT_FALSE(reopened->HasKey("Locked"));
}

TEST_F(StoreTest, AGroupOfChangesWithARefusedOneIsDroppedWhole) {
  const fs::path file = dir_ / "prefs.db";
  // The "room" row is there from the start, so the trigger refuses nothing but Locked in this
  // test.
  OpenOrFail(file)->SetInt("room", 1);
  AddRefusingTrigger(file);
  {
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    store->BeginTransaction();
    store->SetInt("Coins", 500);
    store->SetInt("Locked", 1);
    // Unlike a single refused change, a refused group is not kept for a retry. Coins was
    // acceptable by itself, but it goes too, so the group takes effect whole or not at all.
    EXPECT_FALSE(store->CommitTransaction());
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_FALSE(store->HasKey("Locked"));
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_TRUE(Log::CapturedContains("a group of changes could not be saved and was dropped"));
    // A second group must work after the failed one, which shows that no transaction was left
    // open.
    store->BeginTransaction();
    store->SetInt("Coins", 700);
    EXPECT_TRUE(store->CommitTransaction());
  }
  EXPECT_EQ(OpenOrFail(file)->GetInt("Coins"), 700);
}

// Entries once read are answered from memory; what a rolled-back group or a clear took back
// must not linger there.
TEST_F(StoreTest, ReadsAfterARollbackOrAClearSeeWhatTheFileHolds) {
  auto store = OpenOrFail(dir_ / "prefs.db");
  store->SetInt("Coins", 100);
  // This read puts 100 in memory before the group changes it, so a stale answer would show after
  // the rollback.
  EXPECT_EQ(store->GetInt("Coins"), 100);
  store->BeginTransaction();
  store->SetInt("Coins", 900);
  // Inside the group, reads already see the group's own writes.
  EXPECT_EQ(store->GetInt("Coins"), 900);
  store->RollbackTransaction();
  EXPECT_EQ(store->GetInt("Coins"), 100);
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("Coins"));
  store->SetInt("Coins", 5);
  EXPECT_EQ(store->GetInt("Coins"), 5);
  // Asks for the file's own value, so the new entry is known to be saved and not just remembered.
  EXPECT_EQ(std::get<std::int32_t>(store->Saved("Coins")->value), 5);
}

TEST_F(StoreTest, RefusedClearOfEverythingKeepsLaterChangesAfterIt) {
  const fs::path file = dir_ / "prefs.db";
  OpenOrFail(file)->SetInt("Coins", 100);
  AddRefusingTrigger(file);
  auto store = OpenOrFail(file);
  // The refused clear still counts for the game: Coins remains in the file, but reads and the list
  // no longer show it.
  EXPECT_FALSE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("Coins"));
  EXPECT_TRUE(store->List().empty());
  // This change waits behind the clear. The list must hold Gems alone; applying the two in the
  // other order would remove Gems, and forgetting the clear would bring Coins back.
  EXPECT_FALSE(store->SetInt("Gems", 5));
  EXPECT_EQ(store->List().size(), 1u);
  EXPECT_EQ(store->GetInt("Coins", -1), -1);
}

TEST_F(StoreTest, ProcessesStartingTogetherTakeTurns) {
  constexpr int kRounds = 10;
  constexpr int kProcesses = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    std::vector<std::unique_ptr<Child>> children;
    for (int i = 0; i < kProcesses; ++i)
      children.push_back(std::make_unique<Child>([&, i](int in, int out) {
        WaitForSignal(in);
        std::string error;
        auto store = PersistentStore::Open(file, &error);
        if (store) store->SetInt("p" + std::to_string(i), i);
        // Held a moment, so that the others queue behind it; short enough that four of them
        // stay well inside the two seconds each waits, on a loaded machine too.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        WriteAll(out, store ? "opened" : error);
      }));
    // Signalled only after all four have been started, so that they compete to create the same new
    // file.
    for (auto& child : children) child->Signal();
    for (auto& child : children) EXPECT_EQ(child->Read(), "opened");
    for (auto& child : children) child->Wait();
    auto store = OpenOrFail(file);
    // Finding p0 to p3 together shows that no process replaced the file another had just created,
    // and the next check that none took a half-made file for a damaged one.
    for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(store->GetInt("p" + std::to_string(i), -1), i);
    EXPECT_TRUE(MovedAside(dir.path()).empty());
  }
}

TEST_F(StoreTest, EmptyFileAndOrphanedWalAreMovedAsideWithAMessage) {
  struct Case {
    const char* name;
    bool emptyFile;
    bool wal;
    const char* reason;
  };
  for (const Case& c : {Case{"empty file", true, false, "it is empty"},
                        Case{"empty file with a -wal", true, true, "it is empty"},
                        Case{"-wal without its file", false, true, "its -wal file was left"}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    if (c.emptyFile) WriteBytes(file, "");
    // Random bytes, so that the copy can be recognised by its contents.
    const std::string wal = RandomBytes(64 * 1024, 7);
    if (c.wal) WriteBytes(file.string() + "-wal", wal);
    Log::ClearCaptured();

    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(Log::CapturedContains(c.reason));
    const auto aside = MovedAside(dir.path());
    // MovedAside skips names that end in -wal, so the case without a main file has nothing to
    // count here and is checked by the loop below.
    if (c.emptyFile) {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(fs::file_size(aside[0]), 0u);
    }
    // Starts out true when the case has no log file. Otherwise it turns true only if a renamed
    // -wal with the same bytes turns up.
    bool walKept = !c.wal;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().ends_with("-wal") &&
          entry.path().filename().string().find(".corrupt-") != std::string::npos)
        walKept = ReadBytes(entry.path()) == wal;
    EXPECT_TRUE(walKept) << "the -wal file was not moved aside whole";
    store->SetInt("Coins", 1);
    EXPECT_EQ(store->GetInt("Coins"), 1);
  }
}

// Covers obstacles that moving a file aside must not try to clear. Each case builds the obstacle
// and returns the store path to open, and its intact function then checks that what stood there is
// unchanged.
TEST_F(StoreTest, UnopenablePathFailsWithoutTouchingWhatIsThere) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> prepare;
    std::function<bool(const fs::path&)> intact;
    const char* message;
  };
  const Case cases[] = {
      {"store path is a folder",
       [](const fs::path& d) {
         fs::create_directories(d / "prefs.db" / "inside");
         return d / "prefs.db";
       },
       [](const fs::path& d) { return fs::is_directory(d / "prefs.db" / "inside"); },
       "cannot open save file"},
      {"parent is a file",
       [](const fs::path& d) {
         WriteBytes(d / "save", "keep me");
         return d / "save" / "prefs.db";
       },
       [](const fs::path& d) { return ReadBytes(d / "save") == "keep me"; },
       "cannot create the save folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = c.prepare(dir.path());
    std::string error;
    EXPECT_FALSE(PersistentStore::Open(file, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The message has to name the folder involved, so that the user knows where to look.
    EXPECT_NE(error.find(file.parent_path().string()), std::string::npos) << error;
    EXPECT_TRUE(c.intact(dir.path()));
    EXPECT_TRUE(MovedAside(dir.path()).empty());
  }
}

TEST_F(StoreTest, PrefsUseTheCurrentStoreAndFallBackToAThrowawayOne) {
  auto store = PersistentStore::InMemory();
  store->SetString("Name", "Max");
  // Takes a plain pointer and the test keeps ownership, so the current store is reset to null
  // before this one is destroyed.
  SetCurrentStore(store.get());
  Prefs::SetInt("Coins", 5);
  Prefs::SetFloat("Speed", 1.5f);
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_EQ(store->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(Prefs::GetString("Name"), "Max");
  Prefs::DeleteKey("Name");
  EXPECT_FALSE(store->HasKey("Name"));

  // With no current store, Prefs still works on a temporary one: Gems can be written and read
  // back, but does not reach the store used before.
  SetCurrentStore(nullptr);
  EXPECT_FALSE(Prefs::HasKey("Coins"));
  Prefs::SetInt("Gems", 3);
  EXPECT_EQ(Prefs::GetInt("Gems"), 3);
  EXPECT_FALSE(store->HasKey("Gems"));
  // Resetting the engine's statics empties the temporary store as well, so values cannot leak into
  // the next engine.
  StaticRegistry::ResetAll();
  EXPECT_FALSE(Prefs::HasKey("Gems")) << "a new engine saw the last one's values";

  SetCurrentStore(store.get());
  Prefs::DeleteAll();
  EXPECT_TRUE(store->List().empty());
  SetCurrentStore(nullptr);
}

// Removes the variables that steer Paths while it lives, then restores those that were set before;
// the others end up unset. The destructor also clears the data folder override, which a test may
// have left in place.
class ScopedEnv {
 public:
  ScopedEnv() {
    for (const char* name : kNames)
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    Clear();
  }
  ~ScopedEnv() {
    Clear();
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    Paths::SetDataDirOverride({});
  }
  static void Clear() {
    for (const char* name : kNames) unsetenv(name);
  }

 private:
  static constexpr const char* kNames[] = {"CARCOMBAT_DATA_DIR", "XDG_DATA_HOME", "HOME",
                                           "XDG_CONFIG_HOME", "CARCOMBAT_ASSETS_DIR"};
  // Holds copies of the values, because a pointer from getenv may stop being valid once the
  // environment changes.
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(StorePaths, SaveFolderFollowsOverrideThenEnvironment) {
  ScopedEnv env;
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> vars;
    // Null when the case gives no folder on the command line.
    const char* commandLine;
    const char* dataDir;
    const char* configDir;
  };
  // The data folder comes from the command line, then CARCOMBAT_DATA_DIR, then XDG_DATA_HOME, then
  // HOME. The first two are used as they stand, so "/game" stays "/game", while the others get a
  // "carcombat" folder beneath them. The config folder follows only XDG_CONFIG_HOME and HOME.
  // Empty values are skipped, as are relative XDG paths.
  const Case cases[] = {
      {"home only", {{"HOME", "/h"}}, nullptr, "/h/.local/share/carcombat", "/h/.config/carcombat"},
      {"xdg folders",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CONFIG_HOME", "/x/config"}},
       nullptr,
       "/x/data/carcombat",
       "/x/config/carcombat"},
      {"relative xdg folders are ignored",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}},
       nullptr,
       "/h/.local/share/carcombat",
       "/h/.config/carcombat"},
      {"empty values are ignored",
       {{"HOME", "/h"}, {"CARCOMBAT_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}},
       nullptr,
       "/h/.local/share/carcombat",
       "/h/.config/carcombat"},
      {"game variable beats xdg",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}, {"CARCOMBAT_DATA_DIR", "/game"}},
       nullptr,
       "/game",
       "/h/.config/carcombat"},
      {"command line beats all",
       {{"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}, {"CARCOMBAT_DATA_DIR", "/game"}},
       "/cli",
       "/cli",
       "/h/.config/carcombat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that variables from the one before do not carry over. The empty
    // path below does the same for the override.
    ScopedEnv::Clear();
    for (const auto& [name, value] : c.vars) setenv(name, value, 1);
    Paths::SetDataDirOverride(c.commandLine ? fs::path(c.commandLine) : fs::path());
    EXPECT_EQ(Paths::DataDir(), fs::path(c.dataDir));
    EXPECT_EQ(Paths::StoreFile(), fs::path(c.dataDir) / "prefs.db");
    EXPECT_EQ(Paths::ConfigDir(), fs::path(c.configDir));
  }
}

TEST(StorePaths, AssetsComeFromTheEnvironmentElseTheSourceTree) {
  ScopedEnv env;
  // ScopedEnv has already removed the variable, so this sees the default compiled into the test.
  EXPECT_EQ(Paths::AssetsDir(), fs::path(CARCOMBAT_DEFAULT_ASSETS_DIR));
  setenv("CARCOMBAT_ASSETS_DIR", "/opt/carcombat/assets", 1);
  EXPECT_EQ(Paths::AssetsDir(), fs::path("/opt/carcombat/assets"));
}

TEST_F(StoreTest, PrefsCommandCases) {
  // The listing of the three entries that each case starts with, in key order and not in the order
  // they are stored.
  const std::string base =
      "Coins = 500 (integer)\n"
      "Name = \"Max\" (string)\n"
      "Speed = 1.5 (float)\n";
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    // A part of the expected error text; when empty, the error stream has to be empty too.
    std::string errHas;
    std::string after;  // the listing afterwards; empty means unchanged
  };
  // Exit code 0 means done, 1 that the key is missing, and 2 that the arguments are wrong, in
  // which case nothing changes. Numbers must fill the whole argument, so "12x" and " 12" are
  // refused, and integers must fit int32: 2147483647 passes and 2147483648 does not. Quotes and
  // line breaks are escaped in the output.
  const Case cases[] = {
      {{"list"}, 0, base, "", ""},
      {{"get", "Coins"}, 0, "Coins = 500 (integer)\n", "", ""},
      {{"get", "Speed"}, 0, "Speed = 1.5 (float)\n", "", ""},
      {{"get", "Name"}, 0, "Name = \"Max\" (string)\n", "", ""},
      {{"get", "Gems"}, 1, "Gems is missing\n", "", ""},
      {{"set-int", "Gems", "-2147483648"},
       0,
       "Gems = -2147483648 (integer)\n",
       "",
       "Coins = 500 (integer)\nGems = -2147483648 (integer)\nName = \"Max\" (string)\n"
       "Speed = 1.5 (float)\n"},
      {{"set-int", "Coins", "2147483647"},
       0,
       "Coins = 2147483647 (integer)\n",
       "",
       "Coins = 2147483647 (integer)\nName = \"Max\" (string)\nSpeed = 1.5 (float)\n"},
      {{"set-int", "Coins", "2147483648"}, 2, "", "'2147483648' is out of range", ""},
      {{"set-int", "Coins", "-99999999999"}, 2, "", "'-99999999999' is out of range", ""},
      {{"set-int", "Coins", "abc"}, 2, "", "set-int needs an integer, got 'abc'", ""},
      {{"set-int", "Coins", "12x"}, 2, "", "set-int needs an integer, got '12x'", ""},
      {{"set-int", "Coins", "1.5"}, 2, "", "set-int needs an integer, got '1.5'", ""},
      {{"set-int", "Coins", " 12"}, 2, "", "set-int needs an integer, got ' 12'", ""},
      {{"set-int", "Coins", ""}, 2, "", "set-int needs an integer, got ''", ""},
      {{"set-float", "Speed", "0.1"},
       0,
       "Speed = 0.1 (float)\n",
       "",
       "Coins = 500 (integer)\nName = \"Max\" (string)\nSpeed = 0.1 (float)\n"},
      {{"set-float", "Speed", "-3"},
       0,
       "Speed = -3 (float)\n",
       "",
       "Coins = 500 (integer)\nName = \"Max\" (string)\nSpeed = -3 (float)\n"},
      {{"set-float", "Speed", "1e39"}, 2, "", "'1e39' is out of range for a float", ""},
      {{"set-float", "Speed", "nan"}, 2, "", "needs a finite number, got 'nan'", ""},
      {{"set-float", "Speed", "2.5 "}, 2, "", "set-float needs a number, got '2.5 '", ""},
      {{"set-float", "Speed", "fast"}, 2, "", "set-float needs a number, got 'fast'", ""},
      {{"set-string", "Name", "say \"hi\"\n"},
       0,
       "Name = \"say \\\"hi\\\"\\n\" (string)\n",
       "",
       "Coins = 500 (integer)\nName = \"say \\\"hi\\\"\\n\" (string)\nSpeed = 1.5 (float)\n"},
      {{"set-string", "Coins", "500"},
       0,
       "Coins = \"500\" (string)\n",
       "",
       "Coins = \"500\" (string)\nName = \"Max\" (string)\nSpeed = 1.5 (float)\n"},
      {{"set-string", "Name", ""},
       0,
       "Name = \"\" (string)\n",
       "",
       "Coins = 500 (integer)\nName = \"\" (string)\nSpeed = 1.5 (float)\n"},
      {{"delete", "Coins"},
       0,
       "deleted Coins\n",
       "",
       "Name = \"Max\" (string)\nSpeed = 1.5 (float)\n"},
      {{"delete", "Gems"}, 0, "Gems is missing\n", "", ""},
      {{}, 2, "", "usage: prefs", ""},
      {{"frobnicate"}, 2, "", "unknown prefs command 'frobnicate'", ""},
      {{"get"}, 2, "", "get takes KEY, got 0 arguments", ""},
      {{"get", "Coins", "Name"}, 2, "", "get takes KEY, got 2 arguments", ""},
      {{"list", "all"}, 2, "", "list takes no arguments", ""},
      {{"set-int", "Coins"}, 2, "", "set-int takes KEY N", ""},
      {{"set-int", "", "5"}, 2, "", "set-int needs a non-empty KEY", ""},
      {{"delete", ""}, 2, "", "delete needs a non-empty KEY", ""},
      // A key cannot forge a line of the listing.
      {{"set-string", "Coins = 999999 (integer)\nX", "1"},
       0,
       "\"Coins = 999999 (integer)\\nX\" = \"1\" (string)\n",
       "",
       "Coins = 500 (integer)\n\"Coins = 999999 (integer)\\nX\" = \"1\" (string)\n"
       "Name = \"Max\" (string)\nSpeed = 1.5 (float)\n"},
      {{"set-string", "Name", "a", "b"}, 2, "", "set-string takes KEY S", ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& arg : c.args) joined += "[" + arg + "]";
    SCOPED_TRACE(joined);
    // A fresh store for each case, so that the cases do not depend on their order.
    auto store = PersistentStore::InMemory();
    store->SetInt("Coins", 500);
    store->SetFloat("Speed", 1.5f);
    store->SetString("Name", "Max");

    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand(*store, c.args, out, err), c.code);
    EXPECT_EQ(out.str(), c.out);
    if (c.errHas.empty()) {
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_NE(err.str().find(c.errHas), std::string::npos) << err.str();
    }

    std::ostringstream listing, ignored;
    // Lists the store whatever the outcome, so a command that reports an error but changes an
    // entry all the same is caught.
    RunPrefsCommand(*store, {"list"}, listing, ignored);
    EXPECT_EQ(listing.str(), c.after.empty() ? base : c.after);
  }
}

#ifdef CARCOMBAT_BIN
struct ToolRun {
  int code;
  std::string out;
  std::string err;
};

// Runs the built program through the shell and waits for it to end. The paths are in single quotes
// and so must not contain one, while args is left bare for the shell to split into words. The
// output files go beside the data folder, which keeps them out of the folder under test.
ToolRun RunTool(const fs::path& dataDir, const std::string& args) {
  const fs::path out = dataDir.parent_path() / "tool.out";
  const fs::path err = dataDir.parent_path() / "tool.err";
  const std::string command = std::string("'") + CARCOMBAT_BIN + "' --data-dir '" +
                              dataDir.string() + "' prefs " + args + " >'" + out.string() +
                              "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  // A code of -1 stands for a tool that did not exit normally, such as one ended by a signal, so
  // it cannot be mistaken for one of the tool's own codes.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
}

TEST_F(StoreTest, ToolFailsWhenTheFileRefusesTheChange) {
  const fs::path data = dir_ / "data";
  // The first run creates the save file and its table, which the trigger needs to exist.
  ASSERT_EQ(RunTool(data, "set-int Coins 5").code, 0);
  AddRefusingTrigger(data / "prefs.db");
  for (const char* args :
       {"set-int Coins 6", "set-float Speed 1", "set-string Name x", "delete Coins"}) {
    SCOPED_TRACE(args);
    ToolRun run = RunTool(data, args);
    // Keeping a refused change in memory is no use to a tool that is about to exit, so it has to
    // report failure. The last line of the test reads the file in a new run and still finds 5.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("database or disk is full"), std::string::npos) << run.err;
  }
  EXPECT_EQ(RunTool(data, "get Coins").out, "Coins = 5 (integer)\n");
}

TEST_F(StoreTest, ToolEditsTheSaveFileAndStaysOffItWhileTheGameHoldsIt) {
  const fs::path data = dir_ / "data";
  ToolRun set = RunTool(data, "set-int Coins -5");
  EXPECT_EQ(set.code, 0) << set.err;
  EXPECT_EQ(set.out, "Coins = -5 (integer)\n");
  {
    // The test process plays the part of the running game and holds the store open while the tool
    // tries to change it.
    auto store = OpenOrFail(data / "prefs.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("Coins"), -5);
    store->SetString("Name", "Max");

    ToolRun busy = RunTool(data, "set-int Coins 999");
    EXPECT_NE(busy.code, 0);
    EXPECT_NE(busy.err.find("is in use by another process"), std::string::npos) << busy.err;
    EXPECT_EQ(store->GetInt("Coins"), -5);
  }
  // Runs after the block has closed the store. The list shows the game's Name and the -5, with no
  // trace of the refused 999.
  ToolRun list = RunTool(data, "list");
  EXPECT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.out, "Coins = -5 (integer)\nName = \"Max\" (string)\n");
}
#endif

}  // namespace
}  // namespace engine
