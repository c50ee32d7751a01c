/*
 * Sends the game's events file, one JSON object per line, to a web address in batches and
 * remembers on disk how far it got. Start sets up a single uploader whose Run coroutine waits for
 * new lines, reads a batch from byte offset sent_, posts it, and moves sent_ to the batch's end
 * once Settled says the batch is finished with. The offset is saved after the answer, so a quit in
 * between sends that batch again rather than losing it. Appended, Rolled and OnApplicationPause
 * change the members that Run looks at between and during its waits.
 */
#include "packages/analytics/EventUploader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Static.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/web/WebRequest.h"

namespace analytics {
namespace {

// The wait doubles from the first value up to the longest; see RetryDelay.
constexpr double kFirstRetrySeconds = 2.0;
constexpr double kLongestRetrySeconds = 300.0;
// A line longer than any event the game writes is damage, not an event.
constexpr std::size_t kLongestLine = 64 * 1024;

// The one running uploader, through which the static functions reach it. It stays empty when
// uploading is off, and they must cope with that.
engine::Static<engine::Ref<EventUploader>> current{};

// The whole text must be a number above zero: "20" passes, while "20 s", "0" and "-5" fall back
// with a warning.
template <class T>
T NumberSetting(std::string_view key, T fallback) {
  if (!engine::Settings::Has(key)) return fallback;
  const std::string text = engine::Settings::Get(key);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as !(value > 0) rather than value <= 0 so that a parsed NaN is rejected too.
  if (error != std::errc() || end != text.data() + text.size() || !(value > T{})) {
    engine::Log::Warning("Setting " + std::string(key) + " is not a positive number (" +
                         engine::Log::ForLine(text) + "); using the default");
    return fallback;
  }
  return value;
}

// An error counts as size 0, so a missing file looks like an empty one.
std::uint64_t FileSize(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// The start of the line that holds offset - 1 (offset itself when a line ends just before it).
std::uint64_t LineStart(const std::filesystem::path& file, std::uint64_t offset) {
  // Binary mode, because offsets count raw bytes and newline translation would shift them.
  std::ifstream in(file, std::ios::binary);
  while (offset > 0 && in) {
    // Steps back a byte at a time until the byte before offset is a newline. In "ab\ncd\n", offset
    // 4 becomes 3, and offset 3 stays as it is.
    in.seekg(static_cast<std::streamoff>(offset - 1));
    if (in.get() == '\n') break;
    --offset;
  }
  return offset;
}

bool Reachable() {
  return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

double Now() { return engine::Time::realtimeSinceStartup(); }

// A 4xx says the batch itself is unwelcome: sending it again cannot help. A timeout (408) or
// "too many requests" (429) says try later.
bool RefusedForGood(const engine::WebRequest& request) {
  const long status = request.responseCode();
  return request.result() == engine::WebResult::ProtocolError && status >= 400 && status < 500 &&
         status != 408 && status != 429;
}

}  // namespace

UploadSettings UploadSettings::FromSettings() {
  UploadSettings settings;
  settings.url = engine::Settings::Get("analyticsUploadURL");
  settings.batchEvents = NumberSetting("analyticsUploadBatchEvents", settings.batchEvents);
  settings.batchSeconds = NumberSetting("analyticsUploadBatchSeconds", settings.batchSeconds);
  return settings;
}

// One failure gives 2 s, two give 4 s, eight give 256 s, and nine would give 512 s but are held to
// 300 s. Clamping the doublings keeps the power small however long the failures go on.
double RetryDelay(int failures) {
  const int doublings = std::clamp(failures - 1, 0, 16);
  return std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::ldexp(1.0, doublings));
}

EventBatch EventBatch::Read(const std::filesystem::path& file, std::uint64_t offset,
                            std::size_t maxEvents, std::size_t maxBytes) {
  EventBatch batch;
  // end is the file offset just past the last line dealt with, damaged ones included; it stays at
  // offset when no whole line follows.
  batch.end = offset;
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  nlohmann::json events = nlohmann::json::array();
  std::size_t bytes = 0;
  for (std::string line; batch.count < maxEvents && std::getline(in, line);) {
    if (in.eof()) break;  // no newline yet: still being written
    // Parsing without exceptions turns bad JSON into a discarded value, and an overlong line
    // becomes null. Neither is an object, so both go the same way below.
    auto event = line.size() <= kLongestLine ? nlohmann::json::parse(line, nullptr, false)
                                             : nlohmann::json();
    if (!event.is_object()) {
      engine::Log::Warning("Analytics: skipped a damaged line of the events file");
      // A damaged line moves end but not count; otherwise the next read would stop at the same
      // line again. The 1 is the newline that getline took away.
      batch.end += line.size() + 1;
      continue;
    }
    // The first event goes in whatever its size, since a single one above maxBytes would otherwise
    // block the queue for good.
    if (batch.count > 0 && bytes + line.size() > maxBytes) break;
    bytes += line.size() + 1;
    batch.end += line.size() + 1;
    events.push_back(std::move(event));
    ++batch.count;
  }
  if (batch.count > 0) batch.body = events.dump();
  return batch;
}

SentRecord::SentRecord(std::filesystem::path eventsFile)
    : events_(std::move(eventsFile)), path_(events_.string() + ".sent") {}

std::uint64_t SentRecord::Load() const {
  std::ifstream in(path_);
  // No record yet means nothing has been uploaded, so this is no cause for a warning.
  if (!in) return 0;
  std::string text;
  std::getline(in, text);
  std::uint64_t offset = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
  if (error != std::errc() || end != text.data() + text.size()) {
    engine::Log::Warning("Analytics: the upload record is damaged; uploading the events again");
    return 0;
  }
  if (offset > FileSize(events_)) {
    engine::Log::Warning(
        "Analytics: the events file is shorter than what was uploaded; "
        "uploading it again");
    return 0;
  }
  // An offset inside a line would make its tail look like a damaged event, so it goes back to that
  // line's start.
  const std::uint64_t start = LineStart(events_, offset);
  if (start != offset)
    engine::Log::Warning(
        "Analytics: the upload record points inside an event; "
        "uploading that event again");
  return start;
}

bool SentRecord::Save(std::uint64_t offset) const {
  // Written beside the record and then renamed over it, so a failed write leaves the old record
  // whole. The inner block closes the stream before the rename.
  const std::filesystem::path fresh = path_.string() + ".new";
  {
    std::ofstream out(fresh, std::ios::trunc);
    out << offset << '\n';
    // Flushed first, so that a full disk shows up in the check below.
    out.flush();
    if (!out) {
      engine::Log::Warning("Analytics: cannot write the upload record");
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(fresh, path_, error);
  if (error) engine::Log::Warning("Analytics: cannot write the upload record");
  return !error;
}

void EventUploader::Start(const std::filesystem::path& eventsFile) {
  if (current.get().get()) return;
  UploadSettings settings = UploadSettings::FromSettings();
  if (settings.url.empty()) {
    engine::Log::Info("Analytics upload is off");
    return;
  }
  auto& object = engine::GameObject::Create("AnalyticsUploader");
  engine::DontDestroyOnLoad(object);
  auto& uploader = object.AddComponent<EventUploader>();
  uploader.settings_ = std::move(settings);
  uploader.file_ = eventsFile;
  uploader.sent_ = SentRecord(eventsFile).Load();
  // Events left over from an earlier run count as pending without any call to Appended.
  uploader.pending_ = FileSize(eventsFile) > uploader.sent_;
  current = engine::Ref<EventUploader>(&uploader);
  // Started last, because Run works from the members set above.
  uploader.StartCoroutine(uploader.Run());
}

void EventUploader::Appended(std::size_t lines) {
  if (EventUploader* uploader = current.get().get()) {
    uploader->pending_ = true;
    uploader->fresh_ += lines;
  }
}

// Bytes before the returned offset need no upload any more. With no uploader that is the whole
// file, as nothing waits to be sent.
std::uint64_t EventUploader::UnsentFrom(std::uint64_t fileSize) {
  const EventUploader* uploader = current.get().get();
  return uploader ? std::min(uploader->sent_, fileSize) : fileSize;
}

void EventUploader::Rolled(std::uint64_t from) {
  EventUploader* uploader = current.get().get();
  if (!uploader) return;
  // The first from bytes are gone from the file: with from 1000, offset 1500 becomes 500, and 800
  // becomes 0.
  const auto moved = [from](std::uint64_t offset) { return offset > from ? offset - from : 0; };
  uploader->sent_ = moved(uploader->sent_);
  // An upload under way ends where its last line now stands.
  uploader->batch_.end = moved(uploader->batch_.end);
  SentRecord(uploader->file_).Save(uploader->sent_);
}

void EventUploader::OnApplicationPause(bool paused) {
  // Ends the wait for a fuller batch. With nothing pending the flag stays down, or it would cut
  // short the wait for a later event.
  if (paused && pending_) flush_ = true;
}

// Returns an empty text when the server took the batch. A successful status is not enough: the
// answer must be an object whose "accepted" equals count, so 49 for a batch of 50 is a problem.
std::string EventUploader::Problem(const engine::WebRequest& request, std::size_t count) {
  if (request.result() != engine::WebResult::Success) return request.error();
  const auto receipt = nlohmann::json::parse(request.text(), nullptr, false);
  const auto accepted = receipt.is_object() ? receipt.find("accepted") : receipt.end();
  if (accepted == receipt.end() || !accepted->is_number_unsigned() ||
      accepted->get<std::size_t>() != count)
    return "the answer is no receipt for " + std::to_string(count) + " events";
  return {};
}

// True means the batch is finished with, whether accepted or refused for good, and Run moves past
// it. False means the same batch is to be sent again after RetryDelay.
bool EventUploader::Settled() {
  const auto request = std::move(request_);
  const std::string problem = Problem(*request, batch_.count);
  if (problem.empty()) return true;
  if (RefusedForGood(*request)) {
    engine::Log::Warning("Analytics upload refused (" + engine::Log::ForLine(problem) + "); " +
                         std::to_string(batch_.count) +
                         " events set aside (kept in the events file, not sent again)");
    return true;
  }
  ++failures_;
  // No connection is said once by the web layer: offline is normal.
  if (request->result() != engine::WebResult::ConnectionError)
    engine::Log::Warning("Analytics upload failed (" + engine::Log::ForLine(problem) + "); " +
                         std::to_string(batch_.count) + " events kept, next try in " +
                         std::to_string(static_cast<int>(RetryDelay(failures_))) + " s");
  return false;
}

EventBatch EventUploader::NextBatch() const {
  return EventBatch::Read(file_, sent_, settings_.batchEvents, settings_.batchBytes);
}

// Only members carry state across the waits: gcc releases some loop locals of a coroutine
// twice when they outlive a suspension.
engine::Routine EventUploader::Run() {
  while (true) {
    co_await engine::Wait::Until([this] { return pending_; });
    const double due = Now() + settings_.batchSeconds;
    // Waits for more events to share a request, until enough new lines have come, the time is up
    // or a flush is asked for.
    co_await engine::Wait::Until(
        [this, due] { return flush_ || fresh_ >= settings_.batchEvents || Now() >= due; });
    flush_ = false;
    // A file shorter than sent_ cannot be the one that was uploaded, and reading from beyond its
    // end would find nothing.
    if (FileSize(file_) < sent_) {
      engine::Log::Warning("Analytics: the events file was replaced; uploading it from the start");
      sent_ = 0;
    }
    batch_ = NextBatch();
    failures_ = 0;
    while (batch_.end > sent_) {
      // A batch can hold damaged lines alone: nothing to post, but sent_ must still move past
      // them.
      if (batch_.count > 0) {
        // Waiting here for a network keeps being offline from counting as a failure and
        // lengthening the retry delay.
        if (!Reachable()) co_await engine::Wait::Until(Reachable);
        request_ = engine::WebRequest::Post(settings_.url, batch_.body, "application/json");
        co_await engine::Wait::Until([this] { return request_->isDone(); });
        if (!Settled()) {
          co_await engine::Wait::RealSeconds(RetryDelay(failures_));
          // Goes round with batch_ unchanged, so the retry posts the same body without reading the
          // file again.
          continue;
        }
      }
      failures_ = 0;
      sent_ = batch_.end;
      SentRecord(file_).Save(sent_);
      // Reads from the new sent_, so a backlog goes out batch after batch without the collecting
      // wait.
      batch_ = NextBatch();
    }
    // Reached when no whole line is left past sent_. No wait lies between that last read and these
    // resets.
    pending_ = false;
    fresh_ = 0;
  }
}

}  // namespace analytics
