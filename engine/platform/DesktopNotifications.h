#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DetachedProcess.h"

namespace engine {

// Where DesktopNotifications hands the notifications the game shows outside its window.
class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // True when the desktop took the notification.
  virtual bool Show(const std::string& title, const std::string& body) = 0;
};

// A fresh engine's notifier: tests and headless runs never reach the desktop.
class HeadlessDesktopNotifier : public DesktopNotifier {
 public:
  bool Show(const std::string& title, const std::string& body) override;
};

// The desktop's notification service through notify-send, started without a shell. A desktop
// without notify-send is said once; the game then shows notifications in its window only.
class NotifySendNotifier : public DesktopNotifier {
 public:
  explicit NotifySendNotifier(std::string program = "notify-send");
  bool Show(const std::string& title, const std::string& body) override;

 private:
  std::string program_;
  bool missing_ = false;
  DetachedProcesses processes_;
};

class RecordingDesktopNotifier : public DesktopNotifier {
 public:
  bool Show(const std::string& title, const std::string& body) override {
    shown.push_back(title + ": " + body);
    return true;
  }
  std::vector<std::string> shown;
};

class DesktopNotifications {
 public:
  static bool Show(const std::string& title, const std::string& body);
  // nullptr restores the headless notifier.
  static void SetNotifier(std::shared_ptr<DesktopNotifier> notifier);
};

}  // namespace engine
