#include "packages/indicator/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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

// The target as a share of the screen, and whether the camera sees it.
struct OnScreenPoint {
  glm::vec2 at;
  bool inView;
};

OnScreenPoint Project(const engine::Camera& camera, glm::vec3 world) {
  const glm::vec3 pixel = camera.WorldToScreenPoint(world);
  const glm::vec2 screen{static_cast<float>(engine::Application::ScreenWidth()),
                         static_cast<float>(engine::Application::ScreenHeight())};
  const glm::vec2 at = glm::vec2(pixel) / glm::max(screen, glm::vec2(1.0f));
  const bool inView = pixel.z >= camera.nearClipPlane && at.x >= 0.0f && at.x <= 1.0f &&
                      at.y >= 0.0f && at.y <= 1.0f;
  return {at, inView};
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
  DropLostTargets();
  AddNewTargets();
  const engine::Camera* camera = targetCamera ? targetCamera.get() : engine::Camera::main();
  for (Tracked& tracked : tracked_) Place(tracked, camera);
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
    if (panel->OnScreen) panel->OnScreen->SetActive(false);
    if (panel->OffScreen) panel->OffScreen->SetActive(false);
    made.SetActive(true);
    tracked_.push_back({target, panel, Form::Hidden});
    onPanelCreated.Invoke(target->gameObject(), *panel);
  }
}

void OffScreenIndicator::Place(Tracked& tracked, const engine::Camera* camera) {
  Panel& panel = *tracked.panel;
  if (!camera) {
    Show(panel, tracked.form, Form::Hidden);
    tracked.form = Form::Hidden;
    return;
  }
  const OnScreenPoint point =
      Project(*camera, tracked.target->transform().position() + tracked.target->offset);
  glm::vec2 at = point.at;
  if (!point.inView) {
    glm::vec2 away = at - glm::vec2(0.5f);
    if (camera->WorldToScreenPoint(tracked.target->transform().position()).z < 0.0f) away = -away;
    if (glm::length(away) < 1e-6f) away = {0.0f, -1.0f};
    const float reach = 0.5f - edgeDistance;
    at = glm::vec2(0.5f) + away * std::min(reach / std::max(std::abs(away.x), 1e-6f),
                                           reach / std::max(std::abs(away.y), 1e-6f));
    if (panel.arrow) {
      const float aspect = static_cast<float>(engine::Application::ScreenWidth()) /
                           std::max(1, engine::Application::ScreenHeight());
      const float angle = std::atan2(away.y, away.x * aspect) - glm::half_pi<float>();
      panel.arrow->transform().localRotation = glm::angleAxis(angle, glm::vec3(0, 0, 1));
    }
  }
  if (auto* rect = panel.GetComponent<engine::RectTransform>()) {
    rect->anchorMin = rect->anchorMax = at;
    rect->anchoredPosition = {0.0f, 0.0f};
  }
  const Form form = point.inView ? Form::On : Form::Off;
  if (form == tracked.form) return;
  Show(panel, tracked.form, form);
  tracked.form = form;
}

void OffScreenIndicator::Show(Panel& panel, Form from, Form to) {
  const auto formObject = [&panel](Form form) -> engine::GameObject* {
    if (form == Form::On) return panel.OnScreen.get();
    return form == Form::Off ? panel.OffScreen.get() : nullptr;
  };
  if (engine::GameObject* leaving = formObject(from)) {
    panel.StopTransitions(leaving->transform());
    Leave(panel, *leaving);
  }
  if (engine::GameObject* entering = formObject(to)) {
    panel.StopTransitions(entering->transform());
    Enter(panel, *entering);
  }
}

void OffScreenIndicator::Enter(Panel& panel, engine::GameObject& form) {
  form.SetActive(true);
  engine::Transform& target = form.transform();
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
