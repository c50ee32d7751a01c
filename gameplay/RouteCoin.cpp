/*
 * Adds a coin to the current run, plays its sound and destroys it when the player's car touches
 * it.
 */
#include "gameplay/RouteCoin.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "frontend/SoundManager.h"
#include "gameplay/FinishLine.h"
#include "gameplay/GameManager.h"

namespace game {

void RouteCoin::OnTriggerEnter(engine::Collider& other) {
  GameManager* run = GameManager::instance();
  if (!run || run->isGameOver || gameObject().IsDestroying() || !IsPlayerCar(other)) return;
  // Started on the run, because the coin itself is destroyed just below.
  run->StartCoroutine(run->CoinsCounter());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotClip(sound->coinPickClip);
  engine::Destroy(gameObject());
}

}  // namespace game
