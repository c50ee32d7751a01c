/*
 * Builds small user interface trees in code, runs the layout check on them and compares the
 * described findings with what a player would see go wrong. The fixture makes one canvas stretched
 * over the screen, and the helpers hang boxes, labels and buttons on it by centre and size.
 * Creation order is part of each test, since a later sibling is drawn over an earlier one.
 * Findings are matched as text, so the tests depend on the wording and the object paths that
 * Describe gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/render/LayoutCheck.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A small screen as a layout gets it wrong: a lock note drawn in its button's name, a text
// longer than its box, a button under a picture and a title half under a banner strip; beside them
// what is meant to touch: a label in its button, a badge on a button, and a screen hidden under an
// opaque panel.
class LayoutCheckTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas_ = &GameObject::Create("canvas");
    canvas_->AddComponent<Canvas>();
    RectTransform::AddTo(*canvas_, {0, 0}, {1, 1}, {0, 0});
  }

  // Both anchors sit at the parent's middle, so centre is an offset from there and size is the
  // full extent. For example, centre {190, 50} with size {40, 40} spans 170 to 210 across and 30
  // to 70 up. Without a parent the object goes directly under the canvas.
  GameObject& At(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size) {
    auto& object = GameObject::Create(name, parent ? parent : canvas_);
    auto& rect = RectTransform::AddTo(object, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    rect.anchoredPosition = centre;
    return object;
  }
  GameObject& Label(const std::string& name, GameObject* parent, glm::vec2 centre, glm::vec2 size,
                    const std::string& words, int fontSize = 30) {
    auto& object = At(name, parent, centre, size);
    auto& text = object.AddComponent<Text>();
    text.text = words;
    text.fontSize = fontSize;
    return object;
  }
  GameObject& ButtonAt(const std::string& name, glm::vec2 centre, glm::vec2 size) {
    auto& object = At(name, nullptr, centre, size);
    object.AddComponent<Image>();
    object.AddComponent<Button>();
    return object;
  }
  // Each call checks the tree as it is now, so a test can change an object and ask again.
  static std::vector<std::string> Found(glm::vec2 window = {1920, 1080}) {
    std::vector<std::string> lines;
    for (const LayoutFinding& finding : CheckLayout(window)) lines.push_back(finding.Describe());
    return lines;
  }
  // Both fragments must be in the same line. When b is left out, a alone decides.
  static bool Has(const std::vector<std::string>& lines, const std::string& a,
                  const std::string& b = {}) {
    for (const std::string& line : lines)
      if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
  }

  GameObject* canvas_ = nullptr;
};

// The button reaches 200 across and 60 up, while the badge spans 170 to 210 and 30 to 70, so it
// hangs over the corner. Such an overlap passes because sitsOn names the object it is meant to lie
// on.
TEST_F(LayoutCheckTest, DesignedPlacementsPass) {
  auto& play = ButtonAt("play", {0, 0}, {400, 120});
  Label("label", &play, {0, 0}, {380, 100}, "PLAY");
  auto& badge = At("badge", nullptr, {190, 50}, {40, 40});
  badge.AddComponent<Image>().sprite = "plain";
  // The count needs its own sitsOn entry, as it overlaps the button just as its badge does.
  Label("count", &badge, {0, 0}, {40, 40}, "3", 20).GetComponent<RectTransform>()->sitsOn = {
      "play"};
  badge.GetComponent<RectTransform>()->sitsOn = {"play"};
  EXPECT_TRUE(Found().empty()) << ::testing::PrintToString(Found());
}

// Four faults are planted and the size check demands exactly four findings, so a false alarm fails
// the test too, such as one about a label inside its own button.
TEST_F(LayoutCheckTest, FlagsTheKnownFaults) {
  auto& mode = ButtonAt("survivalMode", {-500, 0}, {380, 300});
  Label("name", &mode, {0, 0}, {380, 300}, "SURVIVAL", 40);
  Label("lock", &mode, {0, 0}, {380, 300}, "WIN 3 LEVELS", 22);
  Label("offer", nullptr, {300, 300}, {200, 40}, "NOT ENOUGH COINS TO BUY THIS", 30);
  ButtonAt("buy", {300, -200}, {300, 100});
  // The banner covers heights -210 to -150 of a button that spans -250 to -150. Taking no clicks
  // doesn't excuse it: what counts is that it is drawn on top.
  At("banner", nullptr, {300, -180}, {600, 60}).AddComponent<Image>().raycastTarget = false;
  Label("garageTitle", nullptr, {-300, 440}, {600, 100}, "GARAGE", 70);
  At("blackBar", nullptr, {0, 500}, {1920, 80}).AddComponent<Image>().color = Color::Black();
  // One window is 16:9 and the other 4:3, so the findings must not depend on the screen's shape.
  for (const glm::vec2 window : {glm::vec2(1280, 720), glm::vec2(2048, 1536)}) {
    const std::vector<std::string> found = Found(window);
    EXPECT_TRUE(Has(found, "overlap: canvas/survivalMode/name and canvas/survivalMode/lock"))
        << ::testing::PrintToString(found);
    EXPECT_TRUE(Has(found, "text does not fit: canvas/offer")) << ::testing::PrintToString(found);
    EXPECT_TRUE(Has(found, "covered: canvas/buy under canvas/banner"))
        << ::testing::PrintToString(found);
    EXPECT_TRUE(Has(found, "covered: canvas/garageTitle under canvas/blackBar"))
        << ::testing::PrintToString(found);
    EXPECT_EQ(found.size(), 4u) << ::testing::PrintToString(found);
  }
}

// The button and the clashing label overlap, yet nothing is reported while the panel, created last
// and as large as the screen, has alpha 1. At 0.96 the same tree gives findings.
TEST_F(LayoutCheckTest, WhatAnOpaquePanelHidesIsNotSeen) {
  auto& under = ButtonAt("under", {0, 0}, {400, 120});
  Label("label", &under, {0, 0}, {400, 120}, "PLAY");
  Label("clash", nullptr, {0, 0}, {400, 120}, "PLAY");
  auto& panel = At("panel", nullptr, {0, 0}, {1920, 1080});
  panel.AddComponent<Image>().color = {0.1f, 0.1f, 0.1f, 1.0f};
  EXPECT_TRUE(Found().empty()) << ::testing::PrintToString(Found());

  // See-through, the screen behind shows under the panel.
  panel.GetComponent<Image>()->color.a = 0.96f;
  // The cover isn't named in the search, because both the clashing label and the panel lie over
  // this button.
  EXPECT_TRUE(Has(Found(), "covered: canvas/under under")) << ::testing::PrintToString(Found());
  EXPECT_TRUE(Has(Found(), "covered: canvas/clash under canvas/panel"))
      << ::testing::PrintToString(Found());
}

TEST_F(LayoutCheckTest, TextIsMeasuredAsTheWindowWrapsIt) {
  // Wide enough once it breaks at its space; a single long word never is.
  Label("twoLines", nullptr, {0, 200}, {200, 110}, "REPAIR CAR", 40);
  // With no space to break at, this word has to fit the 120 width on one line.
  Label("oneWord", nullptr, {0, -200}, {120, 90}, "CONGRATULATIONS", 40);
  const std::vector<std::string> found = Found();
  EXPECT_FALSE(Has(found, "twoLines")) << ::testing::PrintToString(found);
  EXPECT_TRUE(Has(found, "text does not fit: canvas/oneWord")) << ::testing::PrintToString(found);
}

TEST_F(LayoutCheckTest, AWordALittleTooLongShrinksToFit) {
  // "GESCHWINDIGKEIT" at 40 px is about 330 px wide: at 60 % of that it fits 260, never 150.
  Label("shrinks", nullptr, {0, 200}, {260, 60}, "GESCHWINDIGKEIT", 40);
  // Shrunk to 60 %, the word is still about 198 wide (330 * 0.6), which is more than 150 but less
  // than the 260 of the box above.
  Label("tooLong", nullptr, {0, -200}, {150, 60}, "GESCHWINDIGKEIT", 40);
  const std::vector<std::string> found = Found();
  EXPECT_FALSE(Has(found, "shrinks")) << ::testing::PrintToString(found);
  EXPECT_TRUE(Has(found, "text does not fit: canvas/tooLong")) << ::testing::PrintToString(found);
}

}  // namespace
