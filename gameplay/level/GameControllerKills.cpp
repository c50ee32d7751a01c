/*
 * Handles what follows a kill or a hit: the kill count and win check, a random drop, a death burst
 * and a damage-value effect. The methods do not call one another; each looks up the gameplay
 * registry afresh and gives up when it is missing. EnemyKilled is the one that changes the run's
 * state, and it starts LevelWin once the level reports its win condition met. The others only
 * create or play objects.
 */
#include <string>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Translation.h"
#include "engine/ui/Camera.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/LevelController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "retention/PlayCount.h"

namespace game {
namespace {

constexpr float kDeathEffectSeconds = 3.0f;

void SetLabel(const UI::Label& label, const std::string& text) {
  if (label) label->text = text;
}

void Play(const engine::Ref<engine::GameObject>& object) {
  if (!object) return;
  if (auto* particles = object->GetComponent<engine::ParticleSystem>()) particles->Play();
}

// Returns the object it was given, so a fresh copy can be placed in the same expression that
// instantiates it.
engine::GameObject& Place(engine::GameObject& object, const engine::GameObject& at) {
  object.transform().SetPosition(at.transform().position());
  object.transform().SetRotation(at.transform().rotation());
  return object;
}

}  // namespace

void GameController::EnemyKilled() {
  GameStateHandler* state = GameStateHandler::Instance();
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!state || !registry) {
    GameDebugExtensions::LogError("A kill with no level-run state to count it", this, true);
    return;
  }
  // Counted before the win check below, so a condition that reads this total already sees the
  // current kill.
  state->enemiesKilled += 1;
  CountForAchievements(PlayCount::Kills);
  const std::string kills = engine::FormatNumber(state->enemiesKilled);
  SetLabel(registry->ui.totalKillText, kills);
  SetLabel(registry->ui.killPopUpText, kills);
  if (registry->ui.killPopUp) registry->ui.killPopUp->SetActive(true);
  if (registry->levelController && registry->levelController->CheckLevelWinCondition())
    StartCoroutine(LevelWin());
}

void GameController::RewardOnKill(engine::GameObject& position) {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->prefabsContainer) return;
  const auto& rewards = registry->prefabsContainer->rewardsOnKill;
  if (rewards.empty()) return;
  // The upper bound is exclusive: 3 rewards give index 0, 1 or 2. An empty list has returned
  // above, as it has no valid index, and an empty slot drawn here simply drops nothing.
  const auto& reward =
      rewards[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(rewards.size())))];
  if (reward) Place(engine::Instantiate(*reward), position);
}

void GameController::TriggerDeathParticleEffect(engine::GameObject& position) {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  // The money effects come before the template checks, so they play even when no death effects are
  // configured.
  Play(registry->particleMoneyOnKill);
  MoveMoneyUpward();
  if (!registry->prefabsContainer || registry->prefabsContainer->deathEffectsParticles.empty())
    return;
  const auto& effects = registry->prefabsContainer->deathEffectsParticles;
  // The last entry is never picked; a single entry always is.
  const int last = static_cast<int>(effects.size()) - 1;
  // With 4 effects last is 3 and the index is 0 to 2; with a single effect last is 0 and so is the
  // index.
  const auto& effect = effects[static_cast<std::size_t>(engine::Random::Range(0, last))];
  if (!effect) return;
  // Not under the dying car: the burst and its sound outlive it.
  engine::GameObject& burst = Place(engine::Instantiate(*effect), position);
  engine::Destroy(burst, kDeathEffectSeconds);
}

void GameController::PlayDamageValueParticles(glm::vec3 position) {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->ui.damageValueParticles || !registry->mainCameraChaseScript) return;
  // The entries are the particle systems under the UI's damage-value object, counted and
  // then picked without building a list: this runs on every hit.
  const engine::GameObject& values = *registry->ui.damageValueParticles;
  int count = 0;
  values.ForEachComponentInChildren<engine::ParticleSystem>(
      [&](engine::ParticleSystem&) { ++count; }, true);
  auto* camera =
      registry->mainCameraChaseScript->gameObject().GetComponentInChildren<engine::Camera>();
  if (count == 0 || !camera) return;
  // At least one system exists here, so 5 systems give an index from 0 to 4.
  const int picked = engine::Random::Range(0, count);
  engine::ParticleSystem* entry = nullptr;
  int index = 0;
  // This pass must visit the same systems as the counting pass, including the final true argument.
  // Otherwise the picked index might not be reached and entry would still be null when it is used
  // below.
  values.ForEachComponentInChildren<engine::ParticleSystem>(
      [&](engine::ParticleSystem& system) {
        if (index++ == picked) entry = &system;
      },
      true);
  // The entry sits in the UI, so the hit's world position is turned into a screen position first.
  entry->transform().SetPosition(camera->WorldToScreenPoint(position));
  entry->Play();
}

}  // namespace game
