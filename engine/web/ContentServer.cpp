/*
 * Runs an HTTP server over one folder on a thread of its own. A request first meets a pre-routing
 * hook that counts it, refuses paths leading outside the root and applies a fault switched on for
 * it; what gets through goes to the mounted folder or the upload handler. Fault tables, counts and
 * kept events are shared between the serving threads and the owner's calls under one mutex. With
 * port 0, BaseUrl has a usable port only after Start succeeds.
 */
#include "engine/web/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/Log.h"

namespace engine {
namespace {

// Makes "/ad-flags.json" and "ad-flags.json" the same key. Inside needs this too: joining a path
// with a leading slash to the root would discard the root.
std::string Key(std::string path) {
  while (path.starts_with("/")) path.erase(0, 1);
  return path;
}

// An exact entry wins over "*". The pointer refers into the map, so Fault copies the value before
// it gives up the lock.
template <class Map>
auto Lookup(const Map& map, const std::string& key) -> const typename Map::mapped_type* {
  if (auto it = map.find(key); it != map.end()) return &it->second;
  if (auto it = map.find("*"); it != map.end()) return &it->second;
  return nullptr;
}

bool SplitSpec(const std::string& spec, std::string& path, std::string& value) {
  // Splits at the last '=', so a path may contain one: "a=b.json=404" gives "a=b.json" and "404".
  const auto equals = spec.rfind('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == spec.size()) return false;
  path = Key(spec.substr(0, equals));
  value = spec.substr(equals + 1);
  return true;
}

template <class T>
std::optional<T> Copy(const T* value) {
  return value ? std::optional<T>(*value) : std::nullopt;
}

// The file a request names once every link is followed, when it lies inside root (itself
// canonical); nothing for a path that leaves the folder or holds a NUL.
std::optional<std::filesystem::path> Inside(const std::filesystem::path& root,
                                            const std::string& requestPath) {
  if (requestPath.find('\0') != std::string::npos) return std::nullopt;
  std::error_code error;
  // The weak form accepts a path whose tail doesn't exist, so a missing file inside the folder is
  // not refused here.
  const auto file = std::filesystem::weakly_canonical(root / Key(requestPath), error);
  if (error) return std::nullopt;
  // Compares whole path components, not characters: /srv/webby is not inside /srv/web. The file is
  // inside only if the root's components all matched.
  const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (rootEnd != root.end()) return std::nullopt;
  return file;
}

bool Listed(const std::set<std::string>& paths, const std::string& key) {
  return paths.count(key) || paths.count("*");
}

template <class T>
bool WholeNumber(const std::string& text, T& value) {
  // The number must use up the text: "404x" stops at the x and fails, as does a value too large
  // for T.
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

struct ContentServer::Impl {
  httplib::Server server;
  std::filesystem::path root;  // canonical
  std::thread thread;
  // Set once the listening call returns, so Start doesn't wait for ever on a server that never got
  // running.
  std::atomic<bool> ended = false;
  std::vector<std::string> events;
  std::set<std::string> eventIds;
  std::vector<std::size_t> uploads;
  std::map<std::string, std::size_t> served;
};

// Options change only after the value has been parsed and checked, so a malformed switch leaves
// them as they were. A second number for the same path and kind replaces the first.
bool ContentServer::AddFault(Options& options, const std::string& kind, const std::string& spec,
                             std::string* error) {
  std::string path, value;
  if (kind == "truncate" || kind == "garble") {
    (kind == "truncate" ? options.truncated : options.garbled).insert(Key(spec));
    return true;
  }
  if ((kind == "error" || kind == "delay" || kind == "oversize") && SplitSpec(spec, path, value)) {
    if (kind == "error") {
      int status = 0;
      if (WholeNumber(value, status) && status >= 100 && status <= 599) {
        options.errors[path] = status;
        return true;
      }
    } else if (kind == "oversize") {
      std::size_t bytes = 0;
      // Capped because Fault builds the whole padding in memory for each answer.
      if (WholeNumber(value, bytes) && bytes <= 64 * 1024 * 1024) {
        options.oversize[path] = bytes;
        return true;
      }
    } else {
      // stod throws on text without a number or out of range; the empty catch then falls through
      // to the error below. "1.5s" fails because only three of its four characters are used, and
      // NaN fails the range test.
      try {
        std::size_t used = 0;
        const double seconds = std::stod(value, &used);
        if (used == value.size() && seconds >= 0 && seconds <= 600) {
          options.delays[path] = seconds;
          return true;
        }
      } catch (const std::exception&) {
      }
    }
  }
  if (error) *error = "bad " + kind + " switch '" + spec + "'";
  return false;
}

ContentServer::ContentServer(Options options)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)) {}

ContentServer::~ContentServer() { Stop(); }

bool ContentServer::Start(std::string* error) {
  auto& server = impl_->server;
  std::error_code missing;
  // Inside compares resolved paths with this one, so links in the root must be resolved as well.
  impl_->root = std::filesystem::canonical(options_.root, missing);
  if (missing || !server.set_mount_point("/", impl_->root.string())) {
    if (error) *error = "not a folder: " + options_.root.string();
    return false;
  }
  server.set_payload_max_length(kMaxUploadBytes);
  server.set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        // Counted on arrival: the logger runs after the answer is sent, so a client could
        // hold its answer before the count moved.
        {
          std::lock_guard lock(mutex_);
          ++impl_->served[request.path];
        }
        // Refused goes first, so a path outside the folder gets its 404 even while a "*" fault is
        // on.
        return Refused(request, response) || Fault(request, response)
                   ? httplib::Server::HandlerResponse::Handled
                   : httplib::Server::HandlerResponse::Unhandled;
      });
  server.Post(kEventsPath, [this](const httplib::Request& request, httplib::Response& response) {
    TakeUpload(request.body, response);
  });
  // A fixed port gives itself or -1; without one the system picks a free port. Binding happens
  // before the thread starts, so the port is known when Start returns.
  port_ = options_.port > 0 && server.bind_to_port(options_.bind, options_.port)
              ? options_.port
              : (options_.port > 0 ? -1 : server.bind_to_any_port(options_.bind));
  if (port_ <= 0) {
    if (error) *error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
    return false;
  }
  impl_->thread = std::thread([this] {
    impl_->server.listen_after_bind();
    impl_->ended = true;
  });
  // A stop that comes before the server listens would be lost and leave it accepting for ever.
  while (!server.is_running() && !impl_->ended)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (server.is_running()) return true;
  // Listening ended early. Joining here leaves no joinable thread behind for Stop.
  impl_->thread.join();
  if (error) *error = "stopped before listening on " + BaseUrl();
  return false;
}

