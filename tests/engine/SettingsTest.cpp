/*
 * Tests how settings are put together from a defaults file and one optional layer of overrides,
 * and what the log says about it. Settings and Log keep their state outside the fixture, so SetUp
 * resets both and points the user's configuration folder into a temporary directory. Most tests
 * write small JSON files, call Settings::Load and then check the values and the captured log
 * lines. Two tests leave Load out and reset the static state instead, so that the first use does
 * the loading.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Static.h"
#include "engine/platform/Application.h"
#include "support/ScopedEnv.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The three entries cover the three forms of the secret flag: false, left out and true.
constexpr const char* kDefaults = R"({
  "privacyPolicyURL": {"value": "https://example.com/privacy", "help": "Privacy page.",
                       "secret": false},
  "moreGamesURL": {"value": "https://example.com/games", "help": "Other games."},
  "admobAppId": {"value": "test-app-id", "help": "Ad network app id.", "secret": true}
})";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep parallel runs out of each other's files.
    dir_ = fs::temp_directory_path() /
           ("carcombat-settings-" + std::to_string(getpid()) + "-" + info->name());
    // Process ids are reused, so a directory left by an interrupted run could otherwise bring old
    // files into this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "config" / "carcombat");
    // The developer's own ~/.config must not leak into the tests.
    config_.emplace("XDG_CONFIG_HOME", (dir_ / "config").string());
    // Drops settings loaded by an earlier test, so nothing carries over into this one.
    StaticRegistry::ResetAll();
    Log::SetConsole(false);
    Log::StartCapture();
    // Starts each test with an empty record, since several tests check that a line is absent or
    // read every captured line.
    Log::ClearCaptured();
    defaults_ = Write("defaults.json", kDefaults);
  }

  void TearDown() override {
    Log::StopCapture();
    Log::ClearCaptured();
    config_.reset();
    fs::remove_all(dir_);
  }

  // Takes a name relative to dir_, creates the folders it needs and replaces any earlier content.
  // The temporary stream is closed before the path is returned, so the result can be passed
  // straight to Load.
  fs::path Write(const fs::path& name, const std::string& text) {
    const fs::path file = dir_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  fs::path UserFile() const { return dir_ / "config" / "carcombat" / "settings.json"; }

  // The level must match exactly: a warning with the right text does not satisfy a test that asks
  // for an error.
  static bool LogHas(LogLevel level, const std::string& text) {
    for (const auto& line : Log::Captured())
      if (line.level == level && line.message.find(text) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  fs::path defaults_;
  // Optional, so that the override can begin in SetUp, once dir_ is known, and end in TearDown
  // before the directory is removed.
  std::optional<ScopedEnv> config_;
};

TEST_F(SettingsTest, ShippedDefaultsDeclareEveryKeyTheGameReads) {
  struct Case {
    const char* key;
    bool secret;
  };
  const Case cases[] = {
      {"privacyPolicyURL", false},   {"moreGamesURL", false},      {"storeDetailsURL", false},
      {"developerPageURL", false},   {"adFlagsURL", false},        {"houseAdsURL", false},
      {"moreGamesFeedURL", false},   {"moreGamesFeedURL2", false}, {"admobAppId", true},
      {"admobInterstitialId", true}, {"admobRewardedId", true},    {"admobBannerId", true},
      {"secondNetworkAppKey", true}, {"analyticsGameKey", true},   {"analyticsSecretKey", true},
  };
  // With no explicit file Load looks for the user's file, and the fixture's configuration folder
  // has none, so only the shipped values count.
  Settings::Load(fs::path(CARCOMBAT_DEFAULT_ASSETS_DIR) / "settings.json", std::nullopt);
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front().message;

  // Installed before the loop, because OpenURL is called there for each address that is not
  // secret.
  auto links = std::make_shared<RecordingLinkOpener>();
  Application::SetLinkOpener(links);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Stops at a missing key, since the getters below would only report it as an empty value.
    ASSERT_TRUE(Settings::Has(c.key));
    EXPECT_EQ(Settings::IsSecret(c.key), c.secret);
    EXPECT_FALSE(Settings::Get(c.key).empty());
    EXPECT_FALSE(Settings::Help(c.key).empty());
    // Every address must be one the game is allowed to open.
    if (!c.secret) {
      EXPECT_TRUE(Application::OpenURL(Settings::Get(c.key)));
    }
  }
  // What the player opens goes to a desktop browser: web pages, not a phone's store scheme.
  for (const char* key :
       {"privacyPolicyURL", "moreGamesURL", "storeDetailsURL", "developerPageURL"})
    EXPECT_TRUE(Settings::Get(key).starts_with("https://")) << key << ": " << Settings::Get(key);
}

TEST_F(SettingsTest, ExplicitOverridesReplaceOnlyTheirKeys) {
  // An override file maps a key straight to a string, while a defaults file maps it to an object.
  // Help texts therefore still come from the defaults.
  const auto file = Write("mine.json", R"({"privacyPolicyURL": "https://example.org/p"})");
  Settings::Load(defaults_, file);
  EXPECT_EQ(Settings::Get("privacyPolicyURL"), "https://example.org/p");
  EXPECT_EQ(Settings::Get("moreGamesURL"), "https://example.com/games");
  EXPECT_EQ(Settings::Get("admobAppId"), "test-app-id");
  EXPECT_EQ(Settings::Help("privacyPolicyURL"), "Privacy page.");
}

TEST_F(SettingsTest, UserFileAppliesUnlessAnExplicitFileIsGiven) {
  // Write expects a path below dir_, so the full path is cut back to its relative part.
  Write(UserFile().lexically_relative(dir_), R"({"moreGamesURL": "https://user.example/g"})");
  Settings::Load(defaults_, std::nullopt);
  EXPECT_EQ(Settings::Get("moreGamesURL"), "https://user.example/g");

  const auto file = Write("cli.json", R"({"privacyPolicyURL": "https://cli.example/p"})");
  Settings::Load(defaults_, file);
  EXPECT_EQ(Settings::Get("privacyPolicyURL"), "https://cli.example/p");
  // The user's file still exists, yet its value is gone: an explicit file takes its place instead
  // of being added on top, and a second Load keeps nothing from the first.
  EXPECT_EQ(Settings::Get("moreGamesURL"), "https://example.com/games");
}

TEST_F(SettingsTest, FirstUseLoadsAssetsAndUserFile) {
  Write("assets/settings.json", kDefaults);
  ScopedEnv assets("CARCOMBAT_ASSETS_DIR", (dir_ / "assets").string());
  Write(UserFile().lexically_relative(dir_), R"({"moreGamesURL": "https://user.example/g"})");
  // Comes after both files and the environment variable are in place, because the next Get loads
  // the settings by itself.
  StaticRegistry::ResetAll();

  EXPECT_EQ(Settings::Get("privacyPolicyURL"), "https://example.com/privacy");
  EXPECT_EQ(Settings::Get("moreGamesURL"), "https://user.example/g");
}

TEST_F(SettingsTest, UnreadableOverridesKeepDefaultsAndNameTheFile) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // nullopt: the file is not there
  };
  // The "array" case is valid JSON and still unusable, because the top level has to be an object.
  // "missing" is the only case that writes no file.
  const Case cases[] = {
      {"truncated", R"({"privacyPolicyURL": "https://evil.example)"},
      {"garbage", "privacyPolicyURL=https://evil.example"},
      {"empty", ""},
      {"array", R"(["https://evil.example"])"},
      {"missing", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, an error logged for an earlier case would still be in the record.
    Log::ClearCaptured();
    const fs::path file = dir_ / (std::string(c.name) + ".json");
    if (c.text) Write(file.filename(), *c.text);
    Settings::Load(defaults_, file);
    EXPECT_EQ(Settings::Get("privacyPolicyURL"), "https://example.com/privacy");
    EXPECT_TRUE(LogHas(LogLevel::Error, file.string()));
  }
}

TEST_F(SettingsTest, BadEntriesInOverridesAreSkippedWithWarnings) {
  // One good entry stands beside an unknown key and a value of the wrong type, to show that a bad
  // entry costs only itself and not the whole file.
  const auto file = Write("mixed.json", R"({
    "privacyPolicyURL": "https://example.org/p",
    "noSuchSetting": "x",
    "moreGamesURL": {"value": "https://evil.example"}
  })");
  Settings::Load(defaults_, file);
  EXPECT_EQ(Settings::Get("privacyPolicyURL"), "https://example.org/p");
  EXPECT_EQ(Settings::Get("moreGamesURL"), "https://example.com/games");
  EXPECT_FALSE(Settings::Has("noSuchSetting"));
  EXPECT_TRUE(LogHas(LogLevel::Warning, "noSuchSetting"));
  EXPECT_TRUE(LogHas(LogLevel::Warning, "moreGamesURL"));
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
  struct Case {
    const char* name;
    const char* overrides;
  };
  // Each carries the marker where a careless log line would quote it.
  const Case cases[] = {
      {"applied", R"({"admobAppId": "ca-app-LEAKED-1"})"},
      {"not a string", R"({"admobAppId": ["ca-app-LEAKED-1"]})"},
      {"truncated", R"({"admobAppId": "ca-app-LEAKED-1)"},
      {"bad escape", R"({"admobAppId": "ca-app-LEAKED-1\q"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    Settings::Load(defaults_, Write("secret.json", c.overrides));
    // The printable form must say something without being the value itself; the next line logs it
    // so that the loop below examines it too.
    EXPECT_FALSE(Settings::Printable("admobAppId").empty());
    Log::Info("admobAppId is " + Settings::Printable("admobAppId"));
    // A loop over an empty log would pass without checking anything.
    ASSERT_FALSE(Log::Captured().empty());
    for (const auto& line : Log::Captured()) {
      EXPECT_EQ(line.message.find("LEAKED"), std::string::npos) << line.message;
      // The default of a secret key is as hidden as an override, which matters in the cases where
      // the override is rejected and the default stays.
      EXPECT_EQ(line.message.find("test-app-id"), std::string::npos) << line.message;
    }
  }
  // An applied override still says which key changed.
  Settings::Load(defaults_, Write("secret.json", R"({"admobAppId": "ca-app-LEAKED-1"})"));
  // Hiding applies to the log alone; the game itself still gets the full value.
  EXPECT_EQ(Settings::Get("admobAppId"), "ca-app-LEAKED-1");
  EXPECT_TRUE(LogHas(LogLevel::Info, "admobAppId"));
}

TEST_F(SettingsTest, PlainValuesAreLoggedWhenOverridden) {
  Settings::Load(defaults_, Write("o.json", R"({"moreGamesURL": "https://example.org/g"})"));
  // The counterpart of the secret case: for a plain key the log shows the value as well as the
  // name.
  EXPECT_TRUE(LogHas(LogLevel::Info, "moreGamesURL = https://example.org/g"));
  EXPECT_EQ(Settings::Printable("moreGamesURL"), "https://example.org/g");
}

TEST_F(SettingsTest, OverriddenValuesCannotForgeOrFloodLogLines) {
  const std::string huge(15'000'000, 'x');
  // In the raw string \n is a backslash and a letter, which the JSON reader turns into a line
  // break inside the value. The first piece ends with an opening quote and the last begins with
  // the closing one, so the huge text becomes a single JSON string.
  Settings::Load(
      defaults_,
      Write("o.json", R"({"moreGamesURL": "https://a\nerror: forged", "privacyPolicyURL": ")" +
                          huge + R"("})"));
  // The value arrives at full length; only its log line is cut, to under 1000 characters.
  EXPECT_EQ(Settings::Get("privacyPolicyURL"), huge);
  for (const auto& line : Log::Captured()) {
    EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
    EXPECT_LT(line.message.size(), 1000u);
  }
  // The line break is shown as a question mark, so the forged text stays on the line of its own
  // setting.
  EXPECT_TRUE(Log::CapturedContains("https://a?error: forged"));
}

TEST_F(SettingsTest, UnknownKeysReadEmptyWithAWarningNamingThem) {
  Settings::Load(defaults_, std::nullopt);
  // Differs from the declared key only in the case of its last letters, so this also shows that
  // keys are case-sensitive.
  EXPECT_EQ(Settings::Get("privacyPolicyUrl"), "");
  EXPECT_FALSE(Settings::Has("privacyPolicyUrl"));
  EXPECT_FALSE(Settings::IsSecret("privacyPolicyUrl"));
  EXPECT_TRUE(LogHas(LogLevel::Warning, "privacyPolicyUrl"));
}

TEST_F(SettingsTest, DefaultsFileFaultsAreReportedPerEntry) {
  const auto file = Write("odd-defaults.json", R"({
    "noValue": {"help": "forgot the value"},
    "numberValue": {"value": 3},
    "oddSecret": {"value": "test-key", "secret": "yes"},
    "plain": {"value": "https://example.com"}
  })");
  Settings::Load(file, std::nullopt);
  // Compares the whole list, so an entry without a usable text value must be absent and not merely
  // empty.
  EXPECT_EQ(Settings::Keys(), (std::vector<std::string>{"oddSecret", "plain"}));
  EXPECT_TRUE(LogHas(LogLevel::Warning, "noValue"));
  EXPECT_TRUE(LogHas(LogLevel::Warning, "numberValue"));
  // A malformed flag must not expose a value that was meant to be hidden.
  EXPECT_TRUE(Settings::IsSecret("oddSecret"));
  // A flag that is left out means not secret, unlike one that is present but malformed.
  EXPECT_FALSE(Settings::IsSecret("plain"));
}

TEST_F(SettingsTest, MissingDefaultsLeaveNoSettings) {
  // Overrides fall back on the defaults, but nothing stands behind the defaults: the list is empty
  // and the error names the file.
  Settings::Load(dir_ / "nowhere.json", std::nullopt);
  EXPECT_TRUE(Settings::Keys().empty());
  EXPECT_EQ(Settings::Get("privacyPolicyURL"), "");
  EXPECT_TRUE(LogHas(LogLevel::Error, (dir_ / "nowhere.json").string()));
}

TEST_F(SettingsTest, SetLastsUntilTheEngineRestarts) {
  Write("assets/settings.json", kDefaults);
  ScopedEnv assets("CARCOMBAT_ASSETS_DIR", (dir_ / "assets").string());
  StaticRegistry::ResetAll();

  // The first call after the reset, so the files are loaded before the new value is put on top.
  // The key keeps its secret flag, and a key that was never declared can be added as well.
  Settings::Set("admobAppId", "test-LEAKED-2");
  Settings::Set("extraURL", "https://example.com/x");
  EXPECT_EQ(Settings::Get("admobAppId"), "test-LEAKED-2");
  EXPECT_TRUE(Settings::IsSecret("admobAppId"));
  EXPECT_EQ(Settings::Get("extraURL"), "https://example.com/x");
  EXPECT_EQ(Settings::Get("privacyPolicyURL"), "https://example.com/privacy");
  EXPECT_FALSE(Log::CapturedContains("LEAKED"));

  // Discards both changes. The next Get loads the files again, which works because `assets` keeps
  // the environment variable set until the test ends.
  StaticRegistry::ResetAll();
  EXPECT_EQ(Settings::Get("admobAppId"), "test-app-id");
  EXPECT_FALSE(Settings::Has("extraURL"));
}

}  // namespace
}  // namespace engine
