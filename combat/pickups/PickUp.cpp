/*
 * Adds a taken pick-up to the player's stored counts, refreshes the matching button, triggers an
 * effect on the vehicle and raises a text banner. A trigger entry by the player runs Give, counts
 * the pick-up for achievements, plays the sound and ends with Vanish. Two helpers, for finding a
 * pick-up's root and its sound source, are shared with the coin pick-up.
 */
#include "combat/pickups/PickUp.h"

#include <string>

#include "combat/pickups/PickUpsHandler.h"
#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/physics/Collider.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/Constants.h"
#include "persistence/PlayerPrefsHandler.h"
#include "retention/PlayCount.h"

namespace game {
namespace {

constexpr double kHealthTextSeconds = 3.0;
constexpr float kRootRemovalSeconds = 1.0f;

// Shows the text on the banner unless another one is up already.
void Banner(const UI::Object& banner, const UI::Label& label, const std::string& text) {
  // A banner already on screen keeps its text, so a second pick-up in that time changes nothing
  // here.
  if (!banner || banner->activeSelf()) return;
  banner->SetActive(true);
  if (label) {
    // Callers pass text marked for translation, and it is translated here, when shown.
    label->text = engine::Tr(text);
    label->color = engine::Color::White();
  }
}

engine::Routine DisableHealthObjectLater() {
  co_await engine::Wait::Seconds(kHealthTextSeconds);
  PickUp::DisableHealthObject();
}

}  // namespace

engine::GameObject& PickUpRoot(engine::GameObject& object) {
  engine::GameObject* root = &object;
  // Climbs at most two parents and stops early at the top, so an object without a parent is its
  // own root.
  for (int level = 0; level < 2 && root->parent(); ++level) root = root->parent();
  return *root;
}

engine::AudioSource& PickUpAudioSource(engine::GameObject& object) {
  if (auto* source = object.GetComponent<engine::AudioSource>()) return *source;
  auto& added = object.AddComponent<engine::AudioSource>();
  added.playOnAwake = false;
  return added;
}

void PickUp::Start() { audioSource = &PickUpAudioSource(gameObject()); }

void PickUp::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(Constants::playerTag)) return;
  Give(other.gameObject());
  CountForAchievements(PlayCount::PickUps);
  if (audioSource && pickUpSound) {
    audioSource->clip = pickUpSound;
    audioSource->Play();
  }
  Vanish();
}

void PickUp::Give(engine::GameObject& taker) {
  GameController* controller = GameController::Instance();
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  // The collider that entered may sit below the vehicle's main object, so the handler is searched
  // for up the hierarchy.
  auto* handler = taker.GetComponentInParent<PickUpsHandler>();
  // Used by bullets and missiles: the default 0.25 becomes 25 rounds. The cast drops any fraction.
  const int amount = static_cast<int>(healthValuePercentage * 100.0f);
  std::string text;
  switch (pickUpType) {
    case PickUpType::Health:
      if (handler) handler->HealthPickedUpEffectTrigger();
      // Health adds one kit to the stock, whatever the percentage says. The count is stored even
      // when there is no controller or registry to show it.
      PlayerPrefsHandler::SetHealthCount(PlayerPrefsHandler::HealthCount() + 1);
      if (controller) controller->UpdateHealthButtonUi();
      // Checked here as well as in Banner so that the hide routine starts just when this pick-up
      // raised the banner; another kit taken meanwhile starts no second timer.
      if (registry && registry->ui.HealthInfoObject &&
          !registry->ui.HealthInfoObject->activeSelf()) {
        Banner(registry->ui.HealthInfoObject, registry->ui.HealthInfoObjectText,
               engine::TrMark("HEALTH Picked UP"));
        // On the controller: this pick-up is gone before the text is due to go.
        if (controller) controller->StartCoroutine(DisableHealthObjectLater());
      }
      // Health has its own banner, so it leaves before the shared one below.
      return;
    case PickUpType::Bullets:
      PlayerPrefsHandler::SetBulletCount(PlayerPrefsHandler::BulletCount() + amount);
      if (handler) handler->CompanionPickUpEffectTrigger();
      if (controller) controller->UpdateShootingButtonsUi();
      text = engine::TrMark("BULLETS Picked UP");
      break;
    case PickUpType::Missile:
      PlayerPrefsHandler::SetMissileCount(PlayerPrefsHandler::MissileCount() + amount);
      if (handler) handler->CompanionPickUpEffectTrigger();
      if (controller) controller->UpdateShootingButtonsUi();
      text = engine::TrMark("MISSILES Picked UP");
      break;
    case PickUpType::NOS:
      // Nitrous also goes up by a single charge and ignores the percentage.
      PlayerPrefsHandler::SetNosCount(PlayerPrefsHandler::NosCount() + 1);
      if (controller) controller->UpdateNOSButtonUi();
      if (handler) handler->OilPickUpEffectTrigger();
      text = engine::TrMark("NOS Picked UP");
      break;
  }
  if (registry) Banner(registry->ui.DamageInfoObject, registry->ui.DamageInfoObjectText, text);
}

// Gone at once so it cannot be taken twice; the root goes once the sound has played.
void PickUp::Vanish() {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
  if (auto* look = gameObject().GetComponentInChildren<engine::MeshRenderer>())
    look->SetEnabled(false);
  // The delay keeps the sound source on this object alive; destroying the root at once would cut
  // the sound off.
  engine::Destroy(PickUpRoot(gameObject()), kRootRemovalSeconds);
}

// Static, so the delayed routine can call it after the pick-up that started it has been destroyed.
void PickUp::DisableHealthObject() {
  if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
    if (registry->ui.HealthInfoObject) registry->ui.HealthInfoObject->SetActive(false);
}

}  // namespace game