bool ContentServer::Refused(const httplib::Request& request, httplib::Response& response) const {
  // The upload path names a handler, not a file, so it isn't checked against the folder.
  if (request.path == kEventsPath || Inside(impl_->root, request.path)) return false;
  response.status = 404;
  response.set_content("not found\n", "text/plain");
  return true;
}

// Copies the settings for the path under the lock and works without it, so a long delay doesn't
// block other requests or SwitchFault. Uploads pass through here as well, under the key
// "analytics/events" or "*".
bool ContentServer::Fault(const httplib::Request& request, httplib::Response& response) {
  const std::string key = Key(request.path);
  std::optional<double> delay;
  std::optional<int> status;
  std::optional<std::size_t> oversize;
  bool garbled = false, truncated = false;
  {
    std::lock_guard lock(mutex_);
    delay = Copy(Lookup(options_.delays, key));
    status = Copy(Lookup(options_.errors, key));
    oversize = Copy(Lookup(options_.oversize, key));
    garbled = Listed(options_.garbled, key);
    truncated = Listed(options_.truncated, key);
  }
  // A delay combines with the other faults, or with a normal answer if it is the only one. Of the
  // rest, the first in this order answers: status, garbled, oversize, truncated.
  if (delay) std::this_thread::sleep_for(std::chrono::duration<double>(*delay));
  if (status) {
    response.status = *status;
    response.set_content("error on purpose\n", "text/plain");
    return true;
  }
  if (garbled) {
    response.set_content("<html>not what you asked for", "text/html");
    return true;
  }
  if (oversize) {
    response.set_content(std::string(*oversize, ' '), "application/json");
    return true;
  }
  if (!truncated) return false;
  // Promises the whole file, sends half of it, then drops the connection.
  const auto path = Inside(impl_->root, request.path);
  std::ifstream file;
  if (path && std::filesystem::is_regular_file(*path)) file.open(*path, std::ios::binary);
  if (!file) return false;
  std::ostringstream contents;
  contents << file.rdbuf();
  // Shared with the provider below, which httplib calls after this method has returned.
  auto body = std::make_shared<std::string>(contents.str());
  response.set_content_provider(body->size(), "application/octet-stream",
                                [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                  if (offset > 0) return false;
                                  // A 1001-byte file announces 1001 bytes and sends 500; returning
                                  // false then makes httplib give up the transfer.
                                  sink.write(body->data(), body->size() / 2);
                                  return false;
                                });
  return true;
}

