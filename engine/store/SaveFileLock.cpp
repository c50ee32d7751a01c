/*
 * Holds an exclusive flock on a file for as long as the object owns its descriptor: Acquire opens
 * or creates the file and polls for the lock, and closing the descriptor in the destructor gives
 * it up.
 */
#include "engine/store/SaveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace engine {

SaveFileLock::SaveFileLock(SaveFileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

// The swap leaves this object's former descriptor to `other`, whose destructor closes it.
SaveFileLock& SaveFileLock::operator=(SaveFileLock&& other) noexcept {
  std::swap(fd_, other.fd_);
  return *this;
}

SaveFileLock::~SaveFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool SaveFileLock::Acquire(const std::filesystem::path& path, int timeoutMs, bool& busy,
                           std::string& problem) {
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    problem =
        std::string("cannot open its lock file ") + path.string() + ": " + std::strerror(errno);
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A blocking flock could not keep to the deadline, so the call is repeated every 10 ms.
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      problem = std::string("cannot lock ") + path.string() + ": " + std::strerror(errno);
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      busy = true;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace engine
