#include "engine/web/ContentServer.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Log.h"

namespace engine {
namespace {

std::string Key(std::string path) {
  while (path.starts_with("/")) path.erase(0, 1);
  return path;
}

template <class Map>
auto Lookup(const Map& map, const std::string& key) -> const typename Map::mapped_type* {
  if (auto it = map.find(key); it != map.end()) return &it->second;
  if (auto it = map.find("*"); it != map.end()) return &it->second;
  return nullptr;
}

bool SplitSpec(const std::string& spec, std::string& path, std::string& value) {
  const auto equals = spec.rfind('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == spec.size()) return false;
  path = Key(spec.substr(0, equals));
  value = spec.substr(equals + 1);
  return true;
}

}  // namespace

struct ContentServer::Impl {
  httplib::Server server;
  std::thread thread;
};

bool ContentServer::AddFault(Options& options, const std::string& kind, const std::string& spec,
                             std::string* error) {
  std::string path, value;
  if (kind == "truncate") {
    options.truncated.insert(Key(spec));
    return true;
  }
  if ((kind == "error" || kind == "delay") && SplitSpec(spec, path, value)) {
    if (kind == "error") {
      int status = 0;
      const auto [end, failure] =
          std::from_chars(value.data(), value.data() + value.size(), status);
      if (failure == std::errc() && end == value.data() + value.size() && status >= 100 &&
          status <= 599) {
        options.errors[path] = status;
        return true;
      }
    } else {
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
  if (!server.set_mount_point("/", options_.root.string())) {
    if (error) *error = "not a folder: " + options_.root.string();
    return false;
  }
  server.set_pre_routing_handler([this](const httplib::Request& request,
                                        httplib::Response& response) {
    const std::string key = Key(request.path);
    if (const double* seconds = Lookup(options_.delays, key))
      std::this_thread::sleep_for(std::chrono::duration<double>(*seconds));
    if (const int* status = Lookup(options_.errors, key)) {
      response.status = *status;
      response.set_content("error on purpose\n", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!options_.truncated.count(key) && !options_.truncated.count("*"))
      return httplib::Server::HandlerResponse::Unhandled;
    // Promises the whole file, sends half of it, then drops the connection.
    std::ifstream file(options_.root / key, std::ios::binary);
    if (!file) return httplib::Server::HandlerResponse::Unhandled;
    std::ostringstream contents;
    contents << file.rdbuf();
    auto body = std::make_shared<std::string>(contents.str());
    response.set_content_provider(body->size(), "application/octet-stream",
                                  [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset > 0) return false;
                                    sink.write(body->data(), body->size() / 2);
                                    return false;
                                  });
    return httplib::Server::HandlerResponse::Handled;
  });
  port_ = options_.port > 0 && server.bind_to_port(options_.bind, options_.port)
              ? options_.port
              : (options_.port > 0 ? -1 : server.bind_to_any_port(options_.bind));
  if (port_ <= 0) {
    if (error) *error = "cannot listen on " + options_.bind + ":" + std::to_string(options_.port);
    return false;
  }
  impl_->thread = std::thread([&server] { server.listen_after_bind(); });
  return true;
}

void ContentServer::Stop() {
  if (!impl_) return;
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void ContentServer::Wait() {
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string ContentServer::BaseUrl() const {
  return "http://" + options_.bind + ":" + std::to_string(port_);
}

}  // namespace engine
