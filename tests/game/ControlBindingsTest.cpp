/*
 * Checks the table of key and pad bindings: its defaults, its conflicts, what it refuses to bind,
 * and how it is saved and read back. Load names the file, and from then on a change through SetKey
 * or SetPad is written to it at once. The tests therefore go through Load, change, Restart and
 * Load again to prove that a binding really came from disk. Damaged files must be logged and leave
 * a usable table behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "frontend/settings/ControlBindings.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

namespace {

namespace fs = std::filesystem;
using game::ControlBindings;

class ControlBindingsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The suite name is part of the folder name because the suite derived from this fixture uses
    // it too.
    dir_ = fs::temp_directory_path() /
           ("carcombat-controls-" + TestName(test->test_suite_name(), "_", test->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(dir_);
  }
  // Lies one folder below dir_, and SetUp does not make that folder, so the first save has to
  // create it.
  fs::path file() const { return dir_ / "carcombat" / "controls.json"; }
  void Write(const std::string& content) const {
    fs::create_directories(file().parent_path());
    std::ofstream(file(), std::ios::binary) << content;
  }
  void Restart() {
    // The old engine must be gone before the new one is built. Assigning the new one directly
    // would construct it while the old one was still alive.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
  }
  // Throws on an unknown name, so a typing error fails the test with a message instead of reading
  // through a null pointer.
  static const ControlBindings::Action& Bound(const char* action) {
    const ControlBindings::Action* found = ControlBindings::Find(action);
    if (!found) throw std::runtime_error(std::string("no action ") + action);
    return *found;
  }

  fs::path dir_;
};

TEST_F(ControlBindingsTest, TheDefaultsListEveryActionWithoutAConflict) {
  ASSERT_EQ(ControlBindings::All().size(), 17u);
  EXPECT_EQ(Bound("Forward").keys[0], "W");
  EXPECT_EQ(Bound("Forward").keys[1], "Up");
  EXPECT_EQ(Bound("Fire1").pad, "a");
  EXPECT_EQ(Bound("Forward").stick, "RT");
  EXPECT_TRUE(ControlBindings::Conflicts().empty());
  for (const ControlBindings::Action& action : ControlBindings::All())
    EXPECT_FALSE(action.label.empty()) << action.action;
}

TEST_F(ControlBindingsTest, ASavedBindingSurvivesARestart) {
  ASSERT_TRUE(ControlBindings::Load(file())) << "no file yet: the defaults";
  ControlBindings::SetKey("Fire1", 0, "Left Ctrl");
  ControlBindings::SetPad("Nitro", "leftshoulder");
  // An empty name clears the slot. The empty slot must be saved as such, or the default would come
  // back after the restart.
  ControlBindings::SetKey("Pause", 1, "");
  ASSERT_TRUE(fs::exists(file()));

  Restart();
  // Without this check, bindings that outlived the engine in memory would pass for bindings read
  // from the file.
  EXPECT_EQ(Bound("Fire1").keys[0], "J") << "a new engine starts on the defaults";
  ASSERT_TRUE(ControlBindings::Load(file()));
  EXPECT_EQ(Bound("Fire1").keys[0], "Left Ctrl");
  EXPECT_EQ(Bound("Nitro").pad, "leftshoulder");
  EXPECT_EQ(Bound("Pause").keys[0], "Escape");
  EXPECT_EQ(Bound("Pause").keys[1], "");
  EXPECT_EQ(Bound("Forward").keys[0], "W") << "what was not changed keeps its default";

  engine::Input::SetKey("Left Ctrl", true);
  EXPECT_TRUE(ControlBindings::Held("Fire1"));
  engine::Input::SetKey("Left Ctrl", false);
  // The default key J must have been replaced, not merely joined by the new one.
  engine::Input::SetKey("J", true);
  EXPECT_FALSE(ControlBindings::Held("Fire1"));
}

// Without a Load there is no file to write to, so Save reports false, yet the change still holds
// in memory.
TEST_F(ControlBindingsTest, WithoutALoadNothingIsWritten) {
  ControlBindings::SetKey("Fire1", 0, "G");
  EXPECT_FALSE(ControlBindings::Save());
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(Bound("Fire1").keys[0], "G");
}

TEST_F(ControlBindingsTest, AKeyOrPadButtonOnTwoActionsIsAConflict) {
  // Each change collides with a default: J and the pad's a belong to Fire1, and the key A belongs
  // to SteerLeft.
  ControlBindings::SetKey("Fire2", 1, "J");
  ControlBindings::SetPad("Health", "a");
  ControlBindings::SetKey("Nitro", 1, "A");  // the key A, not the pad's a
  const auto conflicts = ControlBindings::Conflicts();
  ASSERT_EQ(conflicts.size(), 3u);
  // A set, so the order in which conflicts are reported doesn't matter; the order of the actions
  // inside one conflict still does.
  std::set<std::pair<std::string, std::vector<std::string>>> found;
  for (const auto& conflict : conflicts) found.insert({conflict.input, conflict.actions});
  // The key A and the pad's A are two conflicts, not one.
  EXPECT_EQ(
      found,
      (std::set<std::pair<std::string, std::vector<std::string>>>{
          {"J", {"Fire1", "Fire2"}}, {"A", {"Fire1", "Health"}}, {"A", {"SteerLeft", "Nitro"}}}));

  ControlBindings::RestoreDefaults();
  EXPECT_TRUE(ControlBindings::Conflicts().empty());
  EXPECT_EQ(Bound("Fire2").keys[1], "");
}

TEST_F(ControlBindingsTest, NonsenseIsNotBound) {
  // One bad value per call: an overlong key name, a slot that doesn't exist, an unknown pad button
  // and an unknown action. None may change a binding or throw.
  ControlBindings::SetKey("Fire1", 0, std::string(200, 'x'));
  ControlBindings::SetKey("Fire1", 5, "G");
  ControlBindings::SetPad("Fire1", "rm -rf /");
  ControlBindings::SetKey("NoSuchAction", 0, "G");
  EXPECT_EQ(Bound("Fire1").keys[0], "J");
  EXPECT_EQ(Bound("Fire1").pad, "a");
  EXPECT_FALSE(ControlBindings::Held("NoSuchAction"));
}

struct BadFile {
  const char* name;
  std::string content;
  // Part of the expected log line; rows about a single entry look for the action's name.
  const char* logged;
  const char* action;        // that keeps its default
  // Left empty by rows whose file holds nothing worth keeping, which skips the check for a rebound
  // action.
  const char* changed = "";  // an action the file rebinds all the same, to "F"
};

class BadControlsFileTest : public ControlBindingsTest,
                            public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadControlsFileTest, IsLoggedAndPlaysWithTheDefaults) {
  const BadFile& c = GetParam();
  Write(c.content);
  // False means that something was wrong, not that nothing was read: the good entries of the same
  // file still apply, as the check on c.changed shows.
  EXPECT_FALSE(ControlBindings::Load(file()));
  EXPECT_TRUE(engine::Log::CapturedContains(c.logged)) << c.logged;
  EXPECT_TRUE(engine::Log::CapturedContains("Controls: " + file().string()));
  // Compared with Defaults() rather than with literals, so the rows stay right if a default key
  // changes.
  const ControlBindings::Action* defaults = nullptr;
  for (const auto& action : ControlBindings::Defaults())
    if (action.action == c.action) defaults = &action;
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(Bound(c.action).keys, defaults->keys);
  EXPECT_EQ(Bound(c.action).pad, defaults->pad);
  if (*c.changed) {
    EXPECT_EQ(Bound(c.changed).keys[0], "F");
  }
  // The next change writes a whole, readable file again.
  ControlBindings::SetKey("Fire2", 0, "L");
  Restart();
  EXPECT_TRUE(ControlBindings::Load(file()));
  EXPECT_EQ(Bound("Fire2").keys[0], "L");
}

// DeeplyNested opens 100000 lists and closes none, so the reader has to give up with a log line
// instead of recursing until the stack runs out. UnknownPad and UnknownAction pair a bad entry
// with a good one: Fire1 keeps its default while Fire2 still becomes F.
INSTANTIATE_TEST_SUITE_P(
    Files, BadControlsFileTest,
    ::testing::Values(
        BadFile{"NotJson", "{{{ bindings", "default controls", "Forward"},
        BadFile{"Empty", "", "default controls", "Forward"},
        BadFile{"AList", "[1, 2]", "no \"bindings\" object", "Forward"},
        BadFile{"DeeplyNested", std::string(100000, '['), "default controls", "Forward"},
        BadFile{"KeysNotAList", R"({"bindings": {"Forward": {"keys": "W"}}})", "'Forward'",
                "Forward"},
        BadFile{"ThreeKeys", R"({"bindings": {"Forward": {"keys": ["A", "B", "C"]}}})", "'Forward'",
                "Forward"},
        BadFile{"ControlCharacters", R"({"bindings": {"Forward": {"keys": ["\u0007"]}}})",
                "'Forward'", "Forward"},
        BadFile{"UnknownPad",
                R"({"bindings": {"Fire1": {"pad": "; rm -rf ~"}, "Fire2": {"keys": ["F"]}}})",
                "'Fire1'", "Fire1", "Fire2"},
        BadFile{"UnknownAction",
                R"({"bindings": {"Fly": {"keys": ["G"]}, "Nitro": {"keys": ["F"]}}})",
                "no action 'Fly'", "Forward", "Nitro"},
        BadFile{"EntryNotAnObject", R"({"bindings": {"Health": 7}})", "'Health' is not an object",
                "Health"}),
    [](const auto& test) { return TestName(test.param.name); });

TEST_F(ControlBindingsTest, AFolderInPlaceOfTheFileIsLogged) {
  // Makes a folder that is itself called controls.json, so the path exists but can be neither read
  // nor replaced as a file.
  fs::create_directories(file());
  EXPECT_FALSE(ControlBindings::Load(file()));
  EXPECT_TRUE(engine::Log::CapturedContains("not a regular file"));
  EXPECT_EQ(Bound("Forward").keys[0], "W");
  ControlBindings::SetKey("Fire1", 0, "G");  // cannot replace a folder: kept for the run
  EXPECT_TRUE(engine::Log::CapturedContains("last only for this run"));
  EXPECT_EQ(Bound("Fire1").keys[0], "G");
}

}  // namespace
