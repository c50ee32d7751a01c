#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/WebFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file beside the served folder, and three ways of asking for it from inside.
class EscapeTest : public WebTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    outside_ = root().string() + "-outside";
    fs::create_directories(outside_);
    std::ofstream(outside_ / "secret.txt") << "secret";
    fs::create_directory_symlink(outside_, root() / "outlink");
    WriteFile("ad-flags.json", R"({"AdIds": []})");
    fs::create_symlink(root() / "ad-flags.json", root() / "inlink.json");
  }
  void TearDown() override {
    WebTest::TearDown();
    fs::remove_all(outside_);
  }

  std::shared_ptr<WebRequest> Fetch(const std::string& path) {
    auto request = WebRequest::Get(Url(path));
    EXPECT_TRUE(Finish(request));
    return request;
  }

  fs::path outside_;
};

// Whichever handler answers: the folder's own, or the fault that cuts files short.
TEST_P(EscapeTest, NothingOutsideTheFolderIsServed) {
  if (std::string(GetParam()) == "truncate") options.truncated.insert("*");
  Serve();
  const std::string up = "%2e%2e/" + outside_.filename().string() + "/secret.txt";
  for (const std::string& path : std::vector<std::string>{
           up, "%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "outlink/secret.txt",
           "icons/%2e%2e/%2e%2e/" + outside_.filename().string() + "/secret.txt",
           "ad-flags.json%00.png"}) {
    auto request = Fetch(path);
    EXPECT_EQ(request->result(), WebResult::ProtocolError) << path;
    EXPECT_EQ(request->responseCode(), 404) << path;
    EXPECT_EQ(request->text().find("secret"), std::string::npos) << path;
  }
  // A link that stays inside the folder is served like the file.
  auto inside = Fetch("inlink.json");
  if (std::string(GetParam()) == "plain") {
    EXPECT_EQ(inside->text(), R"({"AdIds": []})");
  }
  EXPECT_NE(inside->responseCode(), 404);
}

INSTANTIATE_TEST_SUITE_P(Handlers, EscapeTest, testing::Values("plain", "truncate"),
                         [](const auto& param) { return std::string(param.param); });

// Each server answers its first request, and a stop straight after the start stops it.
TEST_F(WebTest, AServerListensWhenStartReturnsAndStopsAtOnce) {
  WriteFile("a.json", "{}");
  for (int round = 0; round < 20; ++round) {
    ContentServer server(options);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    server.Stop();
  }
  Serve();
  auto request = WebRequest::Get(Url("a.json"));
  ASSERT_TRUE(Finish(request));
  EXPECT_EQ(request->text(), "{}");
}

// A script that starts a server and ends at once exits (it hung for ever in the server's stop).
TEST_F(WebTest, AScriptThatOnlyStartsAServerEnds) {
  WriteFile("x.scn", "content-server content-sample\n");
  const std::string command = std::string("timeout 60 '") + CARCOMBAT_BIN + "' script '" +
                              (root() / "x.scn").string() + "' --data-dir '" +
                              (root() / "data").string() + "' >/dev/null 2>&1";
  for (int run = 0; run < 3; ++run) {
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "124 is the timeout: the script hung";
  }
}

}  // namespace
}  // namespace engine
