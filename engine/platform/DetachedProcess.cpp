/*
 * Spawns helper programs and gives each a detached thread that waits for it to end. Those threads
 * add failure texts to a list guarded by a mutex, and ReportFinished empties it into the log on
 * its caller's thread.
 */
#include "engine/platform/DetachedProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace engine {

// Each waiting thread holds its own shared_ptr to this, so it can finish after the
// DetachedProcesses object is gone.
struct DetachedProcesses::Finished {
  std::mutex mutex;
  std::vector<std::string> failures;
};

DetachedProcesses::DetachedProcesses() : finished_(std::make_shared<Finished>()) {}

void DetachedProcesses::ReportFinished() {
  std::vector<std::string> failures;
  {
    std::lock_guard lock(finished_->mutex);
    // Swapped out under the lock and logged after it, so logging never holds up a waiting thread.
    failures.swap(finished_->failures);
  }
  for (const auto& failure : failures) Log::Warning(failure);
}

bool DetachedProcesses::Start(std::vector<std::string> argv, std::string failure,
                              std::string& error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  // These pointers refer to the strings in argv, which must stay unchanged until the spawn; the
  // list has to end in a null pointer.
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // posix_spawnp returns the error number instead of setting errno.
    error = std::system_category().message(rc);
    return false;
  }

  // Reaped off the main thread: a helper may stay alive for as long as what it started runs.
  try {
    std::thread([pid, finished = finished_, failure = std::move(failure)] {
      int status = 0;
      pid_t waited = 0;
      do {
        waited = waitpid(pid, &status, 0);
      } while (waited < 0 && errno == EINTR);
      // A clean exit leaves no note, nor does a failed wait, whose status would mean nothing.
      if (waited < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
      const std::string how = WIFEXITED(status)
                                  ? "exit status " + std::to_string(WEXITSTATUS(status))
                                  : "signal " + std::to_string(WTERMSIG(status));
      std::lock_guard lock(finished->mutex);
      finished->failures.push_back(failure + " (" + how + ")");
    }).detach();
  } catch (const std::system_error& e) {
    Log::Warning("Could not watch " + std::string(args[0]) + ": " + e.what());
  }
  // Also reached when no thread could be created: the helper is already running, so the start
  // still counts.
  return true;
}

}  // namespace engine
