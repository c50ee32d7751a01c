/*
 * Keeps a UI panel for each tracked target, at the target's screen position while it is in view
 * and otherwise toward the edge, with an arrow turned its way. Awake makes the canvas, and a
 * coroutine calls Refresh at the end of each frame. Refresh drops lost targets, adds new ones,
 * measures window, HUD and blocked areas into screen_, then lets Place position the panels. Place
 * works in window pixels and converts to canvas fractions last. When a panel's form changes, Show
 * stops running transitions and starts those of Leave and Enter.
 */
#include "packages/indicator/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <limits>

#include "engine/Engine.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiPointer.h"

namespace indicator {
namespace {

constexpr float kSlideDistance = 60.0f;  // canvas units the slide travels
constexpr float kHalfTurnDegrees = 180.0f;

engine::RectTransform& FullScreen(engine::GameObject& object) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.sizeDelta = {0.0f, 0.0f};
  return rect;
}

glm::quat HalfTurn(float sign) {
  return glm::angleAxis(glm::radians(kHalfTurnDegrees * sign), glm::vec3(0, 0, 1));
}

// At least 1 by 1, since the size can end up as a divisor in Place.
glm::vec2 WindowSize() {
  return {static_cast<float>(std::max(1, engine::Application::ScreenWidth())),
          static_cast<float>(std::max(1, engine::Application::ScreenHeight()))};
}

// The border counts as outside, so an area without width or height contains no point.
bool Inside(const engine::Rect& area, glm::vec2 at) {
  return at.x > area.x && at.x < area.x + area.width && at.y > area.y &&
         at.y < area.y + area.height;
}

bool InsideAny(const std::vector<engine::Rect>& areas, glm::vec2 at) {
  return std::any_of(areas.begin(), areas.end(),
                     [at](const engine::Rect& area) { return Inside(area, at); });
}

// Where the line from `from` along `way` enters the area, as a multiple of `way`.
float EntryInto(const engine::Rect& area, glm::vec2 from, glm::vec2 way) {
  const glm::vec2 low{area.x, area.y};
  const glm::vec2 high{area.x + area.width, area.y + area.height};
  float entry = -std::numeric_limits<float>::infinity();
  // Each axis gives two multiples where the line crosses the area's sides; the smaller is the
  // entry for that axis, and the later entry counts. For x 10 to 20, y -5 to 5, from (0, 0) and
  // way (10, 0), x gives 1 and 2, so the result is 1. An axis without movement is skipped
  // untested, so the line must be known to cross the area.
  for (int axis = 0; axis < 2; ++axis) {
    if (way[axis] == 0.0f) continue;
    const float a = (low[axis] - from[axis]) / way[axis];
    const float b = (high[axis] - from[axis]) / way[axis];
    entry = std::max(entry, std::min(a, b));
  }
  return entry;
}

// The farthest point of the line from `from` along `way`, at most `reach` times `way`
// out, that lies in no area; `from` itself when every point does.
float ClearReach(const std::vector<engine::Rect>& areas, glm::vec2 from, glm::vec2 way,
                 float reach) {
  // Each area is convex, so once the point is moved in front of where the line enters it,
  // that area holds no nearer point: every area moves it at most once.
  constexpr float kJustBefore = 1e-3f;
  // Another pass follows a move, because a point pulled out of one area may land in another. With
  // an area x 10 to 20, y -5 to 5, from (0, 0), way (10, 0) and reach 1.5, the point (15, 0) is
  // inside; entry 1 gives reach 0.999, and the next pass moves nothing. If from lies inside the
  // area, the entry is not positive and the result is 0.
  for (bool moved = true; moved && reach > 0.0f;) {
    moved = false;
    for (const engine::Rect& area : areas)
      if (reach > 0.0f && Inside(area, from + way * reach)) {
        reach = std::min(reach, EntryInto(area, from, way)) - kJustBefore;
        moved = true;
      }
  }
  return std::max(reach, 0.0f);
}

// How far the edge form reaches from the panel's middle: its box, or its arrow's parts turned
// any way, whichever is more (the arrow's tip sticks out past the box).
glm::vec2 PanelReach(const engine::GameObject& panelTemplate) {
  const auto* rect = panelTemplate.GetComponent<engine::RectTransform>();
  glm::vec2 reach = rect ? glm::abs(rect->sizeDelta) * 0.5f : glm::vec2(0.0f);
  const auto* panel = panelTemplate.GetComponent<Panel>();
  const engine::GameObject* arrow = panel ? panel->arrow.get() : nullptr;
  if (!arrow) return reach;
  arrow->ForEachComponentInChildren<engine::RectTransform>(
      [&](const engine::RectTransform& part) {
        if (&part.gameObject() == arrow) return;
        // The distance to the part's middle plus half its diagonal is the radius of a circle that
        // holds it at every rotation: a 6 by 8 part at (0, 40) gives 40 + 5 = 45, which beats the
        // 30 of a 60 by 60 box.
        const float out = glm::length(part.anchoredPosition) + 0.5f * glm::length(part.sizeDelta);
        reach = glm::max(reach, glm::vec2(out));
      },
      true);
  return reach;
}

}  // namespace

