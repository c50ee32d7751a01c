/*
 * Starts HTTP requests and brings their outcomes back to the main thread. Get, GetTexture and Post
 * build a WebCall for Start, which reads the limits, refuses unreachable or non-web targets and
 * passes the rest to the current back end. Replies go through one deliver callback, which decodes
 * pictures on whichever thread reports them and posts Finish to the engine's main-thread queue.
 * The in-flight count rises in Start and falls in Finish. The fake back end answers from its
 * tables instead of the network.
 */
#include "engine/web/WebRequest.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Static.h"
#include "engine/web/CurlWebBackend.h"

namespace engine {
namespace {

Static<std::shared_ptr<WebBackend>> backend{};
Static<int> inFlight{0};

// Built on first use, so installing another back end beforehand means no curl workers are started.
WebBackend& CurrentBackend() {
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
  // The whole text must parse: "15s" stops short of the end, and "0" or a number too large for
  // long long falls back too.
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

std::shared_ptr<const Texture> Decode(const std::string& body, int maxSide, std::string& error) {
  const auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
  const int size = static_cast<int>(body.size());
  int width = 0, height = 0, channels = 0;
  // Reads only the picture's header information, so an oversized picture is refused before its
  // pixels are decoded.
  if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
    error = std::string("not a picture: ") + stbi_failure_reason();
    return nullptr;
  }
  if (width > maxSide || height > maxSide) {
    error = "picture larger than " + std::to_string(maxSide) + " pixels a side";
    return nullptr;
  }
  // Asking for 4 channels gives RGBA whatever the source holds, so a 2 by 3 picture yields 24
  // bytes.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(bytes, size, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) {
    error = std::string("picture could not be decoded: ") + stbi_failure_reason();
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  texture->rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
  return texture;
}

}  // namespace

WebLimits WebLimits::FromSettings() {
  WebLimits limits;
  // The setting is in seconds, the field in milliseconds: without a setting 5000 / 1000 gives 5
  // and ends as 5000 again, while "8" gives 8000.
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
  return Start({std::move(url), false, {}, {}}, false);
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
  return Start({std::move(url), false, {}, {}}, true);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
  return Start({std::move(url), true, std::move(body), std::move(contentType)}, false);
}

int WebRequest::InFlight() { return inFlight; }

void WebRequest::SetBackend(std::shared_ptr<WebBackend> replacement) { backend = replacement; }

std::shared_ptr<WebRequest> WebRequest::Start(WebCall call, bool picture) {
  auto request = std::make_shared<WebRequest>();
  ++inFlight.get();
  std::weak_ptr<MainThreadQueue> mainThread = Engine::Current().mainThreadHandle();
  const WebLimits limits = WebLimits::FromSettings();
  // Holding the request keeps it alive until Finish has run, even if the caller drops its pointer.
  auto deliver = [request, mainThread, picture, maxSide = limits.maxPictureSide](WebReply reply) {
    std::shared_ptr<const Texture> texture;
    if (picture && reply.result == WebResult::Success) {
      texture = Decode(reply.body, maxSide, reply.error);
      if (!texture) reply.result = WebResult::DataProcessingError;
      // Finish would otherwise move the raw picture bytes into text_.
      reply.body.clear();
    }
    // The engine may be gone by the time a transfer ends; then nobody waits for it.
    if (auto queue = mainThread.lock())
      queue->Post([request, reply = std::move(reply), texture]() mutable {
        request->Finish(std::move(reply), std::move(texture));
      });
  };
  // Refusals go through deliver as well, so they land by way of the queue and Finish lowers the
  // in-flight count for them too.
  if (Application::InternetReachability() == NetworkReachability::NotReachable)
    deliver({WebResult::ConnectionError, 0, {}, "no network reachability"});
  else if (!IsWebAddress(call.url))
    deliver({WebResult::ConnectionError, 0, {}, "only http and https addresses are fetched"});
  else
    CurrentBackend().Fetch(call, limits, std::move(deliver));
  return request;
}

void WebRequest::Finish(WebReply reply, std::shared_ptr<const Texture> texture) {
  --inFlight.get();
  status_ = reply.status;
  error_ = std::move(reply.error);
  // A failed request keeps its status and error, while text and texture stay empty.
  if (reply.result == WebResult::Success) {
    text_ = std::move(reply.body);
    texture_ = std::move(texture);
  }
  result_ = reply.result;
}

void FakeWebBackend::Fetch(const WebCall& call, const WebLimits& limits,
                           std::function<void(WebReply)> done) {
  const std::string& url = call.url;
  requested_.push_back(url);
  calls_.push_back(call);
  WebReply reply{WebResult::ConnectionError, 0, {}, "Cannot connect to destination host"};
  if (auto exact = replies_.find(url); exact != replies_.end()) {
    reply = exact->second;
  } else {
    // The map is sorted and the last match wins, so of the prefixes "ab" and "abc" the longer one
    // answers "abcd".
    for (const auto& [prefix, served] : prefixes_)
      if (url.starts_with(prefix)) reply = served;
  }
  if (reply.body.size() > limits.maxBytes)
    reply = {WebResult::DataProcessingError,
             reply.status,
             {},
             "response larger than " + std::to_string(limits.maxBytes) + " bytes"};
  done(std::move(reply));
}

}  // namespace engine
