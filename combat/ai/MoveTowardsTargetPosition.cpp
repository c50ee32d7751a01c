/*
 * Flies a screen-space coin to its target and pays out on arrival. Enabling it restores full size,
 * draws a new amount and writes that amount to the pick-up label. Each frame then moves it,
 * shrinks it near the target and, once close enough, credits the coins and deactivates the object,
 * so enabling it again starts a fresh flight.
 */
#include "combat/ai/MoveTowardsTargetPosition.h"

#include <array>
#include <glm/geometric.hpp>
#include <string>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Translation.h"
#include "engine/platform/Application.h"
#include "engine/ui/Text.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/Data_Container.h"

namespace game {
namespace {

constexpr std::array<int, 4> kAmounts{100, 70, 30, 50};
constexpr float kShrunkScale = 0.3f;
constexpr float kArrivedPixels = 20.0f;

}  // namespace

void MoveTowardsTargetPosition::OnEnable() {
  transform().localScale = glm::vec3(1.0f);
  coinsToAdd = kAmounts[static_cast<std::size_t>(engine::Random::Range(0, 4))];
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    if (engine::Text* text = registry->ui.coinsPickedUpObjectText.get())
      text->text = "+" + engine::FormatNumber(coinsToAdd);
}

void MoveTowardsTargetPosition::Update() {
  if (!targetPosition) return;
  const int width = engine::Application::ScreenWidth();
  const float dt = engine::Time::deltaTime();
  const glm::vec3 target = targetPosition->transform().position();
  const glm::vec3 from = transform().position();
  // Speed is the seconds needed to cross one screen width, so a larger value is slower: at 1920
  // pixels, speed 2 gives 960 pixels per second.
  const float step = static_cast<float>(width) / speed * dt;
  const glm::vec3 towards = target - from;
  const float left = glm::length(towards);
  // Landing on the target when it is within one step prevents overshoot and also avoids dividing
  // by a zero length.
  transform().SetPosition(left <= step ? target : from + towards / left * step);

  const float distance = glm::distance(transform().position(), target);
  if (distance < static_cast<float>(width / 4))
    transform().localScale = glm::mix(transform().localScale, glm::vec3(kShrunkScale), dt);
  if (distance < kArrivedPixels) {
    Data_Container::CoinsAddition(coinsToAdd);
    gameObject().SetActive(false);
  }
}

}  // namespace game
