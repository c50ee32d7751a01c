/*
 * Runs an engine against a real HTTP server on this machine, so web requests are tested over an
 * actual transfer. SetUp makes an empty folder for the test and points the server options at it. A
 * test then writes files, calls Serve, and only after that may ask for a URL or a served count,
 * since both use the server Serve creates. Requests finish by running frames, not by blocking.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/web/ContentServer.h"
#include "engine/web/WebRequest.h"
#include "support/EngineFixture.h"

// Runs frames (real transfers take real time) until done holds, for at most 10 s.
inline bool RunFramesUntil(engine::Engine& engine, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is tested before the clock, so one that already holds returns true without
  // running a frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// An engine with a content server on a free loopback port, serving files the test writes.
class WebTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = std::filesystem::temp_directory_path() /
            ("carcombat-web-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same seed and test name left behind.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    options.root = root_;
  }
  void TearDown() override {
    // The server goes before the folder it serves from is deleted.
    server_.reset();
    engine::WebRequest::SetBackend(nullptr);
    EngineTest::TearDown();
    std::filesystem::remove_all(root_);
  }

  void WriteFile(const std::string& name, const std::string& content) {
    std::filesystem::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << content;
  }
  void Serve() {
    server_ = std::make_unique<engine::ContentServer>(options);
    std::string error;
    // A failed assertion leaves only Serve, not the test that called it.
    ASSERT_TRUE(server_->Start(&error)) << error;
  }
  std::string Url(const std::string& name) const { return server_->BaseUrl() + "/" + name; }
  const std::filesystem::path& root() const { return root_; }
  std::size_t ServedCount(const std::string& name) const {
    const auto served = server_->Served();
    // Served paths start with a slash, so "a.json" is looked up as "/a.json".
    const auto it = served.find("/" + name);
    return it == served.end() ? 0 : it->second;
  }

  bool FramesUntil(const std::function<bool()>& done) { return RunFramesUntil(*engine, done); }
  bool Finish(const std::shared_ptr<engine::WebRequest>& request) {
    return FramesUntil([&] { return request->isDone(); });
  }

  engine::ContentServer::Options options;

 private:
  std::filesystem::path root_;
  std::unique_ptr<engine::ContentServer> server_;
};
