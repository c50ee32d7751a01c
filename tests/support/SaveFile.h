#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/store/PersistentStore.h"

// A save file of the test's own, for runs that end and start again (relaunches, crashes).
class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsole(false);
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("carcombat-save-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" +
            info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path SaveFile() const { return dir_ / "prefs.db"; }
  // Ends the running engine, if any, and starts one on the save: a launch of the game.
  engine::Engine& StartEngine() {
    engine.reset();
    engine = std::make_unique<engine::Engine>(engine::PersistentStore::Open(SaveFile()));
    return *engine;
  }

  std::unique_ptr<engine::Engine> engine;

 private:
  std::filesystem::path dir_;
};
