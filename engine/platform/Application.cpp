/*
 * Keeps one process-wide record of facts about the game and its device, and vets links before they
 * go to a replaceable opener. Most accessors only read or write that record; pausing, resolution
 * and quality level add checks or notifications. OpenURL tests scheme, length, characters and host
 * in that order, and a link must pass all four to reach the opener. Log lines carry a link's
 * scheme and at most its host, so its path and query stay out.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Static.h"

#ifndef CARCOMBAT_VERSION
// Used when the build does not define a version itself.
#define CARCOMBAT_VERSION "0.0.0"
#endif

namespace engine {
namespace {

struct ApplicationFacts {
  std::string identifier = "com.studio.carcombat";
  std::string version = CARCOMBAT_VERSION;
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool fullScreen = true;
  // An index into QualitySettings::Names(), so 2 is "High".
  int qualityLevel = 2;
  int targetFrameRate = -1;
  int graphicsMemorySize = 2048;
  int sleepTimeout = Application::kSystemSleepSetting;
  bool quitRequested = false;
  bool paused = false;
};

Static<ApplicationFacts> facts;
Static<Event<AppState>> appStateChanged{};
Static<std::shared_ptr<LinkOpener>> opener{std::make_shared<HeadlessLinkOpener>()};

constexpr std::size_t kMaxUrlLength = 8192;
constexpr std::array<std::string_view, 4> kAllowedSchemes = {"http", "https", "market",
                                                             "itms-apps"};

// Lowercased scheme when the text before ':' is one (a letter, then letters, digits, + - .).
std::optional<std::string> SchemeOf(std::string_view url) {
  const auto colon = url.find(':');
  // Without a colon, or with nothing before it, there is no scheme to read.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    // The cast matters: the cctype functions are undefined for negative values, which a plain char
    // can hold for bytes from 0x80 up.
    const auto c = static_cast<unsigned char>(url[i]);
    const bool valid =
        std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!valid) return std::nullopt;
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

// Host (and port) without user info: the part of a link that is safe to log, since paths and
// queries may carry ids or tokens.
std::string_view HostOf(std::string_view url) {
  const auto start = url.find("://");
  if (start == std::string_view::npos) return {};
  auto authority = url.substr(start + 3);
  // Cut before looking for '@', so one in the path or query is not taken for the end of user info.
  // With no delimiter, find_first_of gives npos and substr keeps everything.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);
  return authority;
}

std::string LinkForLog(std::string_view url) {
  const auto scheme = SchemeOf(url);
  return (scheme ? *scheme : std::string("(none)")) + "://" + std::string(HostOf(url));
}

// Only printable ASCII: real links are percent-encoded, and anything else is how a link
// smuggles extra arguments or lines into whatever reads it.
bool IsPlainAscii(std::string_view url) {
  return std::all_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Excludes the space (0x20) and DEL (0x7f) as well as control bytes; unsigned comparison puts
    // bytes from 0x80 up over the limit instead of below zero.
    return u > 0x20 && u < 0x7f;
  });
}

// Takes the scheme, not the link, so refused text is not copied into the log. An empty reason ends
// the line after the scheme.
void Refuse(std::string_view scheme, std::string_view reason) {
  std::string line = "Refused to open link with scheme " + std::string(scheme);
  if (!reason.empty()) line += ": " + std::string(reason);
  Log::Warning(line);
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value that is none of the enumerators.
  return "NotReachable";
}

bool HeadlessLinkOpener::Open(const std::string& url) {
  Log::Info("Would open link " + LinkForLog(url));
  return true;
}

XdgLinkOpener::XdgLinkOpener(std::string program) : program_(std::move(program)) {}

void XdgLinkOpener::ReportFinished() { processes_.ReportFinished(); }

bool XdgLinkOpener::Open(const std::string& url) {
  ReportFinished();
  const std::string shown = LinkForLog(url);
  std::string error;
  // The failure text is composed now from the shortened link, because it may be logged long after
  // this call has returned.
  if (!processes_.Start({program_, url}, program_ + " could not open link " + shown, error)) {
    Log::Error("Could not start " + program_ + " to open link " + shown + ": " + error);
    return false;
  }
  Log::Info("Opening link " + shown);
  return true;
}

const std::string& Application::Identifier() { return facts->identifier; }
void Application::SetIdentifier(std::string_view identifier) {
  facts->identifier = std::string(identifier);
}
const std::string& Application::Version() { return facts->version; }
void Application::SetVersion(std::string_view version) { facts->version = std::string(version); }

void Application::SetPaused(bool paused) {
  if (facts->paused == paused) return;
  // Stored before anyone is told, so a component or listener that asks IsPaused() gets the new
  // state, and one that reports the same state again returns at once instead of recursing.
  facts->paused = paused;
  Engine::Current().DispatchApplicationPause(paused);
  appStateChanged->Invoke(paused ? AppState::Background : AppState::Foreground);
}

bool Application::IsPaused() { return facts->paused; }

Event<AppState>& Application::AppStateChanged() { return appStateChanged; }

NetworkReachability Application::InternetReachability() { return facts->internetReachability; }
void Application::SetInternetReachability(NetworkReachability reachability) {
  facts->internetReachability = reachability;
}

int Application::ScreenWidth() { return facts->screenWidth; }
int Application::ScreenHeight() { return facts->screenHeight; }
bool Application::IsFullScreen() { return facts->fullScreen; }

void Application::SetResolution(int width, int height, bool fullScreen) {
  // A rejected size leaves the full-screen flag unchanged too.
  if (width <= 0 || height <= 0) {
    Log::Warning("Ignored screen resolution " + std::to_string(width) + "x" +
                 std::to_string(height));
    return;
  }
  facts->screenWidth = width;
  facts->screenHeight = height;
  facts->fullScreen = fullScreen;
}

int Application::TargetFrameRate() { return facts->targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
  facts->targetFrameRate = framesPerSecond;
}
int Application::GraphicsMemorySize() { return facts->graphicsMemorySize; }
void Application::SetGraphicsMemorySize(int megabytes) { facts->graphicsMemorySize = megabytes; }
int Application::SleepTimeout() { return facts->sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { facts->sleepTimeout = timeout; }

// Only raises a flag for the main loop to poll; nothing here lowers it again.
void Application::Quit() { facts->quitRequested = true; }
bool Application::IsQuitRequested() { return facts->quitRequested; }

bool Application::OpenURL(std::string_view url) {
  if (url.empty()) {
    Refuse("(none)", "the link is empty");
    return false;
  }
  const auto scheme = SchemeOf(url);
  const std::string shownScheme = scheme ? *scheme : std::string("(none)");
  if (!scheme ||
      std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), *scheme) == kAllowedSchemes.end()) {
    Refuse(shownScheme, {});
    return false;
  }
  // The limit is inclusive: 8192 bytes still pass.
  if (url.size() > kMaxUrlLength) {
    Refuse(shownScheme, "the link is too long");
    return false;
  }
  if (!IsPlainAscii(url)) {
    Refuse(shownScheme, "the link contains whitespace, control or non-ASCII characters");
    return false;
  }
  if (url.substr(scheme->size()).substr(0, 3) != "://" || HostOf(url).empty()) {
    Refuse(shownScheme, "the link has no host");
    return false;
  }
  // The opener gets the link as it was written, not lowercased, and its answer becomes the result.
  return opener.get()->Open(std::string(url));
}

void Application::SetLinkOpener(std::shared_ptr<LinkOpener> replacement) {
  // Null is swapped for a headless opener, which lets OpenURL call through the pointer without
  // testing it.
  opener = replacement ? std::move(replacement) : std::make_shared<HeadlessLinkOpener>();
}

int QualitySettings::GetQualityLevel() { return facts->qualityLevel; }

void QualitySettings::SetQualityLevel(int level) {
  // Derived from the list, so adding a name widens the range. With four names, level 7 is stored
  // as 3 and -1 as 0.
  const int last = static_cast<int>(Names().size()) - 1;
  if (level < 0 || level > last) {
    Log::Warning("Quality level " + std::to_string(level) + " is out of range 0.." +
                 std::to_string(last) + "; clamped");
    level = std::clamp(level, 0, last);
  }
  facts->qualityLevel = level;
}

const std::vector<std::string>& QualitySettings::Names() {
  // Built on the first call and kept, so the returned reference stays valid; the order defines the
  // level numbers.
  static const std::vector<std::string> names = {"Low", "Medium", "High", "Ultra"};
  return names;
}

}  // namespace engine
