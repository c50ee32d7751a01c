/*
 * Drives the UI components straight from code, with no drawing and no real input. A test puts a
 * component on a new object, adds listeners that record what they hear, makes a few calls, then
 * compares both the final state and the record. The record matters as much as the state: it shows
 * that a value set again, or set through a WithoutNotify call, stays silent. Press, Type and
 * EndEdit stand for the player's actions and return whether the component accepted them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class UiModelsTest : public EngineTest {};

// A refused case switches off exactly one of the four conditions, so a failing case names the
// condition that was not respected.
struct PressCase {
  const char* name;
  bool parentActive;
  bool selfActive;
  bool componentEnabled;
  bool interactable;
  bool accepted;
};

class ButtonPressTest : public EngineTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPressTest, TapReachesOnlyAnOperableButton) {
  const PressCase& c = GetParam();
  auto& panel = GameObject::Create("panel");
  // Placed under a panel so that a case can switch off the parent while the button's own object
  // stays active.
  auto& object = GameObject::Create("btnRetry", &panel);
  auto& button = object.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  button.interactable = c.interactable;
  button.SetEnabled(c.componentEnabled);
  object.SetActive(c.selfActive);
  panel.SetActive(c.parentActive);

  EXPECT_EQ(button.Press(), c.accepted);
  // The return value and the listener must agree: a refused tap may not run the listener, and an
  // accepted one runs it once.
  EXPECT_EQ(clicks, c.accepted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPressTest,
    ::testing::Values(PressCase{"Operable", true, true, true, true, true},
                      PressCase{"ParentInactive", false, true, true, true, false},
                      PressCase{"ObjectInactive", true, false, true, true, false},
                      PressCase{"ComponentDisabled", true, true, false, true, false},
                      PressCase{"NotInteractable", true, true, true, false, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(UiModelsTest, ButtonAcceptsTapsAgainOnceReactivated) {
  auto& object = GameObject::Create("btnPause");
  auto& button = object.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // The listener was added before this and must still be there after the object comes back; the
  // refused tap in between is not saved up for later.
  object.SetActive(false);
  EXPECT_FALSE(button.Press());
  object.SetActive(true);
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiModelsTest, ToggleNotifiesOnlyRealChangesAndNotWhenRestoringState) {
  auto& toggle = GameObject::Create("musicToggle").AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

  // The toggle starts on, so this first call is a real change and is heard. The repeat is silent,
  // the restore to true is silent, and the last call is a change again, which leaves two entries,
  // both false.
  toggle.SetIsOn(false);
  toggle.SetIsOn(false);
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle.isOn());
  toggle.SetIsOn(false);
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

TEST_F(UiModelsTest, ToggleTapFlipsUnlessNotInteractable) {
  auto& toggle = GameObject::Create("vibrationToggle").AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

  // A tap flips the starting state from on to off. Once interactable is false, a tap changes
  // nothing and tells nobody.
  EXPECT_TRUE(toggle.Press());
  EXPECT_FALSE(toggle.isOn());
  toggle.interactable = false;
  EXPECT_FALSE(toggle.Press());
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(UiModelsTest, SliderKeepsValueInRangeAndWholeWhenAsked) {
  struct Case {
    float min;
    float max;
    bool whole;
    float input;
    float expected;
  };
  // Whole values must also stay inside the range. For 0.5..2.5 the input 2.6 gives 2, since 3
  // would lie above the top, and 0.2 gives 1, since 0 would lie below the bottom. Limiting first
  // and rounding afterwards is not enough: 2.5 could round up to 3.
  const Case cases[] = {
      {0.0f, 1.0f, false, 0.25f, 0.25f}, {0.0f, 1.0f, false, 1.5f, 1.0f},
      {0.0f, 1.0f, false, -2.0f, 0.0f},  {0.0f, 10.0f, true, 3.6f, 4.0f},
      {0.0f, 10.0f, true, 3.4f, 3.0f},   {0.5f, 2.5f, true, 2.6f, 2.0f},
      {0.5f, 2.5f, true, 0.2f, 1.0f},    {-5.0f, 5.0f, false, -7.0f, -5.0f},
  };
  for (const Case& c : cases) {
    // A new slider for each row, so that no range or value carries over from the row before.
    auto& slider = GameObject::Create("slider").AddComponent<Slider>();
    slider.SetRange(c.min, c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.input);
    EXPECT_FLOAT_EQ(slider.value(), c.expected)
        << c.min << ".." << c.max << (c.whole ? " whole" : "") << " given " << c.input;
  }
}

TEST_F(UiModelsTest, SliderNotifiesTheFittedValueOnlyWhenItChanges) {
  auto& slider = GameObject::Create("volumeSlider").AddComponent<Slider>();
  std::vector<float> heard;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  // The range is 0..1 by default, so 3.0 is fitted to 1.0, and listeners hear the fitted value,
  // not the one passed in.
  slider.SetValue(3.0f);
  slider.SetValue(1.0f);  // already at the top
  slider.SetValueWithoutNotify(0.2f);
  EXPECT_FLOAT_EQ(slider.value(), 0.2f);
  // A change of range can notify too: 0.2 lies below the new minimum and becomes 0.5, the second
  // entry in the record.
  slider.SetRange(0.5f, 1.0f);  // pulls the value into the new range
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.5f}));
}

TEST_F(UiModelsTest, SliderRefusesBadRangeAndNonNumbers) {
  auto& slider = GameObject::Create("sensitivitySlider").AddComponent<Slider>();
  slider.SetValue(0.4f);
  // Minimum above maximum: the whole call is refused and both old limits stay, rather than one of
  // them being taken over.
  slider.SetRange(2.0f, 1.0f);
  // NaN compares false with everything, so a plain range check would let it through. It has to be
  // refused by itself, leaving 0.4 in place.
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.minValue(), 0.0f);
  EXPECT_FLOAT_EQ(slider.maxValue(), 1.0f);
  EXPECT_FLOAT_EQ(slider.value(), 0.4f);
  EXPECT_TRUE(Log::CapturedContains("ignored the range"));
  EXPECT_TRUE(Log::CapturedContains("not a number"));
}

TEST_F(UiModelsTest, ScrollbarSnapsToItsSteps) {
  struct Case {
    int steps;
    float input;
    float expected;
  };
  // With n steps the allowed values lie 1 / (n - 1) apart. Three steps allow 0, 0.5 and 1, so 0.6
  // gives 0.5; five steps lie 0.25 apart, so 0.3 gives 0.25. Zero steps means no snapping, but the
  // value is still held within 0..1.
  const Case cases[] = {{2, 0.2f, 0.0f}, {2, 0.8f, 1.0f}, {0, 0.2f, 0.2f},
                        {0, 1.5f, 1.0f}, {3, 0.6f, 0.5f}, {5, 0.3f, 0.25f}};
  for (const Case& c : cases) {
    auto& scrollbar = GameObject::Create("soundToggle").AddComponent<Scrollbar>();
    scrollbar.SetNumberOfSteps(c.steps);
    scrollbar.SetValue(c.input);
    EXPECT_FLOAT_EQ(scrollbar.value(), c.expected) << c.steps << " steps given " << c.input;
  }
}

TEST_F(UiModelsTest, ScrollbarSwitchNotifiesOnlyWhenItFlips) {
  auto& scrollbar = GameObject::Create("soundToggle").AddComponent<Scrollbar>();
  // Two steps turn the scrollbar into a switch that can only be 0 or 1.
  scrollbar.SetNumberOfSteps(2);
  std::vector<float> heard;
  scrollbar.onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  scrollbar.SetValue(0.8f);
  scrollbar.SetValue(0.9f);  // still on
  // Snaps like SetValue, so 0.2 is stored as 0; only the notice is left out. The next
  // SetValue(1.0f) is then a real flip and is heard.
  scrollbar.SetValueWithoutNotify(0.2f);
  EXPECT_FLOAT_EQ(scrollbar.value(), 0.0f);
  scrollbar.SetValue(1.0f);
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(UiModelsTest, InputFieldCutsAtTheLimitWithoutSplittingCharacters) {
  auto& field = GameObject::Create("nameField").AddComponent<InputField>();
  field.SetCharacterLimit(4);
  // The limit counts characters, not bytes: the third letter takes two bytes in UTF-8, so the four
  // characters kept are five bytes long. A cut by bytes would lose the space.
  field.SetText("Zoë Racer");
  EXPECT_EQ(field.text(), "Zoë ");
  // Lowering the limit also shortens text that is already there.
  field.SetCharacterLimit(2);
  EXPECT_EQ(field.text(), "Zo");
  // Zero stands for no limit, not for an empty field.
  field.SetCharacterLimit(0);
  field.SetText("no limit at all");
  EXPECT_EQ(field.text(), "no limit at all");
}

TEST_F(UiModelsTest, InputFieldTypingAndEndEditNeedAnOperableField) {
  auto& field = GameObject::Create("nameField").AddComponent<InputField>();
  field.SetCharacterLimit(5);
  std::vector<std::string> changed;
  std::vector<std::string> ended;
  field.onValueChanged.AddListener([&](std::string t) { changed.push_back(t); });
  field.onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });

  EXPECT_TRUE(field.Type("Ace"));
  // Typing appends: "Ace" plus "Driver" is cut at five characters to "AceDr", and listeners get
  // the whole new text rather than the typed part.
  EXPECT_TRUE(field.Type("Driver"));
  // The field still accepts the input and returns true, but the text stays the same, so
  // onValueChanged is not called.
  EXPECT_TRUE(field.Type("!"));  // full: nothing changes
  EXPECT_TRUE(field.EndEdit());
  field.interactable = false;
  EXPECT_FALSE(field.Type("x"));
  EXPECT_FALSE(field.EndEdit());

  EXPECT_EQ(field.text(), "AceDr");
  EXPECT_EQ(changed, (std::vector<std::string>{"Ace", "AceDr"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"AceDr"}));
}

// The parent's rectangle is the frame for the child's anchors, so the expected values build on
// each other from the canvas down.
TEST_F(UiModelsTest, RectTransformLaysOutThroughItsParents) {
  auto& root = GameObject::Create("Canvas");
  root.AddComponent<Canvas>();
  root.AddComponent<RectTransform>();
  auto& panel = GameObject::Create("panel", &root);
  auto& panelRect = panel.AddComponent<RectTransform>();
  panelRect.anchorMin = {0.0f, 0.0f};
  panelRect.anchorMax = {1.0f, 1.0f};
  panelRect.sizeDelta = {-100.0f, -100.0f};  // 50 px margin all round
  auto& badge = GameObject::Create("badge", &panel);
  auto& badgeRect = badge.AddComponent<RectTransform>();
  // Equal anchors pin the badge to one point, the panel's far corner at (50 + 900, 50 + 400) =
  // (950, 450), and sizeDelta is then its plain size.
  badgeRect.anchorMin = badgeRect.anchorMax = {1.0f, 1.0f};
  badgeRect.pivot = {1.0f, 1.0f};
  badgeRect.anchoredPosition = {-10.0f, -10.0f};
  badgeRect.sizeDelta = {200.0f, 100.0f};

  const glm::vec2 canvas{1000.0f, 500.0f};
  EXPECT_EQ(root.GetComponent<RectTransform>()->ScreenRect(canvas),
            (Rect{0.0f, 0.0f, 1000.0f, 500.0f}));
  // Stretched anchors add sizeDelta to the parent's size: 1000 - 100 = 900 and 500 - 100 = 400,
  // centred in the canvas.
  EXPECT_EQ(panelRect.ScreenRect(canvas), (Rect{50.0f, 50.0f, 900.0f, 400.0f}));
  // The pivot lands at (950 - 10, 450 - 10) = (940, 440). As it is the badge's own far corner, the
  // full size comes off: 940 - 200 = 740 and 440 - 100 = 340.
  EXPECT_EQ(badgeRect.ScreenRect(canvas), (Rect{740.0f, 340.0f, 200.0f, 100.0f}));
}

TEST_F(UiModelsTest, RectTransformCentresOnItsPivot) {
  auto& object = GameObject::Create("killPopUp");
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchoredPosition = {20.0f, -30.0f};
  rect.sizeDelta = {100.0f, 40.0f};
  // Anchors and pivot are left at their centred defaults: the middle (400, 300) moves to (420,
  // 270), and half the size comes off, giving (370, 250).
  EXPECT_EQ(rect.ScreenRect({800.0f, 600.0f}), (Rect{370.0f, 250.0f, 100.0f, 40.0f}));
}

TEST_F(UiModelsTest, AnimatorPlayRecordsTheStateAndRefusesAnEmptyName) {
  auto& animator = GameObject::Create("healthRecoveryButton").AddComponent<Animator>();
  animator.Play("Pulse");
  // An empty name is logged and otherwise ignored, so the state played before stays current.
  animator.Play("");
  EXPECT_EQ(animator.currentState(), "Pulse");
  EXPECT_TRUE(Log::CapturedContains("unnamed state"));
}

}  // namespace
