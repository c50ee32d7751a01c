#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace analytics {

enum class ProgressionStatus { Start, Complete, Fail };
enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };

const char* ToString(ProgressionStatus status);

struct ProgressionEvent {
  ProgressionStatus status;
  std::string progression01, progression02, progression03;
};

// Our analytics SDK: progression events go, one JSON object a line, to the events file (the
// app sets it in its data folder; without one they stay in memory). Events sent before
// Initialize wait for it.
class GameAnalytics {
 public:
  static void SetEventsFile(std::filesystem::path file);
  static const std::filesystem::path& EventsFile();
  // "expect analytics-event STATUS P1 P2 P3" for scenario scripts: the events file holds that
  // event.
  static void AddScenarioCheck();
  // The keys identify the game to an upload service; they are kept, never logged or written.
  static void Initialize(std::string gameKey, std::string secretKey);
  static bool IsInitialized();
  // Whether events are uploaded (on unless switched off): off, they are still written to the
  // events file, and switching it on uploads what has gathered. The game decides it before the
  // first upload.
  static void SetEnabledEventSubmission(bool enabled);
  static bool IsEventSubmissionEnabled();
  static void NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                  const std::string& progression02,
                                  const std::string& progression03);
  // This run's events, in the order sent.
  static const std::vector<ProgressionEvent>& Events();

  // Desktop platforms never ask for tracking permission.
  static bool TrackingAuthorizationRequired() { return false; }
  static void RequestTrackingAuthorization(const std::function<void(TrackingStatus)>& listener);

  // The last `count` lines of an events file; false, with *error set, when it can't be read.
  static bool Tail(const std::filesystem::path& file, std::size_t count,
                   std::vector<std::string>& lines, std::string* error);
};

}  // namespace analytics
