/*
 * Starts web requests, passes them to a replaceable backend and lands the answers through the
 * engine's main-thread queue. Start wraps each request in a delivery callback: the body is read on
 * the thread that delivers it, then a queued task finishes the request and runs its landed
 * callback. Pictures are shared by address through weak references. The fake backend answers from
 * prepared replies within the Fetch call itself.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Static.h"
#include "engine/platform/Application.h"
#include "engine/web/CurlWebBackend.h"
#include "engine/web/PictureReader.h"

namespace engine {
namespace {

Static<std::shared_ptr<WebBackend>> backend{};
Static<int> inFlight{0};

WebBackend& CurrentBackend() {
  // Made on first use, so if a replacement was set beforehand no curl backend is created here.
  if (!backend.get()) backend = std::shared_ptr<WebBackend>(std::make_shared<CurlWebBackend>());
  return *backend.get();
}

// A positive whole number from the setting, else the default (with a warning when set).
template <class T>
T PositiveSetting(std::string_view key, T fallback) {
  if (!Settings::Has(key)) return fallback;
  const std::string text = Settings::Get(key);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses trailing text, overflow, zero and negatives: "30s" stops at the s, so the default is
  // used.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
    Log::Warning("Setting " + std::string(key) + " is not a positive whole number (" +
                 Log::ForLine(text) + "); using " + std::to_string(fallback));
    return fallback;
  }
  return static_cast<T>(value);
}

bool IsWebAddress(std::string_view url) {
  std::string head(url.substr(0, 8));
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return head.starts_with("http://") || head.starts_with("https://");
}

// Hosts that did not answer, said once each: starting offline is normal for a desktop game.
Static<std::set<std::string>> unanswered{};

// "host:port" of an address, without any user name or password in it.
std::string HostOf(std::string_view url) {
  const auto scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (const auto at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
  return std::string(url);
}

void NoteAnswer(const std::string& host, const WebReply& reply) {
  if (reply.result != WebResult::ConnectionError) {
    // Any result but a connection error clears the host, so its next connection error is logged
    // again.
    unanswered->erase(host);
    return;
  }
  if (!unanswered->insert(host).second) return;
  Log::Info("No connection to " + Log::ForLine(host) + " (" + Log::ForLine(reply.error) +
            "); the game goes on without it and tries again later");
}

// A picture that is downloading or still shown somewhere, by address.
struct KnownPicture {
  // Both are weak, so this table keeps no picture alive: one that nobody holds is freed and
  // downloaded anew when asked for.
  std::weak_ptr<WebRequest> request;
  std::weak_ptr<const Texture> texture;
};

Static<std::map<std::string, KnownPicture>> pictures{};

}  // namespace

WebLimits WebLimits::FromSettings() {
  WebLimits limits;
  // The setting is in seconds and the limit in milliseconds, so the default is divided for the
  // fallback and the result multiplied back.
  limits.connectTimeoutMs =
      PositiveSetting("webConnectTimeoutSeconds", limits.connectTimeoutMs / 1000) * 1000;
  limits.totalTimeoutMs =
      PositiveSetting("webTotalTimeoutSeconds", limits.totalTimeoutMs / 1000) * 1000;
  limits.maxBytes = PositiveSetting("webMaxBytes", limits.maxBytes);
  limits.maxRedirects = PositiveSetting("webMaxRedirects", limits.maxRedirects);
  limits.maxPictureSide = PositiveSetting("webMaxPictureSide", limits.maxPictureSide);
  return limits;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return Start({std::move(url), false, {}, {}});
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
  // References into a std::map survive later inserts, so this one can still be used after Start.
  KnownPicture& known = pictures.get()[url];
  if (auto texture = known.texture.lock()) {
    // The texture is still held somewhere, so the caller gets a request that is already finished
    // and was never counted as in flight.
    auto shown = std::make_shared<WebRequest>();
    shown->status_ = 200;
    shown->content_ = std::move(texture);
    shown->result_ = WebResult::Success;
    return shown;
  }
  // Callers asking during a download share its request. A finished one whose texture is gone, or
  // that failed, is fetched again.
  if (auto pending = known.request.lock(); pending && !pending->isDone()) return pending;
  // Read here and captured by value, so the reader doesn't consult the settings from a transfer
  // thread.
  const int maxSide = WebLimits::FromSettings().maxPictureSide;
  auto read = [maxSide](std::string_view body, std::string& error) -> std::shared_ptr<const void> {
    return ReadPicture(body, maxSide, error);
  };
  auto request = Start({url, false, {}, {}}, read, [url](const WebRequest& landed) {
    if (landed.texture()) pictures.get()[url].texture = landed.texture();
  });
  known.request = request;
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
  return Start({std::move(url), true, std::move(body), std::move(contentType)});
}

int WebRequest::InFlight() { return inFlight; }

void WebRequest::SetBackend(std::shared_ptr<WebBackend> replacement) { backend = replacement; }

// Counts the request as in flight until Finish runs. The callback owns the request, so it lands
// even if the caller drops its pointer.
std::shared_ptr<WebRequest> WebRequest::Start(WebCall call, AnyReader read,
                                              std::function<void(const WebRequest&)> landed) {
  auto request = std::make_shared<WebRequest>();
  ++inFlight.get();
  std::weak_ptr<MainThreadQueue> mainThread = Engine::Current().mainThreadHandle();
  const WebLimits limits = WebLimits::FromSettings();
  // sent: the request went out (it was not refused here), so its failure says something.
  auto deliver = [request, mainThread, read = std::move(read), landed = std::move(landed),
                  host = HostOf(call.url)](WebReply reply, bool sent) {
    std::shared_ptr<const void> content;
    if (read && reply.result == WebResult::Success) {
      content = read(reply.body, reply.error);
      // A body that arrived but can't be read turns success into a processing error, with the
      // reader's message in reply.error.
      if (!content) reply.result = WebResult::DataProcessingError;
      reply.body.clear();
    }
    // The engine may be gone by the time a transfer ends; then nobody waits for it.
    if (auto queue = mainThread.lock())
      queue->Post([request, reply = std::move(reply), content, landed, host, sent]() mutable {
        // Must come before Finish, which moves the reply away.
        if (sent) NoteAnswer(host, reply);
        request->Finish(std::move(reply), std::move(content));
        // Runs after Finish, so the callback sees the final result and texture.
        if (landed) landed(*request);
      });
  };
  // Requests refused here take the same delivery path as real answers. Passing false keeps their
  // hosts out of the unanswered list, since nothing was sent.
  if (Application::InternetReachability() == NetworkReachability::NotReachable)
    deliver({WebResult::ConnectionError, 0, {}, "no network reachability"}, false);
  else if (!IsWebAddress(call.url))
    deliver({WebResult::ConnectionError, 0, {}, "only http and https addresses are fetched"},
            false);
  else
    CurrentBackend().Fetch(call, limits, [deliver = std::move(deliver)](WebReply reply) {
      deliver(std::move(reply), true);
    });
  return request;
}

void WebRequest::Finish(WebReply reply, std::shared_ptr<const void> content) {
  --inFlight.get();
  status_ = reply.status;
  error_ = std::move(reply.error);
  // On failure only status, error and result are set; text and content are left alone.
  if (reply.result == WebResult::Success) {
    text_ = std::move(reply.body);
    content_ = std::move(content);
  }
  result_ = reply.result;
}

void FakeWebBackend::Fetch(const WebCall& call, const WebLimits& limits,
                           std::function<void(WebReply)> done) {
  const std::string& url = call.url;
  requested_.push_back(url);
  calls_.push_back(call);
  WebReply reply{WebResult::ConnectionError, 0, {}, "Cannot connect to destination host"};
  // An exact address wins. Otherwise the loop runs to its end, so the last matching prefix
  // decides; with no match the connection error stands.
  if (auto exact = replies_.find(url); exact != replies_.end()) {
    reply = exact->second;
  } else {
    for (const auto& [prefix, served] : prefixes_)
      if (url.starts_with(prefix)) reply = served;
  }
  // Applies the size limit to prepared replies too; a body of exactly maxBytes passes.
  if (reply.body.size() > limits.maxBytes)
    reply = {WebResult::DataProcessingError,
             reply.status,
             {},
             "response larger than " + std::to_string(limits.maxBytes) + " bytes"};
  done(std::move(reply));
}

}  // namespace engine
