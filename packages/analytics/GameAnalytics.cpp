/*
 * Records progression events as JSON lines in a local file and hands that file to EventUploader. A
 * new event becomes a line in a waiting list, which a flush appends to the file once Initialize
 * has run and a path is set; until then, or while the file cannot be written, the lines stay in
 * memory. Before the append an overgrown file is rolled over, and the uploader is told of new
 * lines and moved offsets. Settings and both event lists live in one shared state.
 */
#include "packages/analytics/GameAnalytics.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/scenario/ScenarioRunner.h"
#include "packages/analytics/EventUploader.h"

namespace analytics {
namespace {

// Like the log: 1 MiB a file, three old files kept.
constexpr std::uint64_t kMaxFileBytes = 1 << 20;
constexpr int kOldFiles = 3;
// Events not uploaded yet that a fresh file takes over, at most (the newest are kept).
constexpr std::uint64_t kMaxCarriedBytes = kMaxFileBytes / 2;

struct SdkState {
  std::filesystem::path file;
  bool initialized = false;
  bool submission = true;
  std::string gameKey;
  std::string secretKey;
  std::vector<ProgressionEvent> events;
  std::vector<std::string> unwritten;  // lines waiting for Initialize or a writable file
  std::string session;                 // with the sequence number, names each event once
  std::uint64_t sequence = 0;
};

engine::Static<SdkState> state{};

std::string SessionName() {
  std::random_device device;
  char name[17];
  std::snprintf(name, sizeof name, "%08x%08x", device(), device());
  return name;
}

// The sequence number rises before use, so the first id of a session ends in -1. dump() escapes
// line breaks inside the strings and adds none of its own, which keeps an event on one line.
std::string Line(SdkState& sdk, const ProgressionEvent& event) {
  if (sdk.session.empty()) sdk.session = SessionName();
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  nlohmann::json line = {
      {"event_id", sdk.session + "-" + std::to_string(++sdk.sequence)},
      {"time", std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 1000.0},
      {"category", "progression"},
      {"status", ToString(event.status)},
      {"progression01", event.progression01},
      {"progression02", event.progression02},
      {"progression03", event.progression03}};
  return line.dump();
}

// True when the file ends inside a line (a write cut short by a crash).
bool EndsMidLine(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  // An empty file and a failed tellg (-1) both count as not torn; the seek below needs at least
  // one byte.
  if (!in || in.tellg() <= 0) return false;
  in.seekg(-1, std::ios::end);
  return in.get() != '\n';
}

// file.N beside it, as the log names its old files (analytics.1.jsonl).
std::filesystem::path OldFile(const std::filesystem::path& file, int n) {
  return file.parent_path() /
         (file.stem().string() + "." + std::to_string(n) + file.extension().string());
}

// The events from `from` to the end, cut at a line start to the newest kMaxCarriedBytes.
std::string Carried(const std::filesystem::path& file, std::uint64_t from, std::uint64_t size) {
  std::uint64_t start = from;
  // The subtraction is unsigned, so from must not lie past size. With size 1,100,000 and from
  // 200,000, 900,000 bytes wait, more than the 524,288 allowed, so reading starts at 575,712. That
  // may be inside a line, hence the cut to the next newline below.
  if (size - from > kMaxCarriedBytes) start = size - kMaxCarriedBytes;
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(start));
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (start > from) {
    const auto lineStart = text.find('\n');
    text.erase(0, lineStart == std::string::npos ? text.size() : lineStart + 1);
    engine::Log::Warning("Analytics: the events file is full; events never uploaded were dropped");
  }
  return text;
}

// Past kMaxFileBytes the file rolls over like the log: it becomes file.1 (file.1 file.2 ...,
// the oldest dropped) and a fresh file carries on with the events not uploaded yet.
void RollOver(const std::filesystem::path& file) {
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(file, error);
  if (error || size < kMaxFileBytes) return;
  const std::uint64_t from = EventUploader::UnsentFrom(size);
  const std::string carried = Carried(file, from, size);
  // The carried lines are written out in full before any file is renamed, so a failed write leaves
  // the events file in place.
  const std::filesystem::path fresh = file.string() + ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << carried;
    out.flush();
    if (!out) {
      engine::Log::Warning("Analytics: cannot roll the events file over; it keeps growing");
      return;
    }
  }
  // Going from the highest number down frees each name before it is taken: file.3 goes, file.2
  // becomes file.3, then file.1 becomes file.2. Errors are ignored because old files may not exist
  // yet.
  std::filesystem::remove(OldFile(file, kOldFiles), error);
  for (int n = kOldFiles - 1; n >= 1; --n)
    std::filesystem::rename(OldFile(file, n), OldFile(file, n + 1), error);
  std::filesystem::rename(file, OldFile(file, 1), error);
  std::filesystem::rename(fresh, file, error);
  // carried is the tail of the old file, so this is the offset where it began: size 1,100,000 with
  // 100,000 bytes carried gives 1,000,000. It lies past from when older events were cut.
  EventUploader::Rolled(size - carried.size());
}

