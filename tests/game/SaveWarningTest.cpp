/*
 * Makes the save file refuse writes, then checks that a banner tells the player so until the
 * writes go through. A value set meanwhile stays readable and waits for the engine's retry, after
 * which the banner hides again.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "engine/GameObject.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "frontend/menu/SaveWarning.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// A save whose file refuses every change until a "room" entry exists: a full disk that
// frees up once the test says so.
class SaveWarningTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = fs::temp_directory_path() / ("carcombat-savewarning-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    file_ = dir_ / "prefs.db";
    // Opening the store once creates the prefs table, which has to exist before a trigger can be
    // put on it.
    engine::PersistentStore::Open(file_).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER full BEFORE INSERT ON prefs WHEN NEW.key <> 'room' AND "
                           "NOT EXISTS (SELECT 1 FROM prefs WHERE key = 'room') BEGIN SELECT "
                           "RAISE(ABORT, 'database or disk is full'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine->SetStore(engine::PersistentStore::Open(file_));
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(SaveWarningTest, PlayerIsToldWhileProgressWaitsAndNothingIsLostOnceThereIsRoom) {
  auto& warning = game::SaveWarning::Create();
  Frames(2);
  EXPECT_FALSE(warning.banner->activeSelf());

  engine::Prefs::SetInt("Coins", 750);
  Seconds(0.5);
  ASSERT_TRUE(warning.banner->activeSelf());
  EXPECT_NE(warning.message->text.find("database or disk is full"), std::string::npos);
  EXPECT_EQ(engine::Prefs::GetInt("Coins"), 750);

  // The trigger exempts this key, so its row gets in and from then on lets the other keys through.
  engine::Prefs::SetInt("room", 1);
  Seconds(1.5);  // the engine's next retry saves the coins
  EXPECT_FALSE(engine->store().HasPendingWrites());
  EXPECT_FALSE(warning.banner->activeSelf());

  // The engine lets go of its store first, so the value read next comes from the file.
  engine->SetStore(nullptr);
  EXPECT_EQ(engine::PersistentStore::Open(file_)->GetInt("Coins"), 750);
}

}  // namespace
