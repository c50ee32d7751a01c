/*
 * Holds pending notifications in a list sorted by delivery time and mirrors that list into one
 * preference entry as a JSON array. Initialize loads it and opens the service a frame later; until
 * then creating and scheduling are refused and Update does nothing. Scheduling inserts an entry at
 * its place in the order, and Update relies on that order to take due entries off the front before
 * it announces them.
 */
#include "packages/notifications/NotificationService.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/store/Prefs.h"

namespace notifications {
namespace {

using engine::WallClock;

constexpr const char* kPendingKey = "Notifications.Pending";
constexpr const char* kLastIdKey = "LastIdAssigned";
// Used as the last id while none is saved, so the first id handed out is 101.
constexpr int kFirstLastId = 100;

nlohmann::json ToJson(const PendingNotification& entry) {
  const Notification& n = entry.notification;
  nlohmann::json json = {{"id", n.id},
                         {"title", n.title},
                         {"body", n.body},
                         {"group", n.group},
                         {"due", WallClock::ToIso(n.deliveryTime)},
                         {"smallIcon", n.smallIcon},
                         {"largeIcon", n.largeIcon},
                         {"reschedule", entry.reschedule}};
  // Written only when set, so that an absent badge reads back as absent rather than as 0.
  if (n.badgeNumber) json["badge"] = *n.badgeNumber;
  return json;
}

// An entry needs a readable due time and an integer id to be accepted; other fields that are
// absent fall back to empty text, no badge or no reschedule mark.
std::optional<PendingNotification> FromJson(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  const auto due = WallClock::FromIso(json.value("due", ""));
  if (!due || !json.contains("id") || !json["id"].is_number_integer()) return std::nullopt;
  PendingNotification entry;
  Notification& n = entry.notification;
  n.id = json["id"].get<int>();
  n.title = json.value("title", "");
  n.body = json.value("body", "");
  n.group = json.value("group", "");
  n.deliveryTime = *due;
  n.smallIcon = json.value("smallIcon", "");
  n.largeIcon = json.value("largeIcon", "");
  if (json.contains("badge") && json["badge"].is_number_integer())
    n.badgeNumber = json["badge"].get<int>();
  entry.reschedule = json.value("reschedule", false);
  return entry;
}

}  // namespace

std::vector<PendingNotification> NotificationService::ReadSaved() {
  std::vector<PendingNotification> entries;
  if (!engine::Prefs::HasKey(kPendingKey)) return entries;
  // With exceptions turned off, malformed text gives a discarded value, which is not an array and
  // so takes the same branch as JSON of the wrong shape.
  const auto json = nlohmann::json::parse(engine::Prefs::GetString(kPendingKey), nullptr, false);
  if (!json.is_array()) {
    engine::Log::Warning("Notifications: the saved pending list is unreadable; it is dropped");
    return entries;
  }
  std::size_t skipped = 0;
  for (const auto& item : json) {
    if (auto entry = FromJson(item))
      entries.push_back(std::move(*entry));
    else
      ++skipped;
  }
  if (skipped > 0)
    engine::Log::Warning("Notifications: skipped " + std::to_string(skipped) +
                         " unreadable saved notification(s)");
  // Update looks only at the front and ScheduleNotification searches by halves, so both need this
  // order. Entries due at the same moment keep their saved order.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.notification.deliveryTime < b.notification.deliveryTime;
  });
  return entries;
}

engine::Routine NotificationService::Initialize(std::vector<NotificationChannel> channels) {
  channels_ = std::move(channels);
  pending_ = ReadSaved();
  // Like the platform services it stands for, it is ready from the next frame.
  co_await engine::Wait::Frame();
  initialized_ = true;
}

std::optional<Notification> NotificationService::CreateNotification() const {
  if (!initialized_) {
    engine::Log::Error("Must call Initialize() first.");
    return std::nullopt;
  }
  return Notification{};
}

std::optional<PendingNotification> NotificationService::ScheduleNotification(
    Notification notification) {
  if (!initialized_) {
    engine::Log::Error("Must call Initialize() first.");
    return std::nullopt;
  }
  if (notification.id == 0) {
    // The counter is saved as soon as an id is taken, so cancelling a notification does not free
    // its id: after 101 comes 102.
    notification.id = engine::Prefs::GetInt(kLastIdKey, kFirstLastId) + 1;
    engine::Prefs::SetInt(kLastIdKey, notification.id);
  }
  // Must come before the search below, since erasing would invalidate the position it finds.
  std::erase_if(pending_, [&](const PendingNotification& entry) {
    return entry.notification.id == notification.id;
  });
  // Finds the first entry due strictly later, so equal times stay in scheduling order: a new 12:00
  // goes after an existing 12:00 and before 12:05.
  const auto at = std::upper_bound(pending_.begin(), pending_.end(), notification.deliveryTime,
                                   [](const auto& due, const PendingNotification& entry) {
                                     return due < entry.notification.deliveryTime;
                                   });
  // The list gets a copy, so changing the returned entry does not affect the pending one. The mark
  // starts false even when a marked entry was replaced.
  PendingNotification entry{std::move(notification), false};
  pending_.insert(at, entry);
  Save();
  return entry;
}

void NotificationService::MarkReschedule(int id, bool reschedule) {
  for (PendingNotification& entry : pending_)
    if (entry.notification.id == id) entry.reschedule = reschedule;
  Save();
}

void NotificationService::CancelAllNotifications() {
  pending_.clear();
  Save();
}

void NotificationService::Update() {
  if (!initialized_ || pending_.empty()) return;
  const auto now = WallClock::Now();
  std::vector<PendingNotification> due;
  // At 12:00, entries due 11:50 and 12:00 are taken and one due 12:05 ends the loop. Entries that
  // fell due while the game was closed go out here too, on the first update after initialisation.
  while (!pending_.empty() && pending_.front().notification.deliveryTime <= now) {
    due.push_back(std::move(pending_.front()));
    pending_.erase(pending_.begin());
  }
  // Keeps frames with nothing due from writing the save.
  if (due.empty()) return;
  // Off the list before it shows, so a crash while showing never shows it twice.
  Save();
  // Walks the local list, so a handler may schedule or cancel without disturbing the loop.
  for (const PendingNotification& entry : due) {
    engine::Log::Info("Notification " + std::to_string(entry.notification.id) +
                      " delivered: " + engine::Log::ForLine(entry.notification.title));
    onDelivered.Invoke(entry.notification);
    engine::DesktopNotifications::Show(entry.notification.title, entry.notification.body);
  }
}

void NotificationService::Save() const {
  nlohmann::json list = nlohmann::json::array();
  for (const PendingNotification& entry : pending_) list.push_back(ToJson(entry));
  // The replace handler swaps invalid UTF-8 in a title or body for a replacement character; the
  // default handler would throw and the list would not be saved.
  engine::Prefs::SetString(kPendingKey,
                           list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace notifications