Panel* OffScreenIndicator::PanelOf(const engine::GameObject& target) const {
  for (const Tracked& tracked : tracked_)
    if (tracked.target && &tracked.target->gameObject() == &target) return tracked.panel.get();
  return nullptr;
}

void OffScreenIndicator::Awake() {
  auto& made = engine::GameObject::Create(kCanvasName);
  made.AddComponent<engine::Canvas>().sortingOrder = canvasSortingOrder;
  FullScreen(made);
  canvas_ = &made;
  onCanvasCreated.Invoke(made);
}

void OffScreenIndicator::OnEnable() { StartCoroutine(PlaceEveryFrame()); }

void OffScreenIndicator::OnDestroy() {
  for (Tracked& tracked : tracked_)
    if (tracked.panel) engine::Destroy(tracked.panel->gameObject());
  tracked_.clear();
}

engine::Routine OffScreenIndicator::PlaceEveryFrame() {
  while (true) {
    co_await engine::Wait::EndOfFrame();
    Refresh();
  }
}

void OffScreenIndicator::Refresh() {
  // Must come first: the code below uses tracked.target and tracked.panel without checking them.
  DropLostTargets();
  AddNewTargets();
  const engine::Camera* camera = targetCamera ? targetCamera.get() : engine::Camera::main();
  const Screen& screen = ScreenNow();
  for (Tracked& tracked : tracked_) {
    if (screen.hudShown) {
      Place(tracked, camera, screen);
      continue;
    }
    // They go with the HUD, at once.
    Show(*tracked.panel, tracked.form, Form::Hidden, false);
    // Remembering Hidden makes Place see a change when the HUD returns, and so show the panel
    // again.
    tracked.form = Form::Hidden;
  }
}

const OffScreenIndicator::Screen& OffScreenIndicator::ScreenNow() {
  // Kept from frame to frame, so the list of blocked areas is not allocated again each time.
  std::vector<engine::Rect> blocked = std::move(screen_.blocked);
  blocked.clear();
  screen_ = Screen{};
  screen_.blocked = std::move(blocked);
  Screen& screen = screen_;
  screen.window = WindowSize();
  screen.canvasSize = screen.window;
  screen.bounds = {0.0f, 0.0f, screen.window.x, screen.window.y};
  if (hud) {
    screen.hudShown = hud->gameObject().activeInHierarchy();
    if (const engine::Rect area = engine::UiPointer::InWindow(hud->gameObject(), screen.window);
        area.width > 0.0f)
      screen.bounds = area;
  }
  if (const auto* canvas = canvas_ ? canvas_->GetComponent<engine::Canvas>() : nullptr) {
    const engine::CanvasFit fit = engine::CanvasFit::Of(*canvas, screen.window);
    screen.canvasOffset = fit.offset;
    screen.canvasSize = glm::max(fit.size, glm::vec2(1.0f));
    screen.canvasScale = fit.scale;
  }
  const glm::vec2 halfPanel =
      panelTemplate ? PanelReach(*panelTemplate) * screen.canvasScale : glm::vec2(0.0f);
  for (const engine::Ref<engine::RectTransform>& widget : keepClearOf) {
    if (!widget || !widget->gameObject().activeInHierarchy()) continue;
    const engine::Rect area = engine::UiPointer::InWindow(widget->gameObject(), screen.window);
    // Growing the widget by half a panel on each side lets Place test only the panel's middle:
    // with x 100, width 50 and a half panel of 20, the blocked span is 80 to 170.
    screen.blocked.push_back({area.x - halfPanel.x, area.y - halfPanel.y,
                              area.width + 2.0f * halfPanel.x, area.height + 2.0f * halfPanel.y});
  }
  return screen;
}

