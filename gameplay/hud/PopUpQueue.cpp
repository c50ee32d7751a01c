/*
 * Stacks the active pop-ups from the top of this object's rectangle downwards, once per
 * LateUpdate. Each pass first drops those that have gone, then admits new ones, then places the
 * whole list again. A pop-up's own placement is saved on admission, before LayOut changes it, and
 * is put back when it leaves the list, so its next showing starts from the original values.
 */
#include "gameplay/hud/PopUpQueue.h"

#include <algorithm>

#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiPointer.h"

namespace game {
namespace {

glm::vec2 Window() {
  return {static_cast<float>(engine::Application::ScreenWidth()),
          static_cast<float>(engine::Application::ScreenHeight())};
}

}  // namespace

void PopUpQueue::LateUpdate() {
  std::erase_if(shown_, [](const Placed& placed) {
    const engine::GameObject* popUp = placed.popUp.get();
    if (popUp && popUp->activeInHierarchy()) return false;
    GiveBack(placed);
    return true;
  });
  TakeNewArrivals();
  LayOut();
}

void PopUpQueue::TakeNewArrivals() {
  for (const auto& popUp : popUps)
    if (popUp && popUp->activeInHierarchy()) Admit(*popUp);
  // Only direct children that are active count; the holder itself is not placed.
  for (const auto& holder : holders)
    if (holder && holder->activeInHierarchy())
      for (const auto& child : holder->children())
        if (child->activeInHierarchy()) Admit(*child);
}

void PopUpQueue::Admit(engine::GameObject& popUp) {
  const auto known = [&popUp](const Placed& placed) { return placed.popUp.get() == &popUp; };
  // Admitting a pop-up twice would save its stacked placement as the original one.
  if (std::ranges::any_of(shown_, known)) return;
  const auto* rect = popUp.GetComponent<engine::RectTransform>();
  // LayOut dereferences the rectangle unchecked, so nothing without one may enter the list.
  if (!rect) return;
  // Inserting at the front keeps the newest first; of several arriving in one frame, the last one
  // visited ends up on top.
  shown_.insert(shown_.begin(),
                {&popUp, rect->anchoredPosition, rect->sizeDelta, popUp.transform().localPosition});
}

void PopUpQueue::LayOut() {
  const glm::vec2 window = Window();
  const engine::Rect area = engine::UiPointer::InWindow(gameObject(), window);
  const float unit = engine::UiPointer::FitOf(gameObject(), window).scale;
  // Y grows upwards here, so the top edge is y plus height and each placed pop-up lowers it.
  float top = area.y + area.height;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    engine::GameObject& popUp = *shown_[i].popUp;
    auto& rect = *popUp.GetComponent<engine::RectTransform>();
    // Laid out by its rectangle alone: whatever put it over a spot of the world (a stunt's
    // bonus over the car) is undone.
    popUp.transform().localPosition = glm::vec3(0.0f);
    const float scale = engine::UiPointer::FitOf(popUp, window).scale;
    engine::Rect at = engine::UiPointer::InWindow(popUp, window);
    // Narrowed to the area when wider (its parts are laid out inside it).
    if (at.width > area.width) {
      // Window units are divided by the scale to get the rectangle's own units: 500 wide in an
      // area of 400 at scale 2 takes 50 off sizeDelta.x.
      rect.sizeDelta.x -= (at.width - area.width) / scale;
      at = engine::UiPointer::InWindow(popUp, window);
    }
    if (top - at.height < area.y) {
      // No room left: this one and every older one go now.
      for (std::size_t old = i; old < shown_.size(); ++old) {
        // Must happen before the resize, which discards the saved placement.
        GiveBack(shown_[old]);
        shown_[old].popUp->SetActive(false);
      }
      shown_.resize(i);
      return;
    }
    const glm::vec2 corner(area.x + 0.5f * (area.width - at.width), top - at.height);
    // Moves by the difference between the wanted and the present corner, so it works whatever the
    // anchors and pivot are.
    rect.anchoredPosition += (corner - glm::vec2(at.x, at.y)) / scale;
    // With top 600, height 50, gap 8 and unit 2, the next pop-up starts at 534.
    top -= at.height + gap * unit;
  }
}

void PopUpQueue::GiveBack(const Placed& placed) {
  if (engine::GameObject* popUp = placed.popUp.get())
    if (auto* rect = popUp->GetComponent<engine::RectTransform>()) {
      rect->anchoredPosition = placed.anchoredPosition;
      rect->sizeDelta = placed.sizeDelta;
      popUp->transform().localPosition = placed.offset;
    }
}

void PopUpQueue::OnDestroy() {
  for (const Placed& placed : shown_) GiveBack(placed);
  shown_.clear();
}

}  // namespace game
