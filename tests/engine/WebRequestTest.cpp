/*
 * Checks web requests from start to delivered result: text, textures and bodies parsed by a
 * caller's reader, along with failures, limits and shared downloads. Some tests write files and
 * start a local content server, others install a fake backend that records the addresses asked
 * for. A request finishes only when frames run, so tests step the engine before reading a result.
 * Server options and settings are filled in before Serve and Get, since a fault has to be in place
 * when the transfer starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Settings.h"
#include "engine/platform/Application.h"
#include "engine/render/PngFile.h"
#include "support/WebFixture.h"

namespace engine {
namespace {

// A 2 x 1 PNG: one red and one green pixel.
std::string TwoPixelPng(const std::filesystem::path& scratch) {
  // Four bytes per pixel in red, green, blue, alpha order. The encoded bytes are then read back in
  // binary mode, which keeps line-end bytes inside the PNG unchanged.
  PngFile::Write(scratch, 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
  std::ifstream file(scratch, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(WebTest, TextArrivesOnALaterFrame) {
  WriteFile("table.json", R"({"AdIds": []})");
  Serve();
  // The query string must not keep the server from finding table.json.
  auto request = WebRequest::Get(Url("table.json") + "?t=1700000000");
  EXPECT_FALSE(request->isDone()) << "the result waits for a frame";
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request->result(), WebResult::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), R"({"AdIds": []})");
  EXPECT_TRUE(request->error().empty());
}

// The fault changes the server's options before it starts. The error is only a part of the
// expected message, so the wording around it may vary.
struct FailureCase {
  const char* name;
  std::function<void(ContentServer::Options&)> fault;
  WebResult result;
  const char* error;
};

class WebFailureTest : public WebTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(WebFailureTest, FailsWithAReasonAndNoBody) {
  Settings::Set("webTotalTimeoutSeconds", "1");
  Settings::Set("webMaxBytes", "1000");
  // 600 bytes stay below the limit of 1000 set above, so this file can fail only through the
  // fault; 5000 bytes go over it without one.
  WriteFile("file.json", std::string(600, 'x'));
  WriteFile("big.json", std::string(5000, 'x'));
  GetParam().fault(options);
  Serve();
  // The left side is a C string; building a std::string on the right makes this compare the text
  // and not the pointers.
  auto request =
      WebRequest::Get(Url(GetParam().name == std::string("Oversize") ? "big.json" : "file.json"));
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request->result(), GetParam().result);
  EXPECT_NE(request->error().find(GetParam().error), std::string::npos) << request->error();
  EXPECT_TRUE(request->text().empty());
}

// The key "*" applies the error to whichever file is asked for. Oversize needs no server fault, as
// the file itself breaks the limit. Slow waits 2 seconds against a total timeout of 1.
INSTANTIATE_TEST_SUITE_P(
    Faults, WebFailureTest,
    testing::Values(FailureCase{"NotFound", [](auto& o) { o.errors["file.json"] = 404; },
                                WebResult::ProtocolError, "404"},
                    FailureCase{"ServerError", [](auto& o) { o.errors["*"] = 500; },
                                WebResult::ProtocolError, "500"},
                    FailureCase{"Truncated", [](auto& o) { o.truncated.insert("file.json"); },
                                WebResult::DataProcessingError, "ended early"},
                    FailureCase{"Oversize", [](auto&) {}, WebResult::DataProcessingError,
                                "larger than 1000"},
                    FailureCase{"Slow", [](auto& o) { o.delays["file.json"] = 2.0; },
                                WebResult::ConnectionError, "Timeout"}),
    [](const testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(WebTest, NothingIsRequestedWithoutReachability) {
  auto fake = std::make_shared<FakeWebBackend>();
  WebRequest::SetBackend(fake);
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  auto request = WebRequest::Get("http://127.0.0.1:1/table.json");
  Frames(1);
  // The request still completes, with an error, so a caller waiting on isDone doesn't hang; the
  // empty list below shows that the backend was never asked.
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebResult::ConnectionError);
  EXPECT_TRUE(fake->requested().empty());
}

TEST_F(WebTest, OnlyWebAddressesAreFetched) {
  auto fake = std::make_shared<FakeWebBackend>();
  WebRequest::SetBackend(fake);
  // The scheme is judged before the backend comes in, and an empty address counts as a refused
  // one. Each refusal is ready after a single frame.
  for (const char* url : {"file:///etc/passwd", "ftp://host/x", "", "gopher://x"}) {
    auto request = WebRequest::Get(url);
    Frames(1);
    EXPECT_EQ(request->result(), WebResult::ConnectionError) << url;
  }
  EXPECT_TRUE(fake->requested().empty());
}

TEST_F(WebTest, PicturesAreDecodedAndGarbageIsRefused) {
  const std::string png = TwoPixelPng(std::filesystem::temp_directory_path() / "carcombat-2px.png");
  WriteFile("icon.png", png);
  // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep a valid start and
  // break off inside the next chunk. The decoder has to notice the missing rest.
  WriteFile("broken.png", png.substr(0, 40));
  WriteFile("text.png", "<html>not found</html>");
  Serve();
  auto icon = WebRequest::GetTexture(Url("icon.png"));
  auto broken = WebRequest::GetTexture(Url("broken.png"));
  auto text = WebRequest::GetTexture(Url("text.png"));
  ASSERT_TRUE(FramesUntil([&] { return icon->isDone() && broken->isDone() && text->isDone(); }));
  ASSERT_EQ(icon->result(), WebResult::Success) << icon->error();
  ASSERT_TRUE(icon->texture());
  EXPECT_EQ(icon->texture()->width, 2);
  EXPECT_EQ(icon->texture()->height, 1);
  EXPECT_EQ(icon->texture()->rgba[0], 255);  // red
  // Index 5 is the second pixel's green value: 4 bytes for the first pixel, then one past red.
  EXPECT_EQ(icon->texture()->rgba[5], 255);  // green
  for (const auto& bad : {broken, text}) {
    EXPECT_EQ(bad->result(), WebResult::DataProcessingError);
    EXPECT_FALSE(bad->texture());
  }
}

// A body is read on the transfer's thread and its result handed to the frame; a refusal is a
// data-processing error with the reader's reason.
TEST_F(WebTest, ABodyIsReadOffTheFrameThread) {
  WriteFile("table.json", "12");
  WriteFile("bad.json", "x");
  Serve();
  const auto frameThread = std::this_thread::get_id();
  // The reader returns null and fills in the error to refuse a body. On success the flag in the
  // pair records whether it ran on a thread other than the one that steps the frames.
  const auto read = [frameThread](
                        std::string_view body,
                        std::string& error) -> std::shared_ptr<const std::pair<std::string, bool>> {
    if (body != "12") {
      error = "not twelve";
      return nullptr;
    }
    return std::make_shared<const std::pair<std::string, bool>>(
        std::string(body), std::this_thread::get_id() != frameThread);
  };
  auto good = WebRequest::GetRead<std::pair<std::string, bool>>(Url("table.json"), read);
  auto bad = WebRequest::GetRead<std::pair<std::string, bool>>(Url("bad.json"), read);
  ASSERT_TRUE(FramesUntil([&] { return good->isDone() && bad->isDone(); }));
  ASSERT_EQ(good->result(), WebResult::Success) << good->error();
  const auto content = good->content<std::pair<std::string, bool>>();
  EXPECT_EQ(content->first, "12");
  EXPECT_TRUE(content->second) << "read on the frame thread";
  // A request with a reader hands over the parsed content only; the raw body isn't offered as
  // text.
  EXPECT_TRUE(good->text().empty());
  EXPECT_EQ(bad->result(), WebResult::DataProcessingError);
  EXPECT_EQ(bad->error(), "not twelve");
}

// Two lists naming the same icon: one download while it runs and while its picture is shown.
TEST_F(WebTest, APictureAskedForTwiceIsFetchedOnce) {
  auto fake = std::make_shared<FakeWebBackend>();
  WebRequest::SetBackend(fake);
  const std::string png = TwoPixelPng(std::filesystem::temp_directory_path() / "carcombat-2px.png");
  fake->Serve("http://content.test/icon.png", {WebResult::Success, 200, png, {}});
  auto first = WebRequest::GetTexture("http://content.test/icon.png");
  auto second = WebRequest::GetTexture("http://content.test/icon.png");
  Frames(1);
  ASSERT_TRUE(first->texture() && second->texture());
  EXPECT_EQ(first->texture(), second->texture());
  // This pointer alone keeps the picture in use once both requests are gone.
  std::shared_ptr<const Texture> shown = first->texture();
  first.reset();
  second.reset();
  auto later = WebRequest::GetTexture("http://content.test/icon.png");
  // No frame has run since the request was made, so a picture still in use is handed out at once.
  EXPECT_EQ(later->texture(), shown) << "still shown: not fetched again";
  EXPECT_EQ(fake->requested().size(), 1u);

  // Once nothing shows it, or after a failure, it is fetched again.
  later.reset();
  // Both owners must let go, the request above and this pointer, before the next request counts as
  // a new download.
  shown.reset();
  fake->Serve("http://content.test/icon.png", {WebResult::ProtocolError, 500, {}, "HTTP 500"});
  auto failed = WebRequest::GetTexture("http://content.test/icon.png");
  Frames(1);
  EXPECT_EQ(failed->result(), WebResult::ProtocolError);
  auto retried = WebRequest::GetTexture("http://content.test/icon.png");
  Frames(1);
  // The first download, the failed one and the retry make three; the request served from the shown
  // picture adds none.
  EXPECT_EQ(fake->requested().size(), 3u);
  EXPECT_EQ(WebRequest::InFlight(), 0);
}

TEST_F(WebTest, BadLimitSettingsKeepTheSafeDefaults) {
  Settings::Set("webMaxBytes", "-5");
  Settings::Set("webConnectTimeoutSeconds", "soon");
  // A negative size and a word in place of a number are both turned down, leaving the values of a
  // default-constructed WebLimits.
  const WebLimits limits = WebLimits::FromSettings();
  EXPECT_EQ(limits.maxBytes, WebLimits{}.maxBytes);
  EXPECT_EQ(limits.connectTimeoutMs, WebLimits{}.connectTimeoutMs);
  EXPECT_TRUE(Log::CapturedContains("webMaxBytes"));
}

// The engine goes while a slow transfer runs: its late result is dropped, nothing crashes.
TEST_F(WebTest, AResultOutlivingItsEngineIsDropped) {
  WriteFile("slow.json", "{}");
  options.delays["slow.json"] = 0.3;
  Serve();
  auto request = WebRequest::Get(Url("slow.json"));
  engine.reset();
  // The pause must outlast the 0.3 second delay, so that the transfer ends while no engine exists.
  // The two frames after it give a late result the chance to arrive wrongly.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  engine = std::make_unique<Engine>();
  Frames(2);
  EXPECT_FALSE(request->isDone());
}

}  // namespace
}  // namespace engine