void OffScreenIndicator::DropLostTargets() {
  std::erase_if(tracked_, [](const Tracked& tracked) {
    const bool lost = !tracked.target || !tracked.target->isActiveAndEnabled() ||
                      tracked.target->IsDestroying() || !tracked.panel;
    if (lost && tracked.panel) engine::Destroy(tracked.panel->gameObject());
    return lost;
  });
}

void OffScreenIndicator::AddNewTargets() {
  if (!panelTemplate || !canvas_) return;
  for (const engine::Ref<Target>& target : Target::All()) {
    if (!target || PanelOf(target->gameObject())) continue;
    engine::GameObject& made = engine::Instantiate(*panelTemplate, canvas_.get());
    auto* panel = made.GetComponent<Panel>();
    if (!panel) {
      engine::Destroy(made);
      continue;
    }
    made.name = "Indicator_" + target->gameObject().name;
    // Both forms start switched off to match Form::Hidden below, so the first Place that finds a
    // camera sees a change and shows the right one.
    if (panel->OnScreen) panel->OnScreen->SetActive(false);
    if (panel->OffScreen) panel->OffScreen->SetActive(false);
    made.SetActive(true);
    tracked_.push_back({target, panel, Form::Hidden});
    onPanelCreated.Invoke(target->gameObject(), *panel);
  }
}

void OffScreenIndicator::Place(Tracked& tracked, const engine::Camera* camera,
                               const Screen& screen) {
  Panel& panel = *tracked.panel;
  auto* rect = panel.GetComponent<engine::RectTransform>();
  if (!camera || !rect) {
    Show(panel, tracked.form, Form::Hidden);
    tracked.form = Form::Hidden;
    return;
  }
  const Target& target = *tracked.target;
  const glm::vec3 pixel = camera->WorldToScreenPoint(target.transform().position() + target.offset);
  glm::vec2 at(pixel);
  const bool inFront = pixel.z >= camera->nearClipPlane;
  const engine::Rect& bounds = screen.bounds;
  const bool inBounds = at.x >= bounds.x && at.x <= bounds.x + bounds.width && at.y >= bounds.y &&
                        at.y <= bounds.y + bounds.height;
  const bool inView = inFront && inBounds && !InsideAny(screen.blocked, at);
  if (!inView) {
    const glm::vec2 centre = screen.window * 0.5f;
    glm::vec2 away = at - centre;
    // A point behind the camera projects mirrored through the centre, so its direction is turned
    // round.
    if (camera->WorldToScreenPoint(target.transform().position()).z < 0.0f) away = -away;
    // A target at the centre or without a finite projection has no usable direction; negative y is
    // taken.
    if (!std::isfinite(away.x) || !std::isfinite(away.y) || glm::length(away) < 1e-6f)
      away = {0.0f, -1.0f};
    // Out to the band `edgeDistance` inside the bounds, on the side the target lies.
    const glm::vec2 low = glm::vec2(bounds.x, bounds.y) + screen.window * edgeDistance;
    const glm::vec2 high =
        glm::vec2(bounds.x + bounds.width, bounds.y + bounds.height) - screen.window * edgeDistance;
    // The multiple of away that reaches the band is found per axis and the smaller wins. In a 1000
    // by 500 window with edgeDistance 0.1 the band is x 100 to 900, y 50 to 450; a target at
    // (1500, 350) gives 400 / 1000 = 0.4 and 200 / 100 = 2, so the panel goes to (900, 290). The
    // lower limit 0 applies when the centre itself lies outside the band.
    float out = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis)
      if (std::abs(away[axis]) > 1e-6f)
        out = std::min(out, std::max(0.0f, (away[axis] > 0.0f ? high[axis] - centre[axis]
                                                              : centre[axis] - low[axis]) /
                                               std::abs(away[axis])));
    // Seen but under the HUD: from the target itself, toward the centre.
    if (inFront && inBounds) out = std::min(out, 1.0f);
    at = centre + away * ClearReach(screen.blocked, centre, away, out);
    if (panel.arrow) {
      // The quarter turn is taken off because the arrow at zero rotation points along positive y:
      // away (0, 1) gives angle 0, (1, 0) gives -90 degrees.
      const float angle = std::atan2(away.y, away.x) - glm::half_pi<float>();
      panel.arrow->transform().localRotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
    }
  }
  // Both anchors sit on one point, given as a fraction of the canvas: pixel (500, 300) at scale 2,
  // without offset, is (250, 150) units, which on a 1000 by 500 canvas is (0.25, 0.3).
  rect->anchorMin = rect->anchorMax =
      (at - screen.canvasOffset) / std::max(screen.canvasScale, 1e-6f) / screen.canvasSize;
  rect->anchoredPosition = {0.0f, 0.0f};
  const Form form = inView ? Form::On : Form::Off;
  // The position is updated each frame, but Show runs only on a change; otherwise its transition
  // would restart each time.
  if (form == tracked.form) return;
  Show(panel, tracked.form, form);
  tracked.form = form;
}

