#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/AudioClip.h"

namespace game {

// The templates a level run instantiates: vehicles, level templates per mode and
// environment, kill rewards and death effects, and the names of the music clips.
struct PrefabsContainer {
  using Template = std::shared_ptr<engine::GameObject>;

  std::vector<Template> playerPrefabs;
  std::vector<Template> ENV_1_levels, ENV_2_levels, ENV_3_levels, ENV_4_levels;
  std::vector<Template> survivalModeLevels;
  std::vector<Template> coinModeLevels;
  Template freeMode;
  std::vector<Template> rewardsOnKill;
  std::shared_ptr<const engine::AudioClip> healthPickupAudioClip;
  std::vector<Template> deathEffectsParticles;
  // The enemy cars of the spawn groups, in the order of the vehicle data.
  std::vector<Template> enemyPrefabs;
  // Projectiles and effects that the other templates point at, held so they outlive every copy.
  std::vector<Template> supportTemplates;
  std::string bgSound, bgSoundPanels;
  std::vector<std::string> levelWinSounds, levelFailSounds, inGamePlaySounds;

  // The level templates of environment 0..3 in the levels mode; null for any other index.
  const std::vector<Template>* LevelsOfEnvironment(int environment) const;
};

}  // namespace game