void ContentServer::TakeUpload(const std::string& body, httplib::Response& response) {
  // Parses without exceptions: bad JSON gives a discarded value, which is not an array and so gets
  // the same 400 as a wrong shape. An empty array is accepted.
  const auto batch = nlohmann::json::parse(body, nullptr, false);
  const bool events = batch.is_array() && std::all_of(batch.begin(), batch.end(),
                                                      [](auto& e) { return e.is_object(); });
  if (!events) {
    response.status = 400;
    response.set_content("expected a JSON array of event objects\n", "text/plain");
    return;
  }
  std::size_t kept = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& event : batch) {
      const auto id = event.find("event_id");
      // Only string ids are checked for repeats. An event with no id, or one of another type, is
      // kept each time it arrives.
      if (id != event.end() && id->is_string() && !impl_->eventIds.insert(*id).second) continue;
      impl_->events.push_back(event.dump());
    }
    // Records the full batch: three events with one repeat count as 3 here, while the kept events
    // grow by two.
    impl_->uploads.push_back(batch.size());
    kept = impl_->events.size();
  }
  response.set_content(nlohmann::json{{"accepted", batch.size()}}.dump(), "application/json");
  // Called on the serving thread after the lock is released, so the callback can use
  // ReceivedEvents or SwitchFault without deadlocking on mutex_.
  if (options_.onUpload) options_.onUpload(batch.size(), kept);
}

bool ContentServer::SwitchFault(const std::string& kind, const std::string& spec,
                                std::string* error) {
  // AddFault takes no lock itself, as it also works on Options that no server holds yet; the live
  // tables need this one.
  std::lock_guard lock(mutex_);
  return AddFault(options_, kind, spec, error);
}

void ContentServer::ClearFaults() {
  std::lock_guard lock(mutex_);
  options_.errors.clear();
  options_.delays.clear();
  options_.truncated.clear();
  options_.garbled.clear();
  options_.oversize.clear();
}

std::vector<std::string> ContentServer::ReceivedEvents() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, since uploads may add to the original at any moment.
  return impl_->events;
}

std::map<std::string, std::size_t> ContentServer::Served() const {
  std::lock_guard lock(mutex_);
  return impl_->served;
}

std::vector<std::size_t> ContentServer::UploadSizes() const {
  std::lock_guard lock(mutex_);
  return impl_->uploads;
}

void ContentServer::Stop() {
  if (!impl_) return;
  impl_->server.stop();
  // Destroying a joinable std::thread ends the program, so the destructor relies on this join. A
  // repeated Stop finds nothing to join.
  if (impl_->thread.joinable()) impl_->thread.join();
}

void ContentServer::Wait() {
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string ContentServer::BaseUrl() const {
  return "http://" + options_.bind + ":" + std::to_string(port_);
}

}  // namespace engine
