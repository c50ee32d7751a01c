#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/platform/DetachedProcess.h"

namespace engine {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

const char* ToString(NetworkReachability reachability);

enum class AppState { Foreground, Background };

// Where Application::OpenURL hands the links it accepted.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // True when the link was handed on.
  virtual bool Open(const std::string& url) = 0;
};

// A fresh engine's opener, so tests and headless runs never start a browser.
class HeadlessLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url) override;
};

// Hands links to the desktop (xdg-open) without a shell and without waiting for it.
class XdgLinkOpener : public LinkOpener {
 public:
  explicit XdgLinkOpener(std::string program = "xdg-open");
  bool Open(const std::string& url) override;
  // Logs the openers that have since failed; Open does this too.
  void ReportFinished();

 private:
  std::string program_;
  DetachedProcesses processes_;
};

class RecordingLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return result;
  }

  std::vector<std::string> opened;
  bool result = true;
};

// Facts about the application and the device it runs on. The defaults describe a headless
// desktop; tests and the windowed app set what differs.
class Application {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;

  static const std::string& Identifier();
  static void SetIdentifier(std::string_view identifier);
  static const std::string& Version();
  static void SetVersion(std::string_view version);

  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  static int ScreenWidth();
  static int ScreenHeight();
  static bool IsFullScreen();
  // Ignored, with a warning, unless both sides are positive.
  static void SetResolution(int width, int height, bool fullScreen);

  // -1 runs at the platform's default rate.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);
  static int GraphicsMemorySize();  // MB
  static void SetGraphicsMemorySize(int megabytes);
  // Seconds, or kNeverSleep / kSystemSleepSetting.
  static int SleepTimeout();
  static void SetSleepTimeout(int timeout);

  // The window reports the game leaving for the background (minimised or out of focus) and
  // coming back: every active component hears OnApplicationPause, then AppStateChanged's
  // listeners. Reporting the state the game is already in does nothing.
  static void SetPaused(bool paused);
  static bool IsPaused();
  static Event<AppState>& AppStateChanged();

  // The main loop ends after the frame in which this was asked for.
  static void Quit();
  static bool IsQuitRequested();

  // Accepts http(s) links and store pages (market://, itms-apps://) and hands them to the
  // link opener; refuses anything else with a log line. True when the opener took the link.
  static bool OpenURL(std::string_view url);
  // nullptr restores the headless opener.
  static void SetLinkOpener(std::shared_ptr<LinkOpener> opener);
};

class QualitySettings {
 public:
  static int GetQualityLevel();
  // Out-of-range levels are clamped, with a warning.
  static void SetQualityLevel(int level);
  // "Low", "Medium", "High", "Ultra", indexed by level (engine/render/RenderQuality.h says
  // what each draws).
  static const std::vector<std::string>& Names();
};

}  // namespace engine
