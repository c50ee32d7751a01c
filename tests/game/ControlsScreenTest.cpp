/*
 * Works the controls screen through the real menu: cells are pressed, a key or pad button is
 * offered to the waiting capture, and the cell text, the colours and the stored bindings are
 * compared. Start loads the bindings before it opens the menu, and Restart repeats that on a new
 * engine, so what the screen shows afterwards comes from the saved file. A derived fixture adds
 * UiKeyboard to reach the same cells by Tab and by gamepad. The last test checks the hint text
 * built from the bindings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Input.h"
#include "frontend/UiKeyboard.h"
#include "frontend/settings/ControlBindings.h"
#include "frontend/settings/ControlsScreen.h"
#include "frontend/settings/KeyHintText.h"
#include "persistence/PersistentKeys.h"
#include "support/MenuFixture.h"
#include "support/TestNames.h"

namespace {

namespace fs = std::filesystem;
using game::ControlBindings;
using Kind = engine::Input::Pressed::Kind;

// The menu's controls screen, opened from the settings as a player opens it, on bindings
// kept in a folder of the test's own.
class ControlsScreenTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("carcombat-controls-screen-" + TestName(test->name()));
    fs::remove_all(dir_);
    // Comes after the folder is cleared, so Load finds no file and the screen opens on the
    // defaults.
    Start();
  }
  void TearDown() override {
    MenuTest::TearDown();
    fs::remove_all(dir_);
  }

  // As the game starts: the bindings read, the menu up, the controls screen open.
  void Start() {
    ControlBindings::Load(dir_ / "controls.json");
    game::keys::privacyPolicy.Set(1);
    OpenMenu();
    ASSERT_TRUE(Press("settingsButton"));
    ASSERT_TRUE(Press("controlsButton"));
    ASSERT_TRUE(Shown("controlsPanel"));
  }
  void Restart() {
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    // Registered again for the new engine, before Start opens the menu.
    RegisterGameScenes();
    Start();
  }
  // Looked up afresh on each call, because Restart destroys the panel along with its engine.
  static game::ControlsScreen& screen() {
    return *Find("controlsPanel")->GetComponent<game::ControlsScreen>();
  }
  // The key or pad button the player presses next, as the window hands it over.
  void Send(Kind kind, const std::string& name) {
    // OfferCapture reports whether a cell was waiting, so a press that nobody asked for fails
    // here. The frame after it lets the screen act on the input.
    ASSERT_TRUE(engine::Input::OfferCapture({kind, name})) << "nothing waits for " << name;
    Frames(1);
  }
  static engine::Text* LabelOf(const std::string& cell) {
    engine::GameObject* object = Find(cell);
    engine::GameObject* label = object ? object->FindChild("label") : nullptr;
    return label ? label->GetComponent<engine::Text>() : nullptr;
  }
  // A missing cell yields a text that matches no binding, so the comparison fails readably instead
  // of following a null pointer.
  static std::string Cell(const std::string& name) {
    const engine::Text* text = LabelOf(name);
    return text ? text->text : "<missing>";
  }

  fs::path dir_;
};

TEST_F(ControlsScreenTest, ListsEveryActionWithItsKeysAndPadButton) {
  // Two key slots and one pad slot for each action: 17 actions make 51 cells.
  EXPECT_EQ(screen().cells.size(), ControlBindings::All().size() * 3);
  EXPECT_EQ(Find("Forward_row")->FindChild("actionLabel")->GetComponent<engine::Text>()->text,
            "THROTTLE");
  EXPECT_EQ(Cell("Forward_key0"), "W");
  EXPECT_EQ(Cell("Forward_key1"), "Up");
  EXPECT_EQ(Cell("Forward_pad"), "RT");
  EXPECT_EQ(Cell("Nitro_key0"), "Left Shift");
  EXPECT_EQ(Cell("Nitro_pad"), "X");
  // A dash stands for an empty binding, which the table itself keeps as an empty string.
  EXPECT_EQ(Cell("Stunt6_pad"), "-");
  EXPECT_EQ(TextOf("controlsConflicts"), "");
}

TEST_F(ControlsScreenTest, AKeyPressedOnTheScreenIsBoundAndSurvivesARestart) {
  ASSERT_TRUE(Press("Fire1_key0"));
  EXPECT_TRUE(screen().waiting());
  EXPECT_EQ(Cell("Fire1_key0"), "...");
  EXPECT_NE(TextOf("controlsPrompt").find("BULLETS"), std::string::npos);
  Send(Kind::Key, "G");
  EXPECT_FALSE(screen().waiting());
  EXPECT_EQ(Cell("Fire1_key0"), "G");
  ASSERT_TRUE(Press("Fire1_pad"));
  Send(Kind::Key, "T");  // a pad cell waits on for a pad button
  EXPECT_TRUE(screen().waiting());
  // The cell shows a short label for the stored name: rightstick appears as R3.
  Send(Kind::PadButton, "rightstick");
  EXPECT_EQ(Cell("Fire1_pad"), "R3");

  Restart();
  EXPECT_EQ(Cell("Fire1_key0"), "G");
  EXPECT_EQ(Cell("Fire1_pad"), "R3");
  // The restored binding has to work in play too, not only be displayed.
  engine::Input::SetKey("G", true);
  EXPECT_TRUE(ControlBindings::Held("Fire1"));
}

TEST_F(ControlsScreenTest, EscapeKeepsTheBindingAndBackspaceClearsIt) {
  ASSERT_TRUE(Press("Pause_key1"));
  Send(Kind::Key, "Escape");
  EXPECT_FALSE(screen().waiting());
  EXPECT_EQ(Cell("Pause_key1"), "P");
  EXPECT_TRUE(Shown("controlsPanel")) << "the Escape went to the capture, not the screen";
  ASSERT_TRUE(Press("Pause_key1"));
  Send(Kind::Key, "Backspace");
  EXPECT_EQ(Cell("Pause_key1"), "-");
  ASSERT_TRUE(Press("Pause_pad"));
  // Backspace clears a pad cell although it comes from the keyboard, while an ordinary key such as
  // T leaves the cell waiting.
  Send(Kind::Key, "Backspace");
  EXPECT_EQ(Cell("Pause_pad"), "-");
  EXPECT_EQ(ControlBindings::Find("Pause")->pad, "");
}

TEST_F(ControlsScreenTest, ConflictsAreShownUntilTheDefaultsAreRestored) {
  ASSERT_TRUE(Press("Fire2_key1"));
  Send(Kind::Key, "J");
  EXPECT_EQ(TextOf("controlsConflicts"), "J is bound to BULLETS, MISSILES");
  // Reads the colour at the moment of the call, so the same helper serves before and after the
  // reset.
  const auto colour = [](const std::string& name) { return LabelOf(name)->color; };
  EXPECT_EQ(colour("Fire1_key0"), screen().conflictColour);
  EXPECT_EQ(colour("Fire2_key1"), screen().conflictColour);
  // Only the cells that share the input are marked, not the whole row of the action.
  EXPECT_EQ(colour("Fire2_key0"), screen().normalColour);

  ASSERT_TRUE(Press("resetControlsButton"));
  EXPECT_EQ(TextOf("controlsConflicts"), "");
  EXPECT_EQ(Cell("Fire2_key1"), "-");
  EXPECT_EQ(colour("Fire1_key0"), screen().normalColour);
  // Proves that the reset was saved as well: otherwise the J bound above would return from the
  // file.
  Restart();
  EXPECT_EQ(Cell("Fire2_key1"), "-") << "the defaults are what is kept";
}

TEST_F(ControlsScreenTest, BackLeadsToTheSettings) {
  ASSERT_TRUE(Press("closeControlsButton"));
  EXPECT_FALSE(Shown("controlsPanel"));
  EXPECT_TRUE(Shown("settingsPanel"));
}

class ControlsScreenKeysTest : public ControlsScreenTest {
 protected:
  void SetUp() override {
    ControlsScreenTest::SetUp();
    // Added once the screen is open; the frames let the component start before the first key is
    // tapped.
    engine::GameObject::Create("keys").AddComponent<game::UiKeyboard>();
    Frames(2);
  }
  // Down and up get a frame each, so that two taps of the same key count as two presses rather
  // than one long hold.
  void TapKey(const char* key) {
    engine::Input::SetKey(key, true);
    Frames(1);
    engine::Input::SetKey(key, false);
    Frames(1);
  }
  void TapPad(const char* button) {
    engine::Input::SetPadButton(button, true);
    Frames(1);
    engine::Input::SetPadButton(button, false);
    Frames(1);
  }
};

// Tab walks every cell and both buttons (53 stops, a prime, so coming back to the first
// cell after 53 more shows that the walk holds all of them) and Return presses one.
TEST_F(ControlsScreenKeysTest, TheKeyboardReachesEveryCell) {
  // 51 cells and the two buttons, reset and close, make 53.
  const std::size_t stops = screen().cells.size() + 2;
  ASSERT_EQ(stops, 53u);
  TapKey("Tab");
  // The Tab before the loop lands on the first cell. If one stop were missing, 53 more steps round
  // a ring of 52 would end one past it, and Return would open the wrong cell.
  for (std::size_t i = 0; i < stops; ++i) TapKey("Tab");
  TapKey("Return");
  ASSERT_TRUE(screen().waiting());
  EXPECT_EQ(Cell("Forward_key0"), "...");
  Send(Kind::Key, "I");
  EXPECT_EQ(ControlBindings::Find("Forward")->keys[0], "I");
  // Nothing is being captured any more, so this Escape reaches the screen and closes it.
  TapKey("Escape");
  EXPECT_FALSE(Shown("controlsPanel"));
}

TEST_F(ControlsScreenKeysTest, AGamepadBindsWithTheDPadAndA) {
  // Three steps down end on Forward's pad cell, which the "..." below confirms.
  TapPad("dpdown");
  TapPad("dpdown");
  TapPad("dpdown");
  TapPad("a");
  ASSERT_TRUE(screen().waiting());
  EXPECT_EQ(Cell("Forward_pad"), "...");
  Send(Kind::PadButton, "leftshoulder");
  EXPECT_EQ(ControlBindings::Find("Forward")->pad, "leftshoulder");
  // With the capture over, b acts as back again and closes the screen.
  TapPad("b");
  EXPECT_FALSE(Shown("controlsPanel"));
}

// Needs no menu, only an engine of its own, whose bindings start on the defaults.
TEST(KeyHintTextTest, NamesTheBoundKeysAndLeavesOtherBraces) {
  engine::Engine engine;
  EXPECT_EQ(game::KeyHintText::Format("Drive with {Forward} / {Reverse}, {Stunt1} to {Stunt6}"),
            "Drive with W / S, 1 to 6");
  ControlBindings::SetKey("Forward", 0, "");
  // With the first slot empty the hint falls back to the second key.
  EXPECT_EQ(game::KeyHintText::Format("{Forward}"), "Up");
  ControlBindings::SetKey("Forward", 1, "");
  // RT is held as Forward's stick input, not as its pad button, so it doesn't fill the hint.
  EXPECT_EQ(game::KeyHintText::Format("{Forward}"), "") << "no key, no pad button";
  // Only the name of a known action is replaced: {Health} becomes H, while {Fly} and the unclosed
  // brace stay as written.
  EXPECT_EQ(game::KeyHintText::Format("{Fly} {Health} {"), "{Fly} H {");
}

}  // namespace
