#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

// Serves a folder of the game's remote files over HTTP (ad flags, promotion and feed files,
// icons), with faults on purpose for tests: error statuses, delays and cut-off bodies.
class ContentServer {
 public:
  struct Options {
    std::filesystem::path root;
    std::string bind = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Keyed by the file's path in the folder ("ad-flags.json"); "*" stands for every file.
    std::map<std::string, int> errors;
    std::map<std::string, double> delays;
    std::set<std::string> truncated;
  };

  // Reads one fault switch: "error PATH=STATUS", "delay PATH=SECONDS" or "truncate PATH".
  // False, with *error set, when it is malformed.
  static bool AddFault(Options& options, const std::string& kind, const std::string& spec,
                       std::string* error);

  explicit ContentServer(Options options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds and serves on a thread of its own. False, with *error set, when it cannot.
  bool Start(std::string* error);
  void Stop();
  // Blocks until Stop (from another thread or a signal handler's flag poll).
  void Wait();
  int port() const { return port_; }
  std::string BaseUrl() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Options options_;
  int port_ = 0;
};

}  // namespace engine
