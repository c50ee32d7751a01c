#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "apps/WindowRun.h"
#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopNotifications.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticRegistry::ResetAll();
    Log::SetConsole(false);
    Log::StartCapture();
    Log::ClearCaptured();
    links_ = std::make_shared<RecordingLinkOpener>();
  }

  void TearDown() override {
    Log::StopCapture();
    Log::ClearCaptured();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  const fs::path& Dir() {
    if (dir_.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      dir_ = fs::temp_directory_path() /
             ("carcombat-application-" + std::to_string(getpid()) + "-" + info->name());
      fs::remove_all(dir_);
      fs::create_directories(dir_);
    }
    return dir_;
  }

  fs::path Script(const std::string& name, const std::string& body) {
    const fs::path file = Dir() / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
    return file;
  }

  static bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  std::shared_ptr<RecordingLinkOpener> links_;

 private:
  fs::path dir_;
};

TEST_F(ApplicationTest, OpensOnlyWebAndStoreLinks) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"http://example.com", true},
      {"https://example.com/privacy?lang=en#top", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"market://details?id=com.studio.carcombat", true},
      {"Market://details?id=com.studio.carcombat", true},
      {"itms-apps://itunes.apple.com/app/id000000000", true},
      {"https://example.com:8443/a", true},
      {"javascript:alert(1)", false},
      {"JavaScript://example.com/%0Aalert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com/file", false},
      {"data:text/html,<b>hi</b>", false},
      {"intent://details#Intent;end", false},
      {"", false},
      {"https://x\nrm -rf", false},
      {"https://example.com/a b", false},
      {"https://example.com/\t", false},
      {" https://example.com", false},
      {"https://exa\x01mple.com", false},
      {"https://ex\xc3\xa4mple.com", false},
      {"https:///etc/passwd", false},
      {"https:example.com", false},
      {"//example.com", false},
      {"-https://example.com", false},
      {"example.com", false},
  };
  Application::SetLinkOpener(links_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    links_->opened.clear();
    Log::ClearCaptured();
    EXPECT_EQ(Application::OpenURL(c.url), c.opens);
    if (c.opens) {
      EXPECT_EQ(links_->opened, std::vector<std::string>{c.url});
    } else {
      EXPECT_TRUE(links_->opened.empty());
      EXPECT_TRUE(Log::CapturedContains("Refused to open link with scheme "));
    }
  }
}

TEST_F(ApplicationTest, RefusalsNameTheSchemeButNotTheData) {
  struct Case {
    const char* url;
    const char* logged;
  };
  const Case cases[] = {
      {"javascript:steal(document.cookie)", "scheme javascript"},
      {"FTP://user:hunter2@example.com/?token=abc", "scheme ftp"},
      {"https://example.com/?token=abc\nforged", "scheme https"},
      {"not a link token=abc", "scheme (none)"},
  };
  Application::SetLinkOpener(links_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Log::ClearCaptured();
    EXPECT_FALSE(Application::OpenURL(c.url));
    EXPECT_TRUE(Log::CapturedContains(c.logged));
    for (const auto& line : Log::Captured()) {
      EXPECT_EQ(line.message.find("token"), std::string::npos) << line.message;
      EXPECT_EQ(line.message.find("cookie"), std::string::npos) << line.message;
      EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
      EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
    }
  }
}

TEST_F(ApplicationTest, FreshEngineOnlyLogsLinksWithoutTheirData) {
  EXPECT_TRUE(Application::OpenURL("https://user:hunter2@example.com/p?token=abc"));
  EXPECT_TRUE(Log::CapturedContains("Would open link https://example.com"));
  EXPECT_FALSE(Log::CapturedContains("token"));
  EXPECT_FALSE(Log::CapturedContains("hunter2"));

  // Clearing the opener goes back to the harmless one rather than crashing.
  Application::SetLinkOpener(links_);
  Application::SetLinkOpener(nullptr);
  Log::ClearCaptured();
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.studio.carcombat"));
  EXPECT_TRUE(Log::CapturedContains("Would open link market://details"));
  EXPECT_TRUE(links_->opened.empty());
}

TEST_F(ApplicationTest, OpenerFailureIsReported) {
  links_->result = false;
  Application::SetLinkOpener(links_);
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_EQ(links_->opened.size(), 1u);
}

TEST_F(ApplicationTest, DesktopOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
  const fs::path out = Dir() / "args.txt";
  const fs::path marker = Dir() / "pwned";
  const auto opener =
      Script("opener", "printf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".tmp' && mv '" +
                           out.string() + ".tmp' '" + out.string() + "'");
  Application::SetLinkOpener(std::make_shared<XdgLinkOpener>(opener.string()));
  // Harmless as one argument; runs touch if anything hands it to a shell.
  const std::string url = "https://example.com/a;touch${IFS}" + marker.string() + ";`touch${IFS}" +
                          marker.string() + "`$(touch${IFS}" + marker.string() + ")";

  ASSERT_TRUE(Application::OpenURL(url));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));
  std::ifstream in(out);
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(Log::CapturedContains("Opening link https://example.com"));
  EXPECT_FALSE(Log::CapturedContains("touch"));
}