void OffScreenIndicator::Show(Panel& panel, Form from, Form to, bool animated) {
  const auto formObject = [&panel](Form form) -> engine::GameObject* {
    if (form == Form::On) return panel.OnScreen.get();
    return form == Form::Off ? panel.OffScreen.get() : nullptr;
  };
  // A panel on a hidden canvas runs no transitions: its forms switch at once, or the
  // leaving one would stay up, unseen, until the canvas showed again.
  animated = animated && panel.gameObject().activeInHierarchy();
  if (engine::GameObject* leaving = formObject(from)) {
    // Stopped before a new one starts, so a form that changes again midway is not driven by two
    // transitions.
    panel.StopTransitions(leaving->transform());
    if (animated)
      Leave(panel, *leaving);
    else
      leaving->SetActive(false);
  }
  if (engine::GameObject* entering = formObject(to)) {
    panel.StopTransitions(entering->transform());
    if (animated) {
      Enter(panel, *entering);
    } else {
      entering->SetActive(true);
      panel.ResetForm(entering->transform());
    }
  }
}

// The form is made active and reset before its transition starts; with Transition::None that is
// all. The others begin at an altered pose and end at the normal one: Slide goes from y -60 to 0.
void OffScreenIndicator::Enter(Panel& panel, engine::GameObject& form) {
  form.SetActive(true);
  engine::Transform& target = form.transform();
  panel.ResetForm(target);
  const float d = transitionDuration;
  switch (enableTransition) {
    case Transition::None:
      break;
    case Transition::Slide:
      panel.SlideTransition(target, {0.0f, -kSlideDistance, 0.0f}, glm::vec3(0.0f), d, false);
      break;
    case Transition::Fade:
      panel.FadeTransition(target, 1, d, false);
      break;
    case Transition::Rotate:
    case Transition::RotateReverse:
      panel.RotateTransition(target, HalfTurn(enableTransition == Transition::Rotate ? 1 : -1),
                             glm::quat(1, 0, 0, 0), d, false);
      break;
    case Transition::Scale:
      panel.ScaleTransition(target, glm::vec2(0.0f), glm::vec3(1.0f), d, false);
      break;
  }
}

// Runs from the normal pose outward, Slide from y 0 to 60, so with Slide on both sides a form
// keeps travelling the same way. Only None switches the form off here; the others pass true as
// last argument where Enter passes false.
void OffScreenIndicator::Leave(Panel& panel, engine::GameObject& form) {
  engine::Transform& target = form.transform();
  const float d = transitionDuration;
  switch (disableTransition) {
    case Transition::None:
      form.SetActive(false);
      break;
    case Transition::Slide:
      panel.SlideTransition(target, glm::vec3(0.0f), {0.0f, kSlideDistance, 0.0f}, d, true);
      break;
    case Transition::Fade:
      panel.FadeTransition(target, 0, d, true);
      break;
    case Transition::Rotate:
    case Transition::RotateReverse:
      panel.RotateTransition(target, glm::quat(1, 0, 0, 0),
                             HalfTurn(disableTransition == Transition::Rotate ? 1 : -1), d, true);
      break;
    case Transition::Scale:
      panel.ScaleTransition(target, glm::vec2(1.0f), glm::vec3(0.0f), d, true);
      break;
  }
}

}  // namespace indicator
