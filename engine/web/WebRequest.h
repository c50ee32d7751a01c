#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Texture.h"

namespace engine {

// What every request may spend. Each limit is a setting ("web..." in assets/settings.json);
// a missing or unreadable value keeps the safe default below.
struct WebLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxBytes = 2 * 1024 * 1024;
  long maxRedirects = 3;
  int maxPictureSide = 1024;  // the icons are 64 and the promotions 256 pixels wide

  static WebLimits FromSettings();
};

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// A finished transfer as a back end reports it.
struct WebReply {
  WebResult result = WebResult::ConnectionError;
  long status = 0;
  std::string body;
  std::string error;
};

// What goes out: a GET, or a POST of body when post is set.
struct WebCall {
  std::string url;
  bool post = false;
  std::string body;
  std::string contentType;
};

// Where requests go: curl by default, a fake in tests that need no server.
class WebBackend {
 public:
  virtual ~WebBackend() = default;
  // Calls done exactly once, from any thread.
  virtual void Fetch(const WebCall& call, const WebLimits& limits,
                     std::function<void(WebReply)> done) = 0;
};

// One GET request. The transfer runs off the frame thread; its outcome lands on the main
// thread at the start of a later frame, so a routine waits with Wait::Until(isDone). A host
// that does not answer is logged once, at info level (offline is normal for a desktop game).
class WebRequest {
 public:
  // Turns a body into what the caller wants, on the transfer's thread so that a frame never
  // waits for it. Nothing, with error set, refuses the body as a data-processing error.
  template <class T>
  using Reader = std::function<std::shared_ptr<const T>(std::string_view body, std::string& error)>;

  static std::shared_ptr<WebRequest> Get(std::string url);
  // The body read by read; content<T>() holds the result, text() stays empty.
  template <class T>
  static std::shared_ptr<WebRequest> GetRead(std::string url, Reader<T> read) {
    return Start({std::move(url), false, {}, {}}, [read = std::move(read)](auto body, auto& error) {
      return std::shared_ptr<const void>(read(body, error));
    });
  }
  // The body is decoded as a PNG or JPEG picture (ReadPicture). A picture asked for again
  // while it downloads, or while something still shows it, is not fetched a second time.
  static std::shared_ptr<WebRequest> GetTexture(std::string url);
  // Sends body; the answer's body is text().
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                          std::string contentType);

  // Requests of this engine whose outcome has not landed yet.
  static int InFlight();

  // nullptr restores the curl back end.
  static void SetBackend(std::shared_ptr<WebBackend> backend);

  bool isDone() const { return result_ != WebResult::InProgress; }
  WebResult result() const { return result_; }
  long responseCode() const { return status_; }
  const std::string& text() const { return text_; }
  // Empty on success; otherwise what went wrong, without the address's path or query.
  const std::string& error() const { return error_; }
  template <class T>
  std::shared_ptr<const T> content() const {
    return std::static_pointer_cast<const T>(content_);
  }
  std::shared_ptr<const Texture> texture() const { return content<Texture>(); }

 private:
  using AnyReader =
      std::function<std::shared_ptr<const void>(std::string_view body, std::string& error)>;
  // landed runs on the main thread once the outcome is in.
  static std::shared_ptr<WebRequest> Start(WebCall call, AnyReader read = {},
                                           std::function<void(const WebRequest&)> landed = {});
  void Finish(WebReply reply, std::shared_ptr<const void> content);

  WebResult result_ = WebResult::InProgress;
  long status_ = 0;
  std::string text_;
  std::string error_;
  std::shared_ptr<const void> content_;
};

// Answers from a table, at once and on the calling thread. Unknown addresses fail to connect.
class FakeWebBackend : public WebBackend {
 public:
  void Serve(const std::string& url, WebReply reply) { replies_[url] = std::move(reply); }
  // Answers every address that starts with prefix (addresses with a time stamp appended).
  void ServePrefix(const std::string& prefix, WebReply reply) {
    prefixes_[prefix] = std::move(reply);
  }
  void Fetch(const WebCall& call, const WebLimits& limits,
             std::function<void(WebReply)> done) override;
  const std::vector<std::string>& requested() const { return requested_; }
  const std::vector<WebCall>& calls() const { return calls_; }

 private:
  std::map<std::string, WebReply> replies_;
  std::map<std::string, WebReply> prefixes_;
  std::vector<std::string> requested_;
  std::vector<WebCall> calls_;
};

}  // namespace engine
