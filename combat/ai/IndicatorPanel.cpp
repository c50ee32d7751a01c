/*
 * Keeps a target's health bar up to date and animates the panel's forms by sliding, fading,
 * scaling or turning them in coroutines. Each transition goes through one starter that keeps a
 * single routine per object, so a new transition on a form replaces the old one, whatever its
 * kind. The first pose and first alpha seen are remembered as the resting state, and a reset goes
 * back to them. The bar takes its numbers from the damage component picked up when the panel is
 * created.
 */
#include "combat/ai/IndicatorPanel.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "combat/vehicle/VehicleDamage.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {

bool Near(glm::vec3 a, glm::vec3 b) { return glm::length2(a - b) < 1e-10f; }

// q and -q are the same rotation, hence the absolute value. The limit allows a difference of about
// 0.16 degrees.
bool Near(glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

// One frame's step toward the end; a duration of 0 or less gets there at once.
float Advance(float ratio, float duration) {
  return duration > 0.0f ? ratio + engine::Time::deltaTime() / duration : 1.0f;
}

void Finish(const engine::Ref<engine::GameObject>& target, bool DisableOnFinish) {
  if (DisableOnFinish && target) target->SetActive(false);
}

}  // namespace

void IndicatorPanel::OnPanelCreated(engine::GameObject& target, indicator::Panel& panel) {
  if (auto* own = dynamic_cast<IndicatorPanel*>(&panel))
    own->damage = target.GetComponent<VehicleDamage>();
}

void IndicatorPanel::Start() {
  if (!OffScreen && !OnScreen)
    GameDebugExtensions::LogWarning(
        "IndicatorPanel's off-screen & on-screen gameobject is not assigned!", this, true);
}

void IndicatorPanel::Update() {
  if (!healthSlider) return;
  // The bar belongs to a marker: with neither form up it would float over nothing.
  if (const bool shown = AFormIsShown(); healthSlider->gameObject().activeSelf() != shown)
    healthSlider->gameObject().SetActive(shown);
  // Without a positive maximum there is nothing to divide by, so the slider keeps its last value.
  // 75 of 150 gives 0.5.
  if (!damage || damage->maxXp <= 0) return;
  healthSlider->SetValue(damage->HP / static_cast<float>(damage->maxXp));
}

bool IndicatorPanel::AFormIsShown() const {
  const auto shown = [](const engine::Ref<engine::GameObject>& form) {
    return form && form->activeSelf();
  };
  return shown(OnScreen) || shown(OffScreen);
}

// try_emplace stores the pose on the first call for an object, and later calls return that same
// pose. The first call therefore has to come before anything moves the form.
const IndicatorPanel::Rest& IndicatorPanel::RestOf(engine::Transform& form) {
  return rest_
      .try_emplace(&form.gameObject(),
                   Rest{form.localPosition, form.localScale, form.localRotation})
      .first->second;
}

// Does not stop a running transition, which would write over the pose on its next frame, so
// StopTransitions has to come first.
void IndicatorPanel::ResetForm(engine::Transform& form) {
  const Rest& rest = RestOf(form);
  form.localPosition = rest.position;
  form.localScale = rest.scale;
  form.localRotation = rest.rotation;
  SetAlpha(form.gameObject(), 1.0f);
}

void IndicatorPanel::Run(engine::Transform& target, engine::Routine routine) {
  RestOf(target);
  // The entry stays, so a panel that keeps changing allocates no map node per transition.
  engine::RoutineHandle& running = running_[&target.gameObject()];
  // The replaced routine does not reach its Finish, so its DisableOnFinish has no effect.
  StopCoroutine(running);
  running = StartCoroutine(std::move(routine));
}

void IndicatorPanel::StopTransitions(engine::Transform& target) {
  const auto found = running_.find(&target.gameObject());
  if (found == running_.end()) return;
  StopCoroutine(found->second);
  found->second = {};  // the entry stays for the next transition, as in Run
}

void IndicatorPanel::SlideTransition(engine::Transform& target, glm::vec3 startPos,
                                     glm::vec3 endPos, float duration, bool DisableOnFinish) {
  Run(target, CoSlideTransition(&target.gameObject(), startPos, endPos, duration, DisableOnFinish));
}

void IndicatorPanel::FadeTransition(engine::Transform& target, int targetAlpha, float duration,
                                    bool DisableOnFinish) {
  Run(target, CoFadeTransition(&target.gameObject(), targetAlpha, duration, DisableOnFinish));
}

void IndicatorPanel::ScaleTransition(engine::Transform& target, glm::vec2 startSize,
                                     glm::vec3 endSize, float duration, bool DisableOnFinish) {
  // A switched-off panel cannot run the routine; it keeps its scale.
  if (!gameObject().activeInHierarchy()) {
    GameDebugExtensions::LogWarning("IndicatorPanel: no scale transition while switched off", this,
                                    true);
    return;
  }
  // The start size has no depth, so z grows from 0: from (1, 1) to (2, 2, 1) the halfway scale is
  // (1.5, 1.5, 0.5).
  Run(target, CoScaleTransition(&target.gameObject(), glm::vec3(startSize, 0.0f), endSize, duration,
                                DisableOnFinish));
}

