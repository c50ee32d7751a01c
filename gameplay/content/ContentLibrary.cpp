/*
 * Fills one PrefabsContainer in dependency order and hands it out as read-only. The shared
 * projectile and effect templates come first because both vehicle lists are built from them, and
 * the enemy cars precede the levels, whose spawn groups look them up by name. Rewards, death
 * effects and music names come last, from the "extras" part of the "levels" resource.
 */
#include "gameplay/content/ContentLibrary.h"

#include <nlohmann/json.hpp>

#include "audio/PlaySFXOnStart.h"
#include "engine/ui/ParticleSystem.h"
#include "gameplay/content/LevelContent.h"
#include "gameplay/content/PickUpContent.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/content/VehicleContent.h"
#include "ui/ContentEntry.h"

namespace game {
namespace {

using Template = PrefabsContainer::Template;

// One template per name, in the order given; a repeated name gives a separate template each time.
std::vector<Template> PickUps(const std::vector<std::string>& names) {
  std::vector<Template> rewards;
  for (const std::string& name : names) {
    Template reward = engine::GameObject::CreateTemplate(name);
    PickUpContent::Fill(name, *reward);
    rewards.push_back(reward);
  }
  return rewards;
}

// Each effect plays the named sound where it appears.
std::vector<Template> Effects(const std::vector<std::string>& names, const std::string& sfx) {
  std::vector<Template> effects;
  for (const std::string& name : names) {
    Template effect = engine::GameObject::CreateTemplate(name);
    auto& particles = effect->AddComponent<engine::ParticleSystem>();
    // A single burst: without this the effect would not end after its duration.
    particles.loop = false;
    particles.duration = 3.0f;
    effect->AddComponent<PlaySFXOnStart>().sfx = sfx;
    effects.push_back(effect);
  }
  return effects;
}

void AddExtras(const ContentEntry& extras, PrefabsContainer& prefabs) {
  prefabs.rewardsOnKill = PickUps(extras.Texts("rewardsOnKill"));
  prefabs.healthPickupAudioClip =
      std::make_shared<const engine::AudioClip>(engine::AudioClip{"coin", 0.5f});
  prefabs.deathEffectsParticles =
      Effects(extras.Texts("deathEffectsParticles"), extras.Text("deathEffectsSfx", ""));
  const ContentEntry music = extras.Child("music");
  prefabs.bgSound = music.Text("bgSound", "");
  prefabs.bgSoundPanels = music.Text("bgSoundPanels", "");
  prefabs.levelWinSounds = music.Texts("levelWinSounds");
  prefabs.levelFailSounds = music.Texts("levelFailSounds");
  prefabs.inGamePlaySounds = music.Texts("inGamePlaySounds");
}

}  // namespace

std::shared_ptr<const PrefabsContainer> ContentLibrary::Build() {
  auto prefabs = std::make_shared<PrefabsContainer>();
  const VehicleContent::Shared shared = VehicleContent::MakeShared();
  // The container keeps the shared templates itself, so they live as long as the vehicles that use
  // them.
  prefabs->supportTemplates = {shared.bullet, shared.missile, shared.explosion, shared.rocket};
  prefabs->playerPrefabs = VehicleContent::PlayerVehicles(shared);
  prefabs->enemyPrefabs = VehicleContent::EnemyVehicles(shared);

  LevelContent::Enemies enemies;
  for (const Template& enemy : prefabs->enemyPrefabs)
    if (enemy) enemies[enemy->name] = enemy;
  LevelContent::Build(enemies, *prefabs);

  AddExtras(ContentEntry::Resource("levels").Child("extras"), *prefabs);
  return prefabs;
}

}  // namespace game
