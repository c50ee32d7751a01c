#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "engine/Log.h"

// Files and processes for tests of the save file: a folder of the test's own, raw bytes in
// and out, and a forked process to crash or race.
namespace storefiles {

namespace fs = std::filesystem;

// The log captured for a test's checks, with the console quiet, while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetConsole(false);
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
  }
  ~LogCapture() {
    engine::Log::StopCapture();
    engine::Log::ClearCaptured();
    engine::Log::SetConsole(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
};

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "carcombat-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

inline std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator());
  return bytes;
}

inline void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A forked process with a pipe each way. Fork it before this process opens the store
// file: SQLite keeps per-process lock bookkeeping that a child would otherwise inherit.
class Child {
 public:
  explicit Child(std::function<void(int in, int out)> body) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) {
      ADD_FAILURE() << "pipe failed";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(down[1]);
      close(up[0]);
      try {
        body(down[0], up[1]);
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    close(down[0]);
    close(up[1]);
    to_ = down[1];
    from_ = up[0];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
  }

  void Signal() { WriteAll(to_, "g"); }
  // Reads until `bytes` have come (0: until the child closes its end) or the time is up.
  std::string Read(std::size_t bytes = 0, int timeoutMs = 20000) {
    std::string got;
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes == 0 || got.size() < bytes) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd p{from_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      ssize_t n = read(from_, buffer, bytes == 0 ? sizeof buffer : 1);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  void Kill() { kill(pid_, SIGKILL); }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  bool reaped_ = false;
};

inline void WaitForSignal(int in) {
  char c;
  if (read(in, &c, 1) != 1) _exit(4);
}

}  // namespace storefiles
