#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Starts desktop helpers (a link opener, a notifier) without a shell and without waiting for
// them: the arguments reach the program as they are, and it reads /dev/null, not the game's
// terminal. A helper that later fails is only noted; the main thread logs the notes, since
// the log is not thread-safe.
class DetachedProcesses {
 public:
  DetachedProcesses();

  // argv[0] is looked up on PATH. False, with the reason in `error`, when it could not start.
  // `failure` is what to log should it end unsuccessfully.
  bool Start(std::vector<std::string> argv, std::string failure, std::string& error);
  // Logs the helpers that have failed since the last call.
  void ReportFinished();

 private:
  struct Finished;
  std::shared_ptr<Finished> finished_;
};

}  // namespace engine
