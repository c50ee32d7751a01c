/*
 * Checks that analytics events written to a local file reach the upload address in batches, once
 * each, through failures, restarts, pauses and file roll-overs. Events go through the SDK into a
 * file of JSON lines, and a byte offset kept beside it, read here through SentRecord, tells how
 * far uploading has come. UploadTest puts UploadService in place of the network and reads back
 * what it recorded; the loopback tests drop that backend and talk to a ContentServer over HTTP.
 * Settings, backend and any prepared file come before Launch, and the tests then run frames to let
 * uploads happen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/web/ContentServer.h"
#include "engine/web/WebRequest.h"
#include "packages/analytics/EventUploader.h"
#include "packages/analytics/GameAnalytics.h"
#include "support/TestNames.h"
#include "support/WebFixture.h"

namespace {

using analytics::EventBatch;
using analytics::GameAnalytics;
using analytics::ProgressionStatus;
using analytics::SentRecord;

// UploadService takes the calls, so this host is never contacted. Its name still matters: the
// connection failure tests look for "No connection to upload.test" in the log.
constexpr const char* kUploadUrl = "http://upload.test/analytics/events";

// An upload service that answers each upload as told: a receipt for what it got, or a
// failure. It keeps what it accepted and when each upload came.
class UploadService : public engine::WebBackend {
 public:
  // Time and size are noted before the outcome is chosen, so times and sizes count failed attempts
  // too, while accepted holds only events that got a receipt. The reply is given inside the call,
  // before Fetch returns.
  void Fetch(const engine::WebCall& call, const engine::WebLimits&,
             std::function<void(engine::WebReply)> done) override {
    times.push_back(engine::Time::realtimeSinceStartup());
    const auto batch = nlohmann::json::parse(call.body);
    sizes.push_back(batch.size());
    if (failuresLeft > 0) {
      --failuresLeft;
      return done(failure);
    }
    for (const auto& event : batch) accepted.push_back(event);
    // The receipt repeats the number of events in the batch. The uploader checks it: a count of 2
    // for three events is treated as a failure.
    done({engine::WebResult::Success, 200, nlohmann::json{{"accepted", batch.size()}}.dump(), {}});
  }

  // Uploads still to be failed, counted down by one per call. Tests that want no success at all
  // set 1000, far more than the attempts their waits leave room for.
  int failuresLeft = 0;
  engine::WebReply failure{engine::WebResult::ProtocolError, 503, {}, "HTTP status 503"};
  std::vector<double> times;
  std::vector<std::size_t> sizes;
  std::vector<nlohmann::json> accepted;
};

// Gives each test its own data folder, a batch limit of three events or ten seconds, and a
// recording service. The fixture shares ownership of the service, so its records outlive a
// Relaunch.
class UploadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("carcombat-upload-" +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run that broke off would count as old events or as a sent record,
    // so the folder is emptied first. For a parameterized test the name contains a slash, which
    // makes the path one level deeper; create_directories makes both levels.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Configure(kUploadUrl);
    engine::WebRequest::SetBackend(service);
  }
  void TearDown() override {
    engine::WebRequest::SetBackend(nullptr);
    EngineTest::TearDown();
    // The folder goes last, after the engine that works on its files has been torn down.
    std::filesystem::remove_all(dir_);
  }

  void Configure(const std::string& url) {
    engine::Settings::Set("analyticsUploadURL", url);
    engine::Settings::Set("analyticsUploadBatchEvents", "3");
    engine::Settings::Set("analyticsUploadBatchSeconds", "10");
  }
  // The SDK of a fresh launch on the same data folder.
  void Launch() {
    GameAnalytics::SetEventsFile(File());
    GameAnalytics::Initialize("game-key", "secret-key");
  }
  void Relaunch() {
    // The old engine is destroyed before the new one is built, so the two never exist side by
    // side. Assigning directly would construct the second while the first was still alive.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    Configure(kUploadUrl);
    engine::WebRequest::SetBackend(service);
    Launch();
  }
  // Numbers the events through their level name, so a test can tell from AcceptedLevels which ones
  // arrived, in what order and how often. Send(2, 5) gives LevelNo5 and LevelNo6.
  static void Send(int events, int firstLevel = 0) {
    for (int level = firstLevel; level < firstLevel + events; ++level)
      GameAnalytics::NewProgressionEvent(ProgressionStatus::Start, "ModeNo0", "EnvironmentNo0",
                                         "LevelNo" + std::to_string(level));
  }
  // An event without progression03 yields an empty name, which shows up as a mismatch against
  // Levels instead of an exception.
  std::vector<std::string> AcceptedLevels() const {
    std::vector<std::string> levels;
    for (const auto& event : service->accepted) levels.push_back(event.value("progression03", ""));
    return levels;
  }
  // The range is half open: Levels(3, 6) is levels 3, 4 and 5.
  static std::vector<std::string> Levels(int from, int to) {
    std::vector<std::string> levels;
    for (int level = from; level < to; ++level) levels.push_back("LevelNo" + std::to_string(level));
    return levels;
  }
  std::filesystem::path File() const { return dir_ / "analytics.jsonl"; }
  std::uint64_t FileSize() const { return std::filesystem::file_size(File()); }

  std::shared_ptr<UploadService> service = std::make_shared<UploadService>();
  std::filesystem::path dir_;
};

TEST_F(UploadTest, ABatchWaitsForCompanyUntilItIsFullOrItsTimeIsUp) {
  Launch();
  Send(2);
  // 9.5 seconds stay under the ten second limit; the further second makes 10.5 and passes it.
  Seconds(9.5);
  EXPECT_TRUE(service->sizes.empty()) << "two of three wait for a third";
  Seconds(1);
  EXPECT_EQ(service->sizes, (std::vector<std::size_t>{2}));
  // Seven events make 3 + 3 + 1. The single one left over goes within the same ten frames and does
  // not start a ten second wait of its own.
  Send(7, 2);
  Frames(10);
  EXPECT_EQ(service->sizes, (std::vector<std::size_t>{2, 3, 3, 1}))
      << "a full batch goes at once and takes what waits along";
  EXPECT_EQ(AcceptedLevels(), Levels(0, 9));
}

TEST_F(UploadTest, FailedUploadsWaitTwiceAsLongEachTimeUpToFiveMinutes) {
  service->failuresLeft = 1000;
  Launch();
  Send(3);
  // The expected waits add up to 510 seconds for 2 to 256 and 900 for the three capped ones, 1410
  // in all, so 1500 leaves room for all twelve attempts. Plain doubling would give 512 after 256;
  // the cap makes it 300.
  Seconds(1500, 0.05f);
  // Eleven gaps need twelve times. The assertion stops the test before the loop would index past
  // the end.
  ASSERT_GE(service->times.size(), 12u);
  const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 128, 256, 300, 300, 300};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(service->times[i + 1] - service->times[i], expected[i], 0.1) << "gap " << i;
  EXPECT_EQ(service->sizes.back(), 3u) << "the same batch, whole, every time";
  EXPECT_TRUE(engine::Log::CapturedContains("Analytics upload failed (HTTP status 503)"));
}

TEST_F(UploadTest, AServiceThatFailsAndRecoversGetsEveryEventOnce) {
  service->failuresLeft = 3;
  Launch();
  Send(4);
  Send(1, 4);
  // Three failures cost waits of 2, 4 and 8 seconds; the extra second lets the fourth attempt
  // succeed and the events queued behind it follow.
  Seconds(2 + 4 + 8 + 1);
  Send(2, 5);
  Seconds(11);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 7));
  // The record is a byte offset into the events file. Being equal to the file size means that
  // every line has been dealt with.
  EXPECT_EQ(SentRecord(File()).Load(), FileSize());
}

TEST_F(UploadTest, WhatWasUploadedIsNotSentAgainAfterARestart) {
  Launch();
  Send(3);
  Frames(3);
  ASSERT_EQ(AcceptedLevels(), Levels(0, 3));
  Relaunch();
  // Eleven seconds outlast the ten second batch limit, so a resend of the old three events would
  // have shown up as a second entry in sizes.
  Seconds(11);
  EXPECT_EQ(service->sizes.size(), 1u) << "nothing new to send";
  Send(1, 3);
  Seconds(11);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 4));
}

TEST_F(UploadTest, EventsThatNeverGotThroughGoOnTheNextLaunch) {
  service->failuresLeft = 1000;
  Launch();
  Send(2);
  // The two events first go after ten seconds and are then retried and refused until the launch
  // ends. Only the events file carries them over to the next engine.
  Seconds(30);
  service->failuresLeft = 0;
  Relaunch();
  Seconds(11);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 2));
}

TEST_F(UploadTest, LeavingForTheBackgroundUploadsWhatWaitsAtOnce) {
  Launch();
  Send(1);
  Frames(2);
  // One event is below the batch of three and two frames are far from ten seconds, so the pause
  // alone can set off this upload.
  engine::Application::SetPaused(true);
  Frames(3);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 1));
}

TEST_F(UploadTest, WithoutNetworkNothingIsTriedAndNoBackOffBuildsUp) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Launch();
  Send(3);
  // With retries running, 600 seconds would have brought the wait up to its 300 second cap. That
  // three frames suffice once the network is back shows that no wait had built up.
  Seconds(600);
  EXPECT_TRUE(service->times.empty());
  engine::Application::SetInternetReachability(
      engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  Frames(3);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 3));
}

TEST_F(UploadTest, ATornLastLineIsSkippedAndTheEventsAroundItArrive) {
  Launch();
  Send(1);
  Frames(2);
  // Pausing sends the first event on its own, so the torn line written next lies after the
  // recorded offset.
  engine::Application::SetPaused(true);
  Frames(3);
  engine::Application::SetPaused(false);
  // The fragment ends without a newline. Level 1 can arrive only if the next event starts on a
  // line of its own; glued to the fragment it would be unreadable. The temporary stream closes at
  // the end of the statement, so the bytes are in the file before Send.
  std::ofstream(File(), std::ios::app) << R"({"event_id":"cut","status":"Sta)";
  Send(2, 1);
  Seconds(11);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 3));
  EXPECT_TRUE(engine::Log::CapturedContains("skipped a damaged line"));
  // The skipped line counts as dealt with too, otherwise the offset would stop in front of it and
  // it would be read again.
  EXPECT_EQ(SentRecord(File()).Load(), FileSize());
}

TEST_F(UploadTest, UploadsAreOffWithoutAnAddress) {
  engine::Settings::Set("analyticsUploadURL", "");
  Launch();
  Send(3);
  // Three events fill a batch and twenty seconds exceed the time limit, so either trigger would
  // have caused an upload had uploads been on.
  Seconds(20);
  EXPECT_TRUE(service->times.empty());
  EXPECT_TRUE(engine::Log::CapturedContains("Analytics upload is off"));
}

// Lines of about 1 KB, levels from..to-1, already in the events file (a long history).
void WriteOldEvents(const std::filesystem::path& file, int from, int to) {
  // Binary mode keeps the newline at one byte, which the offset arithmetic below relies on. Each
  // line is at least 1057 bytes, so 1100 of them make over 1,162,000, past the 1,048,576 of a
  // mebibyte.
  std::ofstream out(file, std::ios::binary | std::ios::app);
  for (int level = from; level < to; ++level)
    out << nlohmann::json{{"event_id", "old-" + std::to_string(level)},
                          {"progression03", "LevelNo" + std::to_string(level)},
                          {"pad", std::string(1000, 'x')}}
               .dump()
        << '\n';
}

// With uploads off nothing waits: the file rolls over like the log, three old files kept.
TEST_F(UploadTest, TheEventsFileRollsOverAtOneMebibyte) {
  engine::Settings::Set("analyticsUploadURL", "");
  Launch();
  // Five roll-overs are more than the three old files kept, so the last rounds also prove that the
  // oldest ones are dropped.
  for (int round = 0; round < 5; ++round) {
    WriteOldEvents(File(), 0, 1100);  // past 1 MiB
    Send(1);
    // No frame runs between Send and this check, so the roll-over has to happen while the event is
    // being written.
    EXPECT_LT(FileSize(), 1024u) << "a fresh file with the one new event";
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    names.insert(entry.path().filename().string());
    EXPECT_LT(std::filesystem::file_size(entry), 1200u * 1024u) << entry.path();
  }
  EXPECT_EQ(names, (std::set<std::string>{"analytics.jsonl", "analytics.1.jsonl",
                                          "analytics.2.jsonl", "analytics.3.jsonl"}));
}

// The events not uploaded yet move on into the fresh file and still go, once each.
TEST_F(UploadTest, EventsNotYetUploadedSurviveTheRollOver) {
  WriteOldEvents(File(), 0, 1100);
  std::ifstream in(File(), std::ios::binary);
  std::uint64_t sentUpTo = 0;
  for (std::string line; sentUpTo < FileSize() && std::getline(in, line);) {
    if (line.find("\"LevelNo1090\"") != std::string::npos) break;
    // getline drops the newline, hence the one added byte. The sum ends up as the offset where the
    // line of level 1090 starts.
    sentUpTo += line.size() + 1;
  }
  ASSERT_TRUE(SentRecord(File()).Save(sentUpTo));  // 0 .. 1089 went up before this launch
  Launch();
  // The file is already past the limit, so this event makes it roll over. Ten waiting lines of
  // about 1 KB and the new event move on, which stays well under the 20 KiB checked below.
  Send(1, 2000);
  Seconds(60);
  std::vector<std::string> expected = Levels(1090, 1100);
  expected.push_back("LevelNo2000");
  EXPECT_EQ(AcceptedLevels(), expected);
  EXPECT_LT(FileSize(), 20u * 1024u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "analytics.1.jsonl"));
  Send(2, 2001);
  Seconds(60);
  // An offset left over from the old file, over a million bytes, would lie past the end of the
  // fresh one and load as zero, sending its events twice. The total must be 11 + 2 = 13.
  EXPECT_EQ(AcceptedLevels().size(), expected.size() + 2) << "the record follows the fresh file";
}

TEST_F(UploadTest, NoKeyTravelsWithTheEvents) {
  Launch();
  Send(3);
  Frames(3);
  ASSERT_EQ(service->accepted.size(), 3u);
  std::set<std::string> ids;
  for (const auto& event : service->accepted) {
    // Both keys handed to Initialize in Launch contain the text "key", so one search covers them
    // and any field named after them.
    EXPECT_EQ(event.dump().find("key"), std::string::npos) << event.dump();
    ids.insert(event.value("event_id", ""));
  }
  EXPECT_EQ(ids.size(), 3u) << "every event carries an id of its own";
}

// What the service may answer instead of a receipt; each is a failure to retry.
struct BadAnswer {
  const char* name;
  engine::WebReply reply;
  // Text the log must contain. Only the refused connection differs, because it is reported as a
  // missing connection and not as a failed upload.
  const char* says = "Analytics upload failed";
};

class BadAnswerTest : public UploadTest, public testing::WithParamInterface<BadAnswer> {};

TEST_P(BadAnswerTest, IsRetriedUntilAReceiptComes) {
  service->failuresLeft = 1;
  service->failure = GetParam().reply;
  Launch();
  Send(3);
  Frames(3);
  EXPECT_TRUE(service->accepted.empty());
  EXPECT_TRUE(engine::Log::CapturedContains(GetParam().says));
  // Just over the first wait of two seconds, so exactly one retry fits and sizes shows the same
  // three events twice.
  Seconds(2.5);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 3));
  EXPECT_EQ(service->sizes, (std::vector<std::size_t>{3, 3}));
}

// A success status is not enough: the receipt must be readable and count exactly the three events
// sent. 408 and 429 are retried although they are 4xx statuses; RefusedBatchTest has those that
// are not.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadAnswerTest,
    testing::Values(
        BadAnswer{"NotJson", {engine::WebResult::Success, 200, "<html>oops", {}}},
        BadAnswer{"WrongCount", {engine::WebResult::Success, 200, R"({"accepted": 2})", {}}},
        BadAnswer{"NegativeCount", {engine::WebResult::Success, 200, R"({"accepted": -3})", {}}},
        BadAnswer{"NoReceipt", {engine::WebResult::Success, 204, "", {}}},
        BadAnswer{"Oversize",
                  {engine::WebResult::DataProcessingError, 200, {}, "response larger than"}},
        BadAnswer{"Refused",
                  {engine::WebResult::ConnectionError, 0, {}, "Connection refused"},
                  "No connection to upload.test"},
        BadAnswer{"ServerError", {engine::WebResult::ProtocolError, 500, {}, "HTTP status 500"}},
        BadAnswer{"Timeout", {engine::WebResult::ProtocolError, 408, {}, "HTTP status 408"}},
        BadAnswer{"TooManyRequests",
                  {engine::WebResult::ProtocolError, 429, {}, "HTTP status 429"}}),
    [](const testing::TestParamInfo<BadAnswer>& param) { return TestName(param.param.name); });

class RefusedBatchTest : public UploadTest, public testing::WithParamInterface<long> {};

// A batch the service refuses as such is set aside: it never holds up the events after it.
TEST_P(RefusedBatchTest, IsSetAsideAndTheNextEventsGo) {
  service->failuresLeft = 1;
  service->failure = {engine::WebResult::ProtocolError,
                      GetParam(),
                      {},
                      "HTTP status " + std::to_string(GetParam())};
  Launch();
  Send(3);
  Frames(3);
  EXPECT_TRUE(engine::Log::CapturedContains("3 events set aside"));
  Send(3, 3);
  // One second is less than the first retry wait of two, so a refusal must not start a back-off
  // for the events after it.
  Seconds(1);
  EXPECT_EQ(AcceptedLevels(), Levels(3, 6));
  // Twice the longest retry wait, so a resend would have shown up by now.
  Seconds(600);
  EXPECT_EQ(service->sizes, (std::vector<std::size_t>{3, 3}))
      << "the refused batch is not sent again";
}

INSTANTIATE_TEST_SUITE_P(Statuses, RefusedBatchTest, testing::Values(400L, 404L, 413L, 422L),
                         [](const testing::TestParamInfo<long>& param) {
                           return "Status" + std::to_string(param.param);
                         });

// No service answers for ten minutes while events come: not one warning, one line saying so.
TEST_F(UploadTest, AnOfflineRunSaysSoOnceAtInfoLevel) {
  service->failuresLeft = 1000;
  service->failure = {engine::WebResult::ConnectionError, 0, {}, "Couldn't connect to server"};
  Launch();
  for (int minute = 0; minute < 10; ++minute) {
    Send(4, minute * 4);
    Seconds(60);
  }
  // Counts attempts, not successes. With the doubling waits they fall at about 0, 2, 6, 14, 30,
  // 62, 126, 254 and 510 seconds, so six is a loose lower bound that shows retries went on
  // quietly.
  EXPECT_GE(service->sizes.size(), 6u);
  int said = 0;
  for (const auto& line : engine::Log::Captured()) {
    EXPECT_EQ(line.level, engine::LogLevel::Info) << line.message;
    if (line.message.find("No connection to upload.test") != std::string::npos) ++said;
  }
  EXPECT_EQ(said, 1);
  service->failuresLeft = 0;
  // No wait exceeds 300 seconds, so the next attempt falls within this time wherever the back-off
  // stood.
  Seconds(301);
  EXPECT_EQ(AcceptedLevels(), Levels(0, 40)) << "all of it once the service answers";
}

// Where a launch picks up from a record that was damaged or no longer fits the events file.
struct RecordCase {
  const char* name;
  std::string record;  // contents; "none" for no record
  int expectedLine;    // index of the first event sent again
};

class SentRecordTest : public UploadTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(SentRecordTest, StartsAgainFromALineBoundary) {
  // Each line is seven characters and a newline, so events start at bytes 0, 8 and 16 and the file
  // ends at 24. The record "12" falls inside the second event and is taken back to 8, its start.
  const std::vector<std::string> lines = {R"({"n":0})", R"({"n":1})", R"({"n":2})"};
  std::ofstream events(File(), std::ios::binary);
  for (const auto& line : lines) events << line << '\n';
  // All 24 bytes must be in the file before Load compares the record with it.
  events.close();
  const SentRecord record(File());
  // "none" leaves no file at all, while an empty string creates an empty one; the two are separate
  // cases.
  if (GetParam().record != "none") std::ofstream(record.path()) << GetParam().record;
  std::uint64_t expected = 0;
  for (int i = 0; i < GetParam().expectedLine; ++i) expected += lines[i].size() + 1;
  EXPECT_EQ(record.Load(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SentRecordTest,
    testing::Values(RecordCase{"Missing", "none", 0}, RecordCase{"Exact", "16\n", 2},
                    RecordCase{"AtTheEnd", "24\n", 3}, RecordCase{"Garbage", "x17\n", 0},
                    RecordCase{"Negative", "-8\n", 0}, RecordCase{"Empty", "", 0},
                    RecordCase{"PastTheEnd", "9999\n", 0}, RecordCase{"InsideAnEvent", "12\n", 1}),
    [](const testing::TestParamInfo<RecordCase>& param) { return TestName(param.param.name); });

TEST_F(UploadTest, ABatchTakesCompleteObjectsOnlyAndStopsAtItsLimits) {
  std::ofstream(File(), std::ios::binary) << "{\"n\":0}\n[1,2]\n{\"n\":1}\n{\"n\":2}\n{\"n\":3";
  // The arguments are the start offset, the most events and the most bytes. The array line is
  // passed over without being counted, yet the end offset lies behind it: 8 + 6 + 8 + 8 = 30 of 36
  // bytes.
  const EventBatch all = EventBatch::Read(File(), 0, 10, 1000);
  EXPECT_EQ(all.count, 3u);
  EXPECT_EQ(all.body, R"([{"n":0},{"n":1},{"n":2}])");
  EXPECT_EQ(all.end, FileSize() - std::string("{\"n\":3").size()) << "the cut line waits";
  EXPECT_EQ(EventBatch::Read(File(), 0, 2, 1000).count, 2u);
  // Two objects of seven bytes each cannot fit into ten.
  EXPECT_EQ(EventBatch::Read(File(), 0, 10, 10).count, 1u) << "the byte limit ends it";
  // Only the cut line is left, so the offset stays put and the line can still be completed.
  EXPECT_EQ(EventBatch::Read(File(), all.end, 10, 1000).end, all.end);
}

// Against the content server on a loopback port, with real transfers.
class LoopbackUploadTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    engine::WebRequest::SetBackend(nullptr);
    std::filesystem::create_directories(dir_ / "content");
    options_.root = dir_ / "content";
  }
  void TearDown() override {
    // The server goes first because its root lies in the folder that the base class deletes.
    server_.reset();
    UploadTest::TearDown();
  }
  void Serve() {
    server_ = std::make_unique<engine::ContentServer>(options_);
    std::string error;
    ASSERT_TRUE(server_->Start(&error)) << error;
    // Keeping the port makes a later Serve come up at the same address, as a restarted server
    // would.
    options_.port = server_->port();
    Configure(server_->BaseUrl() + engine::ContentServer::kEventsPath);
  }
  std::vector<std::string> Received() const {
    std::vector<std::string> levels;
    for (const auto& text : server_->ReceivedEvents())
      levels.push_back(nlohmann::json::parse(text).value("progression03", ""));
    return levels;
  }
  // Real transfers take real time, so these tests run frames until a condition holds instead of
  // counting on a fixed number.
  bool Until(const std::function<bool()>& done) { return RunFramesUntil(*engine, done); }

  engine::ContentServer::Options options_;
  std::unique_ptr<engine::ContentServer> server_;
};

TEST_F(LoopbackUploadTest, AServerThatGoesDownAndComesBackGetsEveryEventOnce) {
  Serve();
  Launch();
  Send(3);
  ASSERT_TRUE(Until([&] { return server_->ReceivedEvents().size() == 3; }));
  server_.reset();  // down
  Send(3, 3);
  // Waiting for this line makes sure an attempt really failed while the server was down.
  ASSERT_TRUE(Until([] { return engine::Log::CapturedContains("No connection to 127.0.0.1"); }));
  Serve();  // up again, on the same port
  // The new server starts with an empty list, so three events here are the second batch; a resend
  // of the first would show up in Received.
  ASSERT_TRUE(Until([&] { return server_->ReceivedEvents().size() == 3; }));
  EXPECT_EQ(Received(), Levels(3, 6));
  Frames(30);
  EXPECT_EQ(server_->UploadSizes(), (std::vector<std::size_t>{3}));
}

struct ServerFault {
  const char* kind;
  const char* spec;
};

class LoopbackFaultTest : public LoopbackUploadTest,
                          public testing::WithParamInterface<ServerFault> {};

TEST_P(LoopbackFaultTest, IsRetriedAndLosesNothing) {
  // The oversize fault below asks for 5000, well above this limit, while a receipt fits easily.
  engine::Settings::Set("webMaxBytes", "1000");
  Serve();
  std::string error;
  // Switched on before Launch so that the first upload already meets the fault.
  ASSERT_TRUE(server_->SwitchFault(GetParam().kind, GetParam().spec, &error)) << error;
  Launch();
  Send(3);
  ASSERT_TRUE(Until([] { return engine::Log::CapturedContains("Analytics upload failed"); }));
  EXPECT_TRUE(server_->ReceivedEvents().empty());
  server_->ClearFaults();
  ASSERT_TRUE(Until([&] { return server_->ReceivedEvents().size() == 3; }));
  EXPECT_EQ(Received(), Levels(0, 3));
}

// Over real HTTP: a batch answered 400 is set aside, the next one arrives alone.
TEST_F(LoopbackUploadTest, ABatchTheServerRefusesIsSetAside) {
  Serve();
  std::string error;
  ASSERT_TRUE(server_->SwitchFault("error", "analytics/events=400", &error)) << error;
  Launch();
  Send(3);
  ASSERT_TRUE(Until([] { return engine::Log::CapturedContains("3 events set aside"); }));
  server_->ClearFaults();
  Send(3, 3);
  ASSERT_TRUE(Until([&] { return server_->ReceivedEvents().size() == 3; }));
  EXPECT_EQ(Received(), Levels(3, 6));
}

INSTANTIATE_TEST_SUITE_P(Faults, LoopbackFaultTest,
                         testing::Values(ServerFault{"error", "analytics/events=503"},
                                         ServerFault{"garble", "analytics/events"},
                                         ServerFault{"oversize", "analytics/events=5000"}),
                         [](const testing::TestParamInfo<ServerFault>& param) {
                           return TestName(param.param.kind);
                         });

TEST_F(LoopbackUploadTest, ASlowServerNeverHoldsUpTheFrames) {
  Serve();
  std::string error;
  ASSERT_TRUE(server_->SwitchFault("delay", "analytics/events=1", &error)) << error;
  Launch();
  Send(3);
  Frames(3);
  ASSERT_EQ(engine::WebRequest::InFlight(), 1);
  const auto frames = engine::Time::frameCount();
  // The frame count would rise by twenty even if a frame had blocked. The proof is the empty list
  // afterwards: the frames were over before the delayed server had taken the events.
  Frames(20);
  EXPECT_EQ(engine::Time::frameCount(), frames + 20);
  EXPECT_TRUE(server_->ReceivedEvents().empty());
  ASSERT_TRUE(Until([&] { return server_->ReceivedEvents().size() == 3; }));
}

}  // namespace
