/*
 * Swaps an intact prop for its broken version the first time a player or enemy collider enters its
 * trigger. Until then the prop's body is put to sleep once it has had time to settle. Breaking
 * turns off the colliders, removes the body, shows the broken object and schedules this object's
 * removal.
 */
#include "combat/effects/BreakWindow.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/MeshRenderer.h"
#include "foundation/OtherExtentions.h"
#include "persistence/Constants.h"

namespace game {
namespace {

constexpr double kSettleSeconds = 5.0;
constexpr float kClearAwaySeconds = 8.0f;

}  // namespace

void BreakWindow::Start() { StartCoroutine(SleepWhenSettled()); }

// The prop rests until something hits it.
engine::Routine BreakWindow::SleepWhenSettled() {
  co_await engine::Wait::Seconds(kSettleSeconds);
  // The body is looked up after the wait because a prop broken in the meantime has already lost
  // it.
  if (auto* body = GetComponent<engine::Rigidbody>()) body->Sleep();
}

void BreakWindow::OnTriggerEnter(engine::Collider& other) {
  if (broken_) return;
  const engine::GameObject& hitter = other.gameObject();
  // A player hit hides the assigned renderer, an enemy hit the one on this object; other tags
  // leave the prop whole.
  if (hitter.CompareTag(Constants::playerTag)) {
    if (meshRenderer) meshRenderer->SetEnabled(false);
  } else if (hitter.CompareTag(Constants::enemyTag)) {
    if (auto* own = GetComponent<engine::MeshRenderer>()) own->SetEnabled(false);
  } else {
    return;
  }
  Break();
}

void BreakWindow::Break() {
  broken_ = true;
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>())
    collider->SetEnabled(false);
  if (auto* body = GetComponent<engine::Rigidbody>()) engine::Destroy(*body);
  OtherExtentions::SetActive(breakAbleObject, true);
  engine::Destroy(gameObject(), kClearAwaySeconds);
}

}  // namespace game
