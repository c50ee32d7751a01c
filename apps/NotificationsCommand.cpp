/*
 * Reads the pending notifications from the save, to list them or to check one of them. The command
 * line and the `notifications` scenario command share one printing function. The command line
 * builds its own engine around the store before reading, while the scenario commands build none
 * and read through the engine of the run they are part of.
 */
#include "apps/NotificationsCommand.h"

#include <chrono>
#include <ostream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/scenario/ScenarioRunner.h"
#include "packages/notifications/NotificationService.h"
#include "packages/rewards/RewardsClockText.h"

using engine::WallClock;

void PrintPendingNotifications(std::ostream& out) {
  const auto pending = notifications::NotificationService::ReadSaved();
  if (pending.empty()) {
    out << "No pending notifications.\n";
    return;
  }
  // Taken once, so that all countdowns in the list are measured from the same moment.
  const auto now = WallClock::Now();
  for (const auto& entry : pending) {
    const auto& n = entry.notification;
    out << n.id << "  " << WallClock::ToIso(n.deliveryTime) << "  (in "
        << rewards::CountdownText(n.deliveryTime - now) << ")  " << engine::Log::ForLine(n.group)
        << "  " << engine::Log::ForLine(n.title) << ": " << engine::Log::ForLine(n.body) << "\n";
  }
}

int RunNotificationsCommand(std::unique_ptr<engine::PersistentStore> store,
                            const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
  // The whole argument list must equal this one, so a missing, different or extra word is refused,
  // before an engine is built.
  if (args != std::vector<std::string>{"list"}) {
    err << "usage: notifications list\n";
    return 2;
  }
  engine::Engine engine(std::move(store));
  PrintPendingNotifications(out);
  return 0;
}

void AddNotificationScenarioCommands() {
  engine::ScenarioRunner::AddCommand(
      "notifications", {0, 0, false, [](const std::vector<std::string>&, std::ostream& out) {
                          PrintPendingNotifications(out);
                          return std::optional<std::string>();
                        }});
  engine::ScenarioRunner::AddCommand(
      "notification",
      {2, 2, true,
       [](const std::vector<std::string>& args, std::ostream&) -> std::optional<std::string> {
         // Returning no value means the expectation held; otherwise the text says what was found
         // instead. When several entries share the id, one with the right time is enough, and
         // failing that the last one's time is reported.
         std::string found = "none pending";
         for (const auto& entry : notifications::NotificationService::ReadSaved()) {
           // Ids are compared as text, so "07" does not match id 7.
           if (std::to_string(entry.notification.id) != args[0]) continue;
           found = "due " + WallClock::ToIso(entry.notification.deliveryTime);
           // The due time must be spelled exactly as ToIso writes it; the same moment in another
           // notation does not match.
           if (WallClock::ToIso(entry.notification.deliveryTime) == args[1]) return std::nullopt;
         }
         return found;
       }});
}