void IndicatorPanel::RotateTransition(engine::Transform& target, glm::quat startRotation,
                                      glm::quat endRotation, float duration, bool DisableOnFinish) {
  Run(target, CoRotateTransition(&target.gameObject(), startRotation, endRotation, duration,
                                 DisableOnFinish));
}

engine::Routine IndicatorPanel::CoSlideTransition(engine::Ref<engine::GameObject> target,
                                                  glm::vec3 startPos, glm::vec3 endPos,
                                                  float duration, bool DisableOnFinish) {
  co_await CoStepTowards(target, &engine::Transform::localPosition, startPos, endPos, duration);
  Finish(target, DisableOnFinish);
}

engine::Routine IndicatorPanel::CoScaleTransition(engine::Ref<engine::GameObject> target,
                                                  glm::vec3 startSize, glm::vec3 endSize,
                                                  float duration, bool DisableOnFinish) {
  co_await CoStepTowards(target, &engine::Transform::localScale, startSize, endSize, duration);
  Finish(target, DisableOnFinish);
}

// The member pointer picks the vector to move, so slide and scale share one loop. With 0.1 s
// frames a 0.5 s move gains 0.2 of the way each time. The last step writes end exactly, which lets
// the Near test finish the loop. The caller's Finish then runs a frame later, or at once when
// start already equals end. The target is tested again after each wait, as it may be gone by then.
engine::Routine IndicatorPanel::CoStepTowards(engine::Ref<engine::GameObject> target,
                                              engine::LocalVector engine::Transform::*value,
                                              glm::vec3 start, glm::vec3 end, float duration) {
  target->transform().*value = start;
  float ratio = 0.0f;
  while (target && !Near(target->transform().*value, end)) {
    ratio = Advance(ratio, duration);
    target->transform().*value =
        ratio >= 1.0f ? end : start + (end - start) * std::clamp(ratio, 0.0f, 1.0f);
    co_await engine::Wait::Frame();
  }
}

engine::Routine IndicatorPanel::CoRotateTransition(engine::Ref<engine::GameObject> target,
                                                   glm::quat startRotation, glm::quat endRotation,
                                                   float duration, bool DisableOnFinish) {
  target->transform().localRotation = startRotation;
  float ratio = 0.0f;
  while (target && !Near(target->transform().localRotation, endRotation)) {
    ratio = Advance(ratio, duration);
    // A blend of two unit quaternions is shorter than 1, about 0.92 halfway to a 90 degree turn,
    // so it is normalized to stay a pure rotation. The clamp keeps the ratio in the range
    // glm::lerp accepts.
    target->transform().localRotation =
        ratio >= 1.0f
            ? endRotation
            : glm::normalize(glm::lerp(startRotation, endRotation, std::clamp(ratio, 0.0f, 1.0f)));
    co_await engine::Wait::Frame();
  }
  Finish(target, DisableOnFinish);
}

engine::Routine IndicatorPanel::CoFadeTransition(engine::Ref<engine::GameObject> target,
                                                 int targetAlpha, float duration,
                                                 bool DisableOnFinish) {
  // The number only picks a direction: 0 or less fades from full to clear, 1 or more from clear to
  // full. The fade starts at the opposite end, whatever alpha the form has now.
  const float from = targetAlpha <= 0 ? 1.0f : 0.0f;
  const float to = std::clamp(static_cast<float>(targetAlpha), 0.0f, 1.0f);
  SetAlpha(*target, from);
  // A duration of 0 or less skips the loop, and with it the division, and goes straight to the
  // final alpha. A 0.5 s fade-out stands at 0.8 after 0.1 s.
  for (float elapsed = 0.0f; target && elapsed < duration;) {
    co_await engine::Wait::Frame();
    elapsed += engine::Time::deltaTime();
    if (target) SetAlpha(*target, from + (to - from) * std::min(elapsed / duration, 1.0f));
  }
  if (target) SetAlpha(*target, to);
  Finish(target, DisableOnFinish);
}

void IndicatorPanel::SetAlpha(engine::GameObject& target, float alpha) {
  const auto scale = [&](const engine::Object& graphic, engine::Color& colour) {
    // Alpha is a share of the first value seen for the graphic, so repeated fades do not add up:
    // an image at 0.5 goes to 0.25 at half and back to 0.5 at full.
    const float base = baseAlpha_.try_emplace(&graphic, colour.a).first->second;
    colour.a = base * alpha;
  };
  target.ForEachComponentInChildren<engine::Image>(
      [&](engine::Image& image) { scale(image, image.color); }, true);
  target.ForEachComponentInChildren<engine::Text>(
      [&](engine::Text& text) { scale(text, text.color); }, true);
}

}  // namespace game
