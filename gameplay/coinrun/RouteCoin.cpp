/*
 * Turns a touch by the player's car into one counted coin.
 */
#include "gameplay/coinrun/RouteCoin.h"

#include "audio/SoundManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "gameplay/coinrun/FinishLine.h"
#include "gameplay/coinrun/GameManager.h"

namespace game {

void RouteCoin::OnTriggerEnter(engine::Collider& other) {
  GameManager* run = GameManager::instance();
  // IsDestroying stops a second collider of the car from counting the same coin again.
  if (!run || run->isGameOver || gameObject().IsDestroying() || !IsPlayerCar(other)) return;
  // Started on the manager, so the count outlives this coin, destroyed below.
  run->StartCoroutine(run->CoinsCounter());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayOneShotClip(sound->coinPickClip);
  engine::Destroy(gameObject());
}

}  // namespace game
