#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/store/PersistentStore.h"

// A save on disk whose file refuses every change to one key, as a full disk or a failing
// sector refuses a write, and takes every other change. It starts with the values given.
class RefusingSave {
 public:
  explicit RefusingSave(const std::string& refusedKey,
                        const std::map<std::string, int>& start = {}) {
    static std::atomic<int> made{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("carcombat-refusing-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    {
      auto store = engine::PersistentStore::Open(file());
      for (const auto& [key, value] : start) store->SetInt(key, value);
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    for (const char* event : {"INSERT", "UPDATE"}) {
      const std::string sql = std::string("CREATE TRIGGER refuse_") + event + " BEFORE " + event +
                              " ON prefs WHEN NEW.key = '" + refusedKey +
                              "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
          << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
  }
  ~RefusingSave() { std::filesystem::remove_all(dir_); }
  RefusingSave(const RefusingSave&) = delete;
  RefusingSave& operator=(const RefusingSave&) = delete;

  std::filesystem::path file() const { return dir_ / "prefs.db"; }
  std::unique_ptr<engine::PersistentStore> Open() const {
    return engine::PersistentStore::Open(file());
  }

 private:
  std::filesystem::path dir_;
};
