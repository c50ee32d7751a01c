/*
 * Checks how window events become held keys, mouse buttons, clicks on widgets and requests to
 * quit. A test builds widgets on a canvas, sends SDL events through the router with a window size,
 * then reads Input, the widgets or click counters. The router converts window pixels to canvas
 * units and gives a press to the topmost target, or to the fire buttons when nothing is hit.
 * UiPointer holds the pressed widget between press and release, and can also tap a button
 * directly. The later groups cover pictures that lie over buttons.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/window/InputRouter.h"
#include "engine/window/UiPointer.h"
#include "support/EngineFixture.h"
#include "support/SdlKeys.h"
#include "support/TestNames.h"

using namespace engine;

namespace {

// Takes window pixels with rows counted from the top, as SDL reports them; the rest of the event
// stays zero.
SDL_Event MouseEvent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Carries no button: whether a move is a drag depends on the press sent before it.
SDL_Event MotionEvent(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// A 1920x1080 canvas shown in a 960x540 window: half a pixel per canvas unit, and window
// rows counted from the top.
class InputRouterTest : public EngineTest {
 protected:
  static constexpr int kWidth = 960;
  static constexpr int kHeight = 540;

  void SetUp() override {
    EngineTest::SetUp();
    canvas = &MakeCanvas("HUDCanvas", 0);
  }

  // Canvases with a higher sorting order are drawn later and get the pointer first, whatever order
  // they were made in.
  static GameObject& MakeCanvas(const std::string& name, int sortingOrder) {
    auto& object = GameObject::Create(name);
    object.AddComponent<RectTransform>();
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object;
  }

  // Placed by its lower-left corner in canvas units.
  template <class Widget>
  static Widget& Place(GameObject& parent, const std::string& name, glm::vec2 corner,
                       glm::vec2 size) {
    auto& object = GameObject::Create(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // With anchors and pivot at the parent's lower-left corner, anchoredPosition is the distance
    // between the two corners and sizeDelta is the full size.
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
    rect.anchoredPosition = corner;
    rect.sizeDelta = size;
    return object.AddComponent<Widget>();
  }

  // Returns the router's answer, which is true only for events that ask to quit in the tests
  // below.
  bool Send(const SDL_Event& event, int width = kWidth, int height = kHeight) {
    return router.Handle(event, width, height);
  }
  void Click(int x, int y, int width = kWidth, int height = kHeight) {
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y), width, height);
    Send(MouseEvent(SDL_MOUSEBUTTONUP, x, y), width, height);
  }
  // The listener keeps a reference to the counter, and so does the caller, so the counter must
  // never move.
  int& Counter(Button& button) {
    int& clicks = clicks_.emplace_back(0);
    button.onClick.AddListener([&clicks] { ++clicks; });
    return clicks;
  }

  InputRouter router;
  GameObject* canvas = nullptr;
  // A deque, because adding at its end leaves references to older elements valid; a vector could
  // move them.
  std::deque<int> clicks_;
};

struct KeyCase {
  SDL_Scancode place;
  SDL_Keycode layoutKey;  // what the player's layout prints there
  const char* placeName;
  const char* layout;
};

class InputRouterKeyTest : public InputRouterTest, public ::testing::WithParamInterface<KeyCase> {};

// Keys are held by their place, whatever the layout prints on them.
TEST_P(InputRouterKeyTest, KeyHoldsItsPlaceUntilReleased) {
  const KeyCase& c = GetParam();
  Send(KeyEvent(SDL_KEYDOWN, c.layoutKey, c.place));
  EXPECT_TRUE(Input::GetKey(c.placeName));
  // Skipped where label and place agree, as on a US layout. On azerty the W place prints Z, so
  // asking for Z must find nothing.
  if (std::string(SDL_GetKeyName(c.layoutKey)) != c.placeName) {
    EXPECT_FALSE(Input::GetKey(SDL_GetKeyName(c.layoutKey))) << "not by the layout's label";
  }
  Send(KeyEvent(SDL_KEYUP, c.layoutKey, c.place));
  EXPECT_FALSE(Input::GetKey(c.placeName));
}

// The names join place and layout because W and other places may appear under several layouts, and
// GoogleTest needs names that differ.
INSTANTIATE_TEST_SUITE_P(
    Places, InputRouterKeyTest,
    ::testing::Values(KeyCase{SDL_SCANCODE_W, SDLK_w, "W", "us"},
                      KeyCase{SDL_SCANCODE_W, SDLK_z, "W", "azerty"},
                      KeyCase{SDL_SCANCODE_A, SDLK_q, "A", "azerty"},
                      KeyCase{SDL_SCANCODE_Y, SDLK_z, "Y", "qwertz"},
                      KeyCase{SDL_SCANCODE_UP, SDLK_UP, "Up", "us"},
                      KeyCase{SDL_SCANCODE_SPACE, SDLK_SPACE, "Space", "us"},
                      KeyCase{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, "Left Shift", "us"},
                      KeyCase{SDL_SCANCODE_1, SDLK_AMPERSAND, "1", "azerty"},
                      KeyCase{SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "Escape", "us"}),
    [](const auto& test) { return TestName(test.param.placeName, "_", test.param.layout); });

// A screen waiting for a key to bind gets the next one, and nothing else sees it.
TEST_F(InputRouterTest, ACaptureTakesTheNextKeyByPlace) {
  Input::StartCapture();
  Send(KeyEvent(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W));
  // The captured press never counts as held, and it ends the capture by itself.
  EXPECT_FALSE(Input::GetKey("W"));
  EXPECT_FALSE(Input::Capturing());
  const auto captured = Input::TakeCaptured();
  ASSERT_TRUE(captured.has_value());
  EXPECT_EQ(captured->kind, Input::Pressed::Kind::Key);
  EXPECT_EQ(captured->name, "W");
  EXPECT_FALSE(Input::TakeCaptured().has_value()) << "taken once";
  // Releases the captured press first, so the next one is a fresh press that must reach the game.
  Send(KeyEvent(SDL_KEYUP, SDLK_z, SDL_SCANCODE_W));
  Send(KeyEvent(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_W));
  EXPECT_TRUE(Input::GetKey("W")) << "the capture is over";
}

// The window names a place as the layout prints it; SDL's own keymap is US here.
TEST_F(InputRouterTest, KeyLabelsComeFromTheLayoutWhileTheRouterLives) {
  EXPECT_EQ(Input::KeyLabel("Left Shift"), "Left Shift");
  EXPECT_EQ(Input::KeyLabel("W"), "W");
  EXPECT_EQ(Input::KeyLabel("no such key"), "no such key");
}

TEST_F(InputRouterTest, ClosingTheWindowAsksToQuit) {
  EXPECT_TRUE(Send([] {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
  }()));
  // Closing a window arrives as a window event of its own, separate from SDL_QUIT, and must have
  // the same effect.
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_TRUE(Send(close));
  EXPECT_FALSE(Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)));
  EXPECT_FALSE(Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10)));
}

// One window size with a pixel that hits the button and one that misses it.
struct WindowCase {
  const char* name;
  int width, height;
  int x, y;  // a window pixel inside the button, rows from the top
  int outsideX, outsideY;
};

class InputRouterWindowTest : public InputRouterTest,
                              public ::testing::WithParamInterface<WindowCase> {};

// The button covers canvas x 100..300, y 100..200.
TEST_P(InputRouterWindowTest, ClickPressesTheButtonUnderThePointerOnly) {
  const WindowCase& c = GetParam();
  int& clicks = Counter(Place<Button>(*canvas, "btnPasue", {100, 100}, {200, 100}));
  // The miss goes first, so the count of 1 after the second click can come only from the hit.
  Click(c.outsideX, c.outsideY, c.width, c.height);
  EXPECT_EQ(clicks, 0);
  Click(c.x, c.y, c.width, c.height);
  EXPECT_EQ(clicks, 1);
}

// The misses are picked to catch wrong conversions. In "half", row 75 would be canvas y 150,
// inside the button, if rows were not flipped. In "letterboxed", column 75 less the border of 40
// is canvas x 70, outside; with the border forgotten it would be 150, inside. In "full", x 310 is
// just past the right edge at 300.
INSTANTIATE_TEST_SUITE_P(
    Windows, InputRouterWindowTest,
    ::testing::Values(
        // Half scale: canvas (150, 150) is pixel (75, 540 - 75).
        WindowCase{"half", 960, 540, 75, 465, 75, 75},
        // Same scale, but a wider window puts 40 pixels of border left and right.
        WindowCase{"letterboxed", 1040, 540, 115, 465, 75, 465},
        // Full size.
        WindowCase{"full", 1920, 1080, 290, 890, 310, 890}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(InputRouterTest, InactiveButtonTakesNoClickAndLeavesTheMouseToFire) {
  auto& button = Place<Button>(*canvas, "btnResume", {0, 0}, {200, 200});
  int& clicks = Counter(button);
  button.gameObject().SetActive(false);
  // Pixel (50, 500) is canvas (100, 80), inside the hidden button's area.
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 500));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  Send(MouseEvent(SDL_MOUSEBUTTONUP, 50, 500));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputRouterTest, ClickOnAWidgetDoesNotFire) {
  Place<Button>(*canvas, "btn", {0, 0}, {200, 200});
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 500));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  // The right button is kept from firing over a widget as well, though it is no click.
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 500, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(Input::GetButton("Fire2"));
  // Canvas (1000, 880), clear of the button, so the same press now fires. Mouse button 1 is the
  // right one.
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 500, 100, SDL_BUTTON_RIGHT));
  EXPECT_TRUE(Input::GetButton("Fire2"));
  EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputRouterTest, TopmostWidgetWins) {
  // Later in the tree draws over earlier; a higher sorting order draws over both.
  int& under = Counter(Place<Button>(*canvas, "under", {0, 0}, {400, 400}));
  int& over = Counter(Place<Button>(*canvas, "over", {100, 100}, {100, 100}));
  // Canvas (150, 150), which lies inside both buttons.
  Click(75, 465);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);

  auto& popup = MakeCanvas("PopupCanvas", 5);
  int& top = Counter(Place<Button>(popup, "top", {0, 0}, {400, 400}));
  // Made last, drawn first: the sorting order decides, not the order of the scene.
  auto& low = MakeCanvas("LowCanvas", -1);
  int& bottom = Counter(Place<Button>(low, "bottom", {0, 0}, {400, 400}));
  Click(75, 465);
  EXPECT_EQ(top, 1);
  // Still the one click from before: the popup took the second one alone.
  EXPECT_EQ(over, 1);
  EXPECT_EQ(bottom, 0);
}

// A greyed button takes the press without acting on it, so neither the button beneath nor the guns
// get a click meant for it.
TEST_F(InputRouterTest, NonInteractableButtonSwallowsTheClick) {
  int& under = Counter(Place<Button>(*canvas, "under", {0, 0}, {400, 400}));
  auto& greyed = Place<Button>(*canvas, "greyed", {0, 0}, {400, 400});
  greyed.interactable = false;
  int& greyedClicks = Counter(greyed);
  Click(75, 465);
  EXPECT_EQ(under, 0);
  EXPECT_EQ(greyedClicks, 0);
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputRouterTest, PressDraggedOffTheButtonIsNoClick) {
  auto& button = Place<Button>(*canvas, "btn", {0, 0}, {200, 200});
  int& clicks = Counter(button);
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 500));
  EXPECT_EQ(UiPointer::Pressed(), &button);
  // Canvas (1600, 880), far from the button. The release ends the press there too, so nothing
  // stays held.
  Send(MouseEvent(SDL_MOUSEBUTTONUP, 800, 100));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(UiPointer::Pressed(), nullptr);
}

TEST_F(InputRouterTest, HiddenPressedWidgetLetsGoAtTheNextFrame) {
  auto& button = Place<Button>(*canvas, "btn", {0, 0}, {200, 200});
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 50, 500));
  button.gameObject().SetActive(false);
  // No mouse release is sent, so the start of the frame alone must drop the hidden widget.
  router.BeginFrame();
  EXPECT_EQ(UiPointer::Pressed(), nullptr);
}

TEST_F(InputRouterTest, ToggleFlipsOnClick) {
  auto& toggle = Place<Toggle>(*canvas, "sound", {0, 0}, {200, 200});
  Click(50, 500);
  // A new toggle is on, so the first click turns it off.
  EXPECT_FALSE(toggle.isOn());
  Click(50, 500);
  EXPECT_TRUE(toggle.isOn());
}

TEST_F(InputRouterTest, SliderFollowsTheDraggedPointerWithinItsRange) {
  // Canvas x 0..800 is window x 0..400.
  auto& slider = Place<Slider>(*canvas, "volume", {0, 0}, {800, 100});
  slider.SetRange(0.0f, 10.0f);
  // Pixel 100 is canvas x 200, a quarter of the 800 wide slider: 2.5 on the range 0 to 10.
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 520));
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  // Row 300 is canvas y 480, far above the bar, yet the drag goes on following x: 600 / 800 gives
  // 7.5.
  Send(MotionEvent(300, 300));
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
  // Canvas x 1800 is past the right end, so the value stops at the maximum.
  Send(MotionEvent(900, 300));
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  Send(MouseEvent(SDL_MOUSEBUTTONUP, 900, 300));
  // Back over the slider's left end, but after the release, so the value must not drop to 0.
  Send(MotionEvent(0, 520));
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
}

}  // namespace

namespace {

// The settings of the picture, and whether a tap is expected to reach the button.
struct CoverCase {
  const char* name;
  bool raycastTarget;
  bool active;
  bool drawnFirst;  // made before the button, so drawn under it
  bool reaches;
};

class InputRouterCoverTest : public InputRouterTest,
                             public ::testing::WithParamInterface<CoverCase> {};

// A full-screen picture over a button: a panel or loading screen takes the tap and keeps
// the mouse from firing; a picture that lets taps through, a hidden one, or one drawn
// under the button does not.
TEST_P(InputRouterCoverTest, PictureOverAButtonTakesItsTapOnlyWhenItIsATarget) {
  const CoverCase& c = GetParam();
  Image* cover = nullptr;
  // Widgets on one canvas are drawn in the order they are made, so making the picture before or
  // after the button puts it under or over it.
  if (c.drawnFirst) cover = &Place<Image>(*canvas, "panel", {0, 0}, {1920, 1080});
  auto& button = Place<Button>(*canvas, "btnRetry", {100, 100}, {200, 100});
  int& clicks = Counter(button);
  if (!c.drawnFirst) cover = &Place<Image>(*canvas, "panel", {0, 0}, {1920, 1080});
  cover->raycastTarget = c.raycastTarget;
  cover->gameObject().SetActive(c.active);

  // Canvas (200, 150), the middle of the button.
  Click(100, 465);
  EXPECT_EQ(clicks, c.reaches ? 1 : 0);
  EXPECT_EQ(UiPointer::Covering(button), c.reaches ? nullptr : &cover->gameObject());
  // Tap performs the click as well as reporting whether it got through, so the count goes from 1
  // to 2 when the button is reached and stays 0 otherwise.
  EXPECT_EQ(UiPointer::Tap(button), c.reaches);
  EXPECT_EQ(clicks, c.reaches ? 2 : 0);
  // Canvas (1600, 880) is off the button but on the full-screen picture. Even a picture under the
  // button keeps the mouse from firing here, as long as it is shown and is a target.
  Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 800, 100));
  EXPECT_EQ(Input::GetButton("Fire1"), !(c.active && c.raycastTarget)) << "fires off every target";
}

INSTANTIATE_TEST_SUITE_P(Covers, InputRouterCoverTest,
                         ::testing::Values(CoverCase{"panelOver", true, true, false, false},
                                           CoverCase{"seeThroughPicture", false, true, false, true},
                                           CoverCase{"hiddenPanel", true, false, false, true},
                                           CoverCase{"panelUnder", true, true, true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Sorting order matters across canvases just as drawing order does within one: the panel at order
// 10 blocks both Tap and a real click until it is hidden. The final count of 1 shows that neither
// blocked attempt was kept for later.
TEST_F(InputRouterTest, LoadingScreenOnAHigherCanvasCoversTheScreenBelow) {
  auto& button = Place<Button>(*canvas, "btnPasue", {100, 100}, {200, 100});
  int& clicks = Counter(button);
  auto& loading = MakeCanvas("LoadingCanvas", 10);
  auto& panel = Place<Image>(loading, "sceneLoader", {0, 0}, {1920, 1080});
  EXPECT_FALSE(UiPointer::Tap(button));
  Click(100, 465);
  EXPECT_EQ(clicks, 0);
  panel.gameObject().SetActive(false);
  EXPECT_TRUE(UiPointer::Tap(button));
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouterTest, PictureInsideAButtonPassesTheTapToIt) {
  auto& button = Place<Button>(*canvas, "btnRetry", {100, 100}, {200, 100});
  int& clicks = Counter(button);
  // The icon fills the button and is drawn over it, so it is hit first. As a child of the button
  // it hands the tap up, and it does not count as covering it.
  Place<Image>(button.gameObject(), "icon", {0, 0}, {200, 100});
  Click(100, 465);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UiPointer::Covering(button), nullptr);
}

TEST_F(InputRouterTest, TapRefusesAButtonThatCannotBeOperated) {
  auto& button = Place<Button>(*canvas, "btnNext", {100, 100}, {200, 100});
  int& clicks = Counter(button);
  button.interactable = false;
  EXPECT_FALSE(UiPointer::Tap(button));
  // Restored, so the second refusal comes from the hidden object alone.
  button.interactable = true;
  button.gameObject().SetActive(false);
  EXPECT_FALSE(UiPointer::Tap(button));
  EXPECT_EQ(clicks, 0);
}

}  // namespace
