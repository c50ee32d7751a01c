#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace engine {

// Serves a folder of the game's remote files over HTTP (ad flags, promotion and feed files,
// icons), with faults on purpose for tests: error statuses, delays and cut-off bodies. It also
// takes analytics uploads: a POST to kEventsPath of a JSON array of event objects is answered
// {"accepted": N}; events whose "event_id" it has already seen are not kept twice.
class ContentServer {
 public:
  static constexpr const char* kEventsPath = "/analytics/events";
  static constexpr std::size_t kMaxUploadBytes = 1024 * 1024;

  struct Options {
    std::filesystem::path root;
    std::string bind = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Keyed by the file's path in the folder ("ad-flags.json"); "*" stands for every file.
    std::map<std::string, int> errors;
    std::map<std::string, double> delays;
    std::set<std::string> truncated;
    // Answered 200 with a body that is not JSON.
    std::set<std::string> garbled;
    // Answered 200 with this many bytes of padding.
    std::map<std::string, std::size_t> oversize;
    // After each accepted upload: events in it, events kept in all.
    std::function<void(std::size_t, std::size_t)> onUpload;
  };

  // Reads one fault switch: "error PATH=STATUS", "delay PATH=SECONDS", "truncate PATH",
  // "garble PATH" or "oversize PATH=BYTES". False, with *error set, when it is malformed.
  static bool AddFault(Options& options, const std::string& kind, const std::string& spec,
                       std::string* error);

  explicit ContentServer(Options options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds and serves on a thread of its own; returns once it listens. False, with *error set,
  // when it cannot.
  bool Start(std::string* error);
  void Stop();
  // Blocks until Stop (from another thread or a signal handler's flag poll).
  void Wait();
  int port() const { return port_; }
  std::string BaseUrl() const;

  // Faults switched while serving, as AddFault reads them.
  bool SwitchFault(const std::string& kind, const std::string& spec, std::string* error);
  void ClearFaults();

  // The uploaded events kept (each as compact JSON), in arrival order.
  std::vector<std::string> ReceivedEvents() const;
  // Requests received, by path (refused ones too).
  std::map<std::string, std::size_t> Served() const;
  // Events per accepted upload, repeats included.
  std::vector<std::size_t> UploadSizes() const;

 private:
  struct Impl;
  // A path outside the folder (after links) is answered 404 whichever handler would serve it.
  bool Refused(const httplib::Request& request, httplib::Response& response) const;
  // A fault switched on for the request's path answers it; false lets it through.
  bool Fault(const httplib::Request& request, httplib::Response& response);
  void TakeUpload(const std::string& body, httplib::Response& response);

  std::unique_ptr<Impl> impl_;
  mutable std::mutex mutex_;  // faults and uploads, shared with the serving threads
  Options options_;
  int port_ = 0;
};

}  // namespace engine