// Appends what waits; keeps it for the next event when the file can't take it.
void Flush(SdkState& sdk) {
  if (!sdk.initialized || sdk.file.empty() || sdk.unwritten.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(sdk.file.parent_path(), ignored);
  // The rollover comes first, because the check for a torn last line must look at the file that
  // will be appended to.
  RollOver(sdk.file);
  const bool torn = EndsMidLine(sdk.file);
  std::ofstream out(sdk.file, std::ios::app);
  // A cut-off line stays a damaged line of its own instead of swallowing the next event.
  if (torn) out << '\n';
  for (const auto& line : sdk.unwritten) out << line << '\n';
  out.flush();
  if (!out) {
    engine::Log::Warning("Analytics: cannot write the events file; " +
                         std::to_string(sdk.unwritten.size()) + " events kept for later");
    return;
  }
  EventUploader::Appended(sdk.unwritten.size());
  sdk.unwritten.clear();
}

void StartUploads(const SdkState& sdk) {
  if (sdk.file.empty()) return;
  if (sdk.submission)
    EventUploader::Start(sdk.file);
  else
    engine::Log::Info("Analytics events stay on this device: uploads are not allowed");
}

}  // namespace

const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "Start";
}

// Call it before Initialize: this only stores the path, and StartUploads does nothing while the
// path is empty. Lines already waiting are written at the next flush, not here.
void GameAnalytics::SetEventsFile(std::filesystem::path file) { state->file = std::move(file); }

const std::filesystem::path& GameAnalytics::EventsFile() { return state->file; }

void GameAnalytics::AddScenarioCheck() {
  engine::ScenarioRunner::Extension check;
  check.minArgs = check.maxArgs = 4;
  check.expectation = true;
  check.run = [](const std::vector<std::string>& a, std::ostream&) -> std::optional<std::string> {
    std::vector<std::string> lines;
    std::string error;
    // Only the newest 10,000 lines of the file are searched, not events still waiting in memory. A
    // line that does not parse yields a discarded value, which is no object and is passed over.
    if (!Tail(EventsFile(), 10000, lines, &error)) return error;
    for (const auto& text : lines) {
      const auto line = nlohmann::json::parse(text, nullptr, false);
      if (line.is_object() && line.value("status", "") == a[0] &&
          line.value("progression01", "") == a[1] && line.value("progression02", "") == a[2] &&
          line.value("progression03", "") == a[3])
        return std::nullopt;
    }
    return std::to_string(lines.size()) + " events, none of them that one";
  };
  engine::ScenarioRunner::AddCommand("analytics-event", std::move(check));
}

// A second call changes nothing, not even the keys. Uploads start before the flush because without
// an uploader UnsentFrom gives the file's size, and a rollover in Flush would then carry nothing
// into the fresh file.
void GameAnalytics::Initialize(std::string gameKey, std::string secretKey) {
  SdkState& sdk = state;
  if (sdk.initialized) return;
  sdk.gameKey = std::move(gameKey);
  sdk.secretKey = std::move(secretKey);
  sdk.initialized = true;
  engine::Log::Info("Analytics initialised");
  StartUploads(sdk);
  Flush(sdk);
}

bool GameAnalytics::IsInitialized() { return state->initialized; }

// Before Initialize the choice is only stored; Initialize reads it when it starts uploads.
void GameAnalytics::SetEnabledEventSubmission(bool enabled) {
  SdkState& sdk = state;
  sdk.submission = enabled;
  if (sdk.initialized) StartUploads(sdk);
}

bool GameAnalytics::IsEventSubmissionEnabled() { return state->submission; }

void GameAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02,
                                        const std::string& progression03) {
  SdkState& sdk = state;
  ProgressionEvent event{status, progression01, progression02, progression03};
  sdk.unwritten.push_back(Line(sdk, event));
  sdk.events.push_back(std::move(event));
  Flush(sdk);
}

const std::vector<ProgressionEvent>& GameAnalytics::Events() { return state->events; }

void GameAnalytics::RequestTrackingAuthorization(
    const std::function<void(TrackingStatus)>& listener) {
  listener(TrackingStatus::Authorized);
}

bool GameAnalytics::Tail(const std::filesystem::path& file, std::size_t count,
                         std::vector<std::string>& lines, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "no events file at " + file.string();
    return false;
  }
  std::deque<std::string> last;
  // A sliding window: for count 2 and lines a, b, c, a is dropped when c arrives. A count of 0
  // gives an empty list and still succeeds.
  for (std::string line; std::getline(in, line);) {
    last.push_back(std::move(line));
    if (last.size() > count) last.pop_front();
  }
  lines.assign(last.begin(), last.end());
  return true;
}

}  // namespace analytics
