#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <string>

#include "engine/Log.h"
#include "engine/store/PersistentStore.h"
#include "support/StoreFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace storefiles;

class DiskFullTest : public ::testing::Test {
 protected:
  LogCapture log_;
  TempDir dir_;
};

// Stands in for a disk with no more room for the save: every connection opened meanwhile
// holds its database to the pages it has.
class PageLimit {
 public:
  explicit PageLimit(int pages) {
    limit_ = pages;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Apply));
  }
  ~PageLimit() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Apply)); }
  PageLimit(const PageLimit&) = delete;
  PageLimit& operator=(const PageLimit&) = delete;

 private:
  static int Apply(sqlite3* db, const char**, const sqlite3_api_routines*) {
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(limit_);
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  static inline int limit_ = 0;
};

int Pages(const fs::path& file) { return static_cast<int>(fs::file_size(file) / 4096); }

TEST_F(DiskFullTest, LogOfChangesStaysSmall) {
  const fs::path file = dir_ / "prefs.db";
  auto store = PersistentStore::Open(file);
  ASSERT_TRUE(store);
  std::uintmax_t largest = 0;
  for (int i = 0; i < 3000; ++i) {
    store->SetString("key" + std::to_string(i % 200), RandomBytes(100, i).substr(0, 50) + "x");
    store->SetInt("Coins", i);
    largest = std::max(largest, fs::file_size(file.string() + "-wal"));
  }
  // 64 pages and the commit that passes them, far from the 4 MiB of SQLite's default.
  EXPECT_LE(largest, 300u * 1024) << "the -wal file grew to " << largest << " bytes";
}

TEST_F(DiskFullTest, ChangeWithNoRoomIsKeptSavedOnceThereIsRoomAndOtherwiseReportedAtClose) {
  const fs::path file = dir_ / "prefs.db";
  const std::string big(40000, 'x');
  {
    auto store = PersistentStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("Coins", 100);
    store->SetString("Old", big);
  }
  {
    PageLimit full(Pages(file));
    auto store = PersistentStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->SetString("New", big));
    EXPECT_NE(store->WriteProblem().find("full"), std::string::npos) << store->WriteProblem();
    EXPECT_EQ(store->GetString("New"), big);  // the game plays on with it
    EXPECT_TRUE(store->DeleteKey("Old"));     // makes room
    EXPECT_TRUE(store->RetryPendingWrites());
    EXPECT_FALSE(store->SetString("More", big + big));
    Log::ClearCaptured();
  }
  EXPECT_TRUE(Log::CapturedContains("1 change(s) could not be saved and are lost: 'More'"));
  auto reopened = PersistentStore::Open(file);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetInt("Coins"), 100);
  EXPECT_EQ(reopened->GetString("New"), big);
  EXPECT_FALSE(reopened->HasKey("Old"));
  EXPECT_FALSE(reopened->HasKey("More"));
}

// A real small disk, in a process of its own with a private mount (root only). The -wal file
// must not fill it, and once it is full to the last byte, folding the -wal file into the save
// makes the room that changes to existing entries need.
TEST_F(DiskFullTest, SmallDiskFullToTheLastByteStillTakesChanges) {
  const fs::path mountPoint = dir_ / "disk";
  fs::create_directories(mountPoint);
  Child child([&](int, int out) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=600k") != 0) {
      WriteAll(out, "skip");
      return;
    }
    auto store = PersistentStore::Open(mountPoint / "prefs.db");
    if (!store) return WriteAll(out, "cannot open");
    int refused = 0;
    for (int i = 0; i < 2000; ++i)
      refused += !store->SetString("key" + std::to_string(i % 100), std::string(300, 'a' + i % 26));
    std::error_code ec;
    std::ofstream filler(mountPoint / "filler", std::ios::binary);
    const std::string block(4096, '\0');
    while (filler.write(block.data(), block.size())) filler.flush();
    for (int i = 0; i < 2000; ++i) refused += !store->SetInt("Coins", i);
    WriteAll(out, "refused " + std::to_string(refused) + " coins " +
                      std::to_string(store->GetInt("Coins")) + " pending " +
                      std::to_string(store->HasPendingWrites()));
  });
  const std::string report = child.Read();
  child.Wait();
  if (report == "skip") GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(report, "refused 0 coins 1999 pending 0");
}

}  // namespace
}  // namespace engine
