/*
 * Runs HTTP transfers with libcurl on a fixed set of worker threads fed from one queue. Fetch
 * queues a copy of the call; a worker in Work takes it, blocks in Perform and hands the reply to
 * the job's callback on that same thread. During a transfer, Collect gathers the body and Progress
 * watches the worker's stop token, both through one Transfer. Queue access from Fetch and the
 * workers goes through mutex_.
 */
#include "engine/web/CurlWebBackend.h"

#include <curl/curl.h>

#include <memory>

namespace engine {
namespace {

struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool oversize = false;
  std::stop_token stop;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // Checked before appending, so the body cannot grow past the limit: with maxBytes 100 and 90
  // stored, a chunk of 10 fits and one of 11 aborts.
  if (transfer.body.size() + bytes > transfer.maxBytes) {
    transfer.oversize = true;
    return 0;  // aborts the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

WebReply Perform(const WebCall& call, const WebLimits& limits, std::stop_token stop) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return {WebResult::ConnectionError, 0, {}, "could not start a transfer"};
  Transfer transfer;
  transfer.maxBytes = limits.maxBytes;
  transfer.stop = stop;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, call.url.c_str());
  // Declared outside the branch because curl uses the list without copying it, so it has to
  // outlive curl_easy_perform.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (call.post) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(call.body.size()));
    // curl keeps this pointer without copying, so call.body must stay unchanged until the transfer
    // ends; the explicit size lets it contain zero bytes.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, call.body.data());
    // No "Expect: 100-continue" round trip before the body.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    list = curl_slist_append(list, ("Content-Type: " + call.contentType).c_str());
    headers.reset(list);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  }
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);

  // Tested first because Collect's short return shows up as a write error, which would otherwise
  // be reported as a ConnectionError.
  if (transfer.oversize || code == CURLE_FILESIZE_EXCEEDED)
    return {WebResult::DataProcessingError,
            status,
            {},
            "response larger than " + std::to_string(limits.maxBytes) + " bytes"};
  if (code == CURLE_PARTIAL_FILE)
    return {WebResult::DataProcessingError, status, {}, "response ended early"};
  if (code != CURLE_OK) return {WebResult::ConnectionError, status, {}, curl_easy_strerror(code)};
  if (status < 200 || status >= 300)
    return {WebResult::ProtocolError, status, {}, "HTTP status " + std::to_string(status)};
  return {WebResult::Success, status, std::move(transfer.body), {}};
}

}  // namespace

CurlWebBackend::CurlWebBackend(int workers) {
  // The static runs curl's global setup once per process, before the first worker can touch curl.
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)global;
  for (int i = 0; i < workers; ++i)
    workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

CurlWebBackend::~CurlWebBackend() {
  // Every worker is told to stop before the first join, so running transfers wind down together
  // rather than one after another.
  for (auto& worker : workers_) worker.request_stop();
  wake_.notify_all();
  workers_.clear();  // joins
  for (auto& job : jobs_) job.done({WebResult::ConnectionError, 0, {}, "cancelled"});
}

void CurlWebBackend::Fetch(const WebCall& call, const WebLimits& limits,
                           std::function<void(WebReply)> done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({call, limits, std::move(done)});
  }
  wake_.notify_one();
}

void CurlWebBackend::Work(std::stop_token stop) {
  while (true) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // Once stop is requested, the wait returns whether jobs remain, so a worker leaves only on
      // an empty queue.
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the lock, so other workers can take jobs meanwhile and the callback may itself
    // call Fetch.
    job.done(Perform(job.call, job.limits, stop));
  }
}

}  // namespace engine
