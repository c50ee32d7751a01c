/*
 * Passes each notification to the installed notifier, which is headless until another is set. The
 * notify-send notifier starts one helper process per message and gives up after the first failed
 * start.
 */
#include "engine/platform/DesktopNotifications.h"

#include "engine/Log.h"
#include "engine/Static.h"

namespace engine {
namespace {

Static<std::shared_ptr<DesktopNotifier>> notifier{std::make_shared<HeadlessDesktopNotifier>()};

}  // namespace

bool HeadlessDesktopNotifier::Show(const std::string& title, const std::string& /*body*/) {
  Log::Info("Would show desktop notification \"" + Log::ForLine(title) + "\"");
  return true;
}

NotifySendNotifier::NotifySendNotifier(std::string program) : program_(std::move(program)) {}

bool NotifySendNotifier::Show(const std::string& title, const std::string& body) {
  // Comes before the missing_ test so that failures of helpers started earlier are still logged.
  processes_.ReportFinished();
  if (missing_) return false;
  std::string error;
  // "--" keeps a title that starts with a dash from reading as an option.
  if (processes_.Start({program_, "--app-name=Car Combat", "--", title, body},
                       program_ + " could not show a notification", error))
    return true;
  // Nothing resets this: later calls return false without another attempt or warning.
  missing_ = true;
  Log::Warning("No desktop notifications (" + program_ + ": " + error +
               "); notifications show in the game only");
  return false;
}

bool DesktopNotifications::Show(const std::string& title, const std::string& body) {
  return notifier.get()->Show(title, body);
}

void DesktopNotifications::SetNotifier(std::shared_ptr<DesktopNotifier> replacement) {
  // Null becomes a headless notifier, so Show needs no null test.
  notifier = replacement ? std::move(replacement) : std::make_shared<HeadlessDesktopNotifier>();
}

}  // namespace engine
