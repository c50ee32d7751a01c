#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/WebRequest.h"

namespace engine {

// Transfers on a few worker threads of its own. Going away aborts running transfers and
// answers queued ones as cancelled.
class CurlWebBackend : public WebBackend {
 public:
  explicit CurlWebBackend(int workers = 4);
  ~CurlWebBackend() override;

  void Fetch(const WebCall& call, const WebLimits& limits,
             std::function<void(WebReply)> done) override;

 private:
  struct Job {
    WebCall call;
    WebLimits limits;
    std::function<void(WebReply)> done;
  };

  void Work(std::stop_token stop);

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job> jobs_;
  std::vector<std::jthread> workers_;
};

}  // namespace engine
