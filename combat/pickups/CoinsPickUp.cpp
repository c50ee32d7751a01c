/*
 * Pays coins when the player enters the trigger, then takes the coin out of play for a while. The
 * hit turns off its collider and mesh at once, and a routine on the gameplay controller later
 * hides the root and shows it again. Becoming active again runs OnEnable, which restores the
 * collider and mesh and resets the particle effect.
 */
#include "combat/pickups/CoinsPickUp.h"

#include "combat/pickups/PickUp.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/MeshRenderer.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameController.h"
#include "persistence/Constants.h"
#include "persistence/Data_Container.h"
#include "retention/PlayCount.h"

namespace game {
namespace {

constexpr int kCoins = 100;
constexpr double kHideSeconds = 1.0;
constexpr double kReturnSeconds = 20.0;

// On the controller: the coin's own routines stop with the root it hides.
engine::Routine HideAndReturn(engine::Ref<engine::GameObject> root) {
  co_await engine::Wait::Seconds(kHideSeconds);
  if (root) root->SetActive(false);
  // The first second has already passed, so 19 more bring the coin back 20 seconds after it was
  // taken.
  co_await engine::Wait::Seconds(kReturnSeconds - kHideSeconds);
  if (root) root->SetActive(true);
}

}  // namespace

void CoinsPickUp::OnEnable() {
  OtherExtentions::SetActive(coinsParticleEffect, false);
  // Both references are filled in when the coin is taken, so they can still be null on the first
  // enable.
  if (_collider) _collider->SetEnabled(true);
  if (_meshRenderer) _meshRenderer->SetEnabled(true);
}

void CoinsPickUp::Start() {
  coinsToPick = kCoins;
  audioSource = &PickUpAudioSource(gameObject());
}

void CoinsPickUp::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(Constants::playerTag)) return;
  const int coins = coinsToPick;
  // The coins and both achievement counts go in as one unit, so a pick-up is not left half
  // recorded.
  Data_Container::AllOrNothing("a coin pick-up", [coins] {
    Data_Container::CoinsAddition(coins);
    CountForAchievements(PlayCount::PickUps);
    CountForAchievements(PlayCount::Coins, coins);
  });
  OtherExtentions::SetActive(coinsParticleEffect, true);
  if (audioSource && pickUpSound) {
    audioSource->clip = pickUpSound;
    audioSource->Play();
  }
  _collider = GetComponent<engine::Collider>();
  _meshRenderer = gameObject().GetComponentInChildren<engine::MeshRenderer>();
  // The root stays active for another second so the effect and sound can play; with the collider
  // off, the coin cannot be taken twice meanwhile.
  if (_collider) _collider->SetEnabled(false);
  if (_meshRenderer) _meshRenderer->SetEnabled(false);
  if (GameController* controller = GameController::Instance())
    controller->StartCoroutine(HideAndReturn(&PickUpRoot(gameObject())));
}

}  // namespace game
