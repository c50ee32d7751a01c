#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One process holds a save at a time. SQLite's own locks cannot promise that: two processes
// opening the same new file together can each block the other until both give up. An
// advisory lock on a file beside the save, taken before SQLite opens it, queues them.
class SaveFileLock {
 public:
  SaveFileLock() = default;
  SaveFileLock(SaveFileLock&& other) noexcept;
  SaveFileLock& operator=(SaveFileLock&& other) noexcept;
  SaveFileLock(const SaveFileLock&) = delete;
  SaveFileLock& operator=(const SaveFileLock&) = delete;
  ~SaveFileLock();

  // Waits up to `timeoutMs` for the lock. False with the reason in `problem` otherwise;
  // `busy` tells that another process holds it.
  bool Acquire(const std::filesystem::path& path, int timeoutMs, bool& busy, std::string& problem);

 private:
  int fd_ = -1;
};

}  // namespace engine
