#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class WebRequest;
}

namespace analytics {

// Where and how the events file is uploaded ("analyticsUpload..." settings). An empty address
// switches uploads off.
struct UploadSettings {
  std::string url;
  std::size_t batchEvents = 50;
  double batchSeconds = 10.0;  // a batch that is not full waits this long for more events
  std::size_t batchBytes = 256 * 1024;

  static UploadSettings FromSettings();
};

// Seconds to wait after the given number of failed uploads in a row: 2, 4, 8 ... up to 5 min.
double RetryDelay(int failures);

// Complete lines of the events file from an offset, as one upload: a JSON array of the events.
// Lines that are not JSON objects are skipped (and logged); a last line without its newline is
// still being written and waits.
struct EventBatch {
  std::string body;
  std::size_t count = 0;
  std::uint64_t end = 0;  // offset just past the last line taken

  static EventBatch Read(const std::filesystem::path& file, std::uint64_t offset,
                         std::size_t maxEvents, std::size_t maxBytes);
};

// How far the events file has been uploaded, kept in a file beside it ("<events>.sent") that is
// replaced whole, so an upload that succeeded is never sent again after a crash. A missing or
// damaged record, or one past the end of the events file, starts again from a line boundary.
class SentRecord {
 public:
  explicit SentRecord(std::filesystem::path eventsFile);
  std::uint64_t Load() const;
  // False, with a log line, when the record cannot be written.
  bool Save(std::uint64_t offset) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path events_;
  std::filesystem::path path_;
};

// Uploads the events file in batches: an upload waits for a full batch, a few seconds, or the
// game leaving for the background; one that failed on the server's side or the network is
// retried with growing gaps and nothing moves on until it is through, while one the server
// refuses (4xx) is set aside. Transfers run off the frame thread; nothing here blocks a frame.
class EventUploader : public engine::Component {
 public:
  // Made on first use, persistent; does nothing when the settings switch uploads off.
  static void Start(const std::filesystem::path& eventsFile);
  // New lines are in the events file.
  static void Appended(std::size_t lines);
  // Where the events still to upload start in the events file: its size when there is no
  // uploader (uploads off), so nothing is waiting.
  static std::uint64_t UnsentFrom(std::uint64_t fileSize);
  // The events file was rolled over: what stood at offset `from` now starts the fresh file.
  static void Rolled(std::uint64_t from);

 protected:
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine Run();
  EventBatch NextBatch() const;
  // Empty when the answer is a receipt for all count events, else what went wrong.
  static std::string Problem(const engine::WebRequest& request, std::size_t count);
  // Whether the upload under way is done with: taken, or refused for good (a 4xx, set aside
  // with a log line). Anything else (5xx, no connection, no receipt) is counted, to retry.
  bool Settled();

  UploadSettings settings_;
  std::filesystem::path file_;
  std::uint64_t sent_ = 0;
  bool pending_ = false;
  std::size_t fresh_ = 0;  // lines appended since the last upload
  bool flush_ = false;
  EventBatch batch_;
  std::shared_ptr<engine::WebRequest> request_;
  int failures_ = 0;
};

}  // namespace analytics