// A windowed run hands links to the desktop's opener, found on PATH, instead of logging them.
TEST_F(ApplicationTest, TheWindowedRunOpensLinksWithTheDesktopOpener) {
  const fs::path out = Dir() / "opened.txt";
  Script("xdg-open", "printf '%s\\n' \"$1\" > '" + out.string() + ".tmp' && mv '" + out.string() +
                         ".tmp' '" + out.string() + "'");
  const std::string path = getenv("PATH");
  setenv("PATH", (Dir().string() + ":" + path).c_str(), 1);
  UseDesktopHelpers();
  const bool opened = Application::OpenURL("https://play.google.com/store/apps/details?id=x");
  setenv("PATH", path.c_str(), 1);
  ASSERT_TRUE(opened);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "https://play.google.com/store/apps/details?id=x");
  EXPECT_FALSE(Log::CapturedContains("Would open link"));
  // The scheme checks still come first.
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
}

TEST_F(ApplicationTest, DesktopOpenerLogsWhenItCannotStartOrFails) {
  XdgLinkOpener missing((Dir() / "no-such-opener").string());
  EXPECT_FALSE(missing.Open("https://example.com/?token=abc"));
  EXPECT_TRUE(Log::CapturedContains("Could not start"));
  EXPECT_FALSE(Log::CapturedContains("token"));

  Log::ClearCaptured();
  XdgLinkOpener failing(Script("failing", "exit 3").string());
  EXPECT_TRUE(failing.Open("https://example.com/?token=abc"));
  EXPECT_TRUE(WaitFor([&] {
    failing.ReportFinished();
    return Log::CapturedContains("could not open link https://example.com (exit status 3)");
  }));
  EXPECT_FALSE(Log::CapturedContains("token"));
}

TEST_F(ApplicationTest, DesktopNotificationsGoToNotifySendAsArgumentsWithoutAShell) {
  const fs::path out = Dir() / "notify.txt";
  const fs::path marker = Dir() / "pwned";
  const auto notifySend =
      Script("notify-send", "printf '%s\\n' \"$#\" \"$@\" > '" + out.string() + ".tmp' && mv '" +
                                out.string() + ".tmp' '" + out.string() + "'");
  DesktopNotifications::SetNotifier(std::make_shared<NotifySendNotifier>(notifySend.string()));
  const std::string title = "-We miss you!";
  const std::string body = "$(touch " + marker.string() + ")`touch " + marker.string() + "`";
  ASSERT_TRUE(DesktopNotifications::Show(title, body));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));
  std::ifstream in(out);
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), "4\n--app-name=Car Combat\n--\n" + title + "\n" + body + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ApplicationTest, WithoutNotifySendNotificationsStayInTheGame) {
  NotifySendNotifier missing((Dir() / "no-such-notifier").string());
  EXPECT_FALSE(missing.Show("a", "b"));
  EXPECT_FALSE(missing.Show("a", "b"));
  int said = 0;
  for (const auto& line : Log::Captured())
    if (line.message.find("No desktop notifications") != std::string::npos) ++said;
  EXPECT_EQ(said, 1);
}

TEST_F(ApplicationTest, FactsStartHeadlessAndResetWithTheEngine) {
  auto expectDefaults = [] {
    EXPECT_EQ(Application::Identifier(), "com.studio.carcombat");
    EXPECT_EQ(Application::Version(), CARCOMBAT_VERSION);
    EXPECT_EQ(Application::InternetReachability(),
              NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::ScreenWidth(), 1920);
    EXPECT_EQ(Application::ScreenHeight(), 1080);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_EQ(Application::GraphicsMemorySize(), 2048);
    EXPECT_EQ(QualitySettings::Names()[QualitySettings::GetQualityLevel()], "High");
    EXPECT_FALSE(Application::IsQuitRequested());
  };
  expectDefaults();

  Application::SetIdentifier("com.example.other");
  Application::SetVersion("9.9.9");
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  Application::SetResolution(800, 600, false);
  Application::SetTargetFrameRate(30);
  Application::SetGraphicsMemorySize(512);
  Application::SetSleepTimeout(Application::kNeverSleep);
  QualitySettings::SetQualityLevel(0);
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_EQ(Application::ScreenWidth(), 800);
  EXPECT_FALSE(Application::IsFullScreen());

  StaticRegistry::ResetAll();
  expectDefaults();
  EXPECT_EQ(Application::SleepTimeout(), Application::kSystemSleepSetting);
}

TEST_F(ApplicationTest, NonsenseResolutionsAreIgnored) {
  struct Case {
    int width, height;
  };
  for (const auto& c : {Case{0, 600}, Case{800, 0}, Case{-800, 600}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Log::ClearCaptured();
    Application::SetResolution(c.width, c.height, false);
    EXPECT_EQ(Application::ScreenWidth(), 1920);
    EXPECT_EQ(Application::ScreenHeight(), 1080);
    EXPECT_TRUE(Application::IsFullScreen());
    EXPECT_TRUE(Log::CapturedContains("Ignored screen resolution"));
  }
}

TEST_F(ApplicationTest, QualityLevelsStayInRange) {
  struct Case {
    int requested, level;
    const char* name;
  };
  const Case cases[] = {{0, 0, "Low"},  {1, 1, "Medium"}, {2, 2, "High"},    {3, 3, "Ultra"},
                        {-1, 0, "Low"}, {4, 3, "Ultra"},  {1000, 3, "Ultra"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.requested);
    QualitySettings::SetQualityLevel(c.requested);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(QualitySettings::Names().at(QualitySettings::GetQualityLevel()), c.name);
  }
}

}  // namespace
}  // namespace engine
