/*
 * Builds a small playable level for tests of damage, kills and rewards. SetUp() first makes the
 * car, pickup and effect templates, then registers and loads a scene whose builder wires them into
 * the registry, and after two frames picks up the player's car that the level has spawned. Tests
 * then add enemies with SpawnEnemy(), move cars with Place() and Drive(), and read the outcome
 * from the registry's widgets or from the pointers kept here. The fixture owns the templates; the
 * scene objects are reached through plain pointers that it must not delete.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/pickups/RewardOnDeath.h"
#include "combat/vehicle/EnemyDeadAI.h"
#include "combat/vehicle/PlayerDead.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/LevelController.h"
#include "gameplay/level/SoundMangerGP.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "support/EngineFixture.h"
#include "support/LevelSound.h"
#include "support/UiDoubles.h"

// The gameplay scene cut down to what damage and kills touch: ground, the level-run state,
// the registry with the health, kill and hit widgets, the chase camera, the controller and a
// level with a kill target of 2 that spawns the player's car. Cars are the vehicle package's
// sedan with a damage model and two body parts drawn as meshes, "Body" (no collider of its
// own) and "Spoiler" (a box collider).
class DamageTest : public EngineTest {
 protected:
  // The player's hit damage equals the whole health of a default enemy, while an enemy's 80 is a
  // small part of the player's 1000. Changing one value shifts that balance for the tests built on
  // it.
  static constexpr float kPlayerHp = 1000.0f;
  static constexpr int kPlayerHitDamage = 100;
  static constexpr float kEnemyHp = 100.0f;
  static constexpr int kEnemyHitDamage = 80;
  static constexpr int kKillTarget = 2;

  void SetUp() override {
    EngineTest::SetUp();
    playerTemplate = MakeCarTemplate("PlayerCar", "Player", kPlayerHp, kPlayerHitDamage, "Enemy");
    playerTemplate->AddComponent<game::PlayerDead>();
    enemyTemplate = MakeCarTemplate("EnemyCar", "Enemy", kEnemyHp, kEnemyHitDamage, "Player");
    enemyTemplate->AddComponent<game::EnemyDeadAI>();
    enemyTemplate->AddComponent<game::RewardOnDeath>();
    rewardTemplate = engine::GameObject::CreateTemplate("HealthPickUp");
    for (const char* name : {"Sparks", "Flames", "NeverPicked"})
      deathEffects.push_back(engine::GameObject::CreateTemplate(name));
    // Registering comes after the templates, because the builder puts their raw pointers into the
    // prefab container when LoadScene() runs it.
    engine::SceneManager::Register("GamePlay", [this](engine::Scene&) { BuildGamePlay(); });
    engine::SceneManager::LoadScene("GamePlay");
    Frames(2);
    // The player is not made by the builder but by the level during the two frames above. If none
    // was spawned, both pointers stay null instead of crashing the setup.
    player = registry->player.get();
    playerDamage = player ? player->GetComponent<game::VehicleDamage>() : nullptr;
  }

  // Templates are game objects too, so they are released here, before the base class takes the
  // engine down, and not later by the member destructors.
  void TearDown() override {
    playerTemplate.reset();
    enemyTemplate.reset();
    rewardTemplate.reset();
    deathEffects.clear();
    EngineTest::TearDown();
  }

  game::UI& ui() { return registry->ui; }
  // An unset widget counts as not shown, so tests can ask without checking the reference first.
  static bool Shown(const game::UI::Object& object) { return object && object->activeSelf(); }

  // An enemy car standing at `position`, turned by `yaw` degrees, listed as alive.
  engine::GameObject& SpawnEnemy(glm::vec3 position, float yaw = 0.0f, float hp = kEnemyHp) {
    // The health is written to the shared template before copying, so the new car starts with it.
    // Because each call writes it again, SpawnEnemy(p, 0, 30) followed by SpawnEnemy(p) gives cars
    // with 30 and then 100.
    enemyTemplate->GetComponent<game::VehicleDamage>()->HP = hp;
    engine::GameObject& enemy = engine::Instantiate(*enemyTemplate);
    Place(enemy, position, yaw);
    // Enemies made by hand have to be listed here themselves, or the registry would not count them
    // as alive.
    registry->enemiesCarContainer.emplace_back(enemy);
    return enemy;
  }

  // `position` is a point on the ground; the extra 0.3 lifts the car clear of it, the same height
  // as the player's start.
  static void Place(engine::GameObject& car, glm::vec3 position, float yaw) {
    car.transform().SetPosition(position + glm::vec3(0.0f, 0.3f, 0.0f));
    car.transform().SetEulerAngles({0.0f, yaw, 0.0f});
  }

  static game::VehicleDamage& DamageOf(engine::GameObject& car) {
    return *car.GetComponent<game::VehicleDamage>();
  }

  // Replaces the current velocity with one along the car's facing, so turn the car with Place()
  // first. A negative speed drives it backwards.
  static void Drive(engine::GameObject& car, float speed) {
    car.GetComponent<engine::Rigidbody>()->SetVelocity(car.transform().forward() * speed);
  }

  std::unique_ptr<engine::GameObject> playerTemplate;
  std::unique_ptr<engine::GameObject> enemyTemplate;
  std::unique_ptr<engine::GameObject> rewardTemplate;
  // Held in creation order, the same order in which the builder adds them to the prefab container.
  std::vector<std::unique_ptr<engine::GameObject>> deathEffects;
  game::GameStateHandler* state = nullptr;
  game::GameObjectsContainer* registry = nullptr;
  game::GameController* controller = nullptr;
  game::LevelController* level = nullptr;
  game::SoundMangerGP* sound = nullptr;
  LevelSound audio;
  engine::Camera* camera = nullptr;
  // The particle systems under damageValueParticles, in the order DamageValue1, DamageValue2.
  std::vector<engine::ParticleSystem*> damageValues;
  engine::GameObject* effects = nullptr;
  engine::GameObject* player = nullptr;
  game::VehicleDamage* playerDamage = nullptr;

 private:
  // Player and enemy cars come from the same recipe and differ in tag, health, hit damage and
  // target. `targetTag` names the other side, so the player's car aims at "Enemy" and the enemy's
  // at "Player".
  static std::unique_ptr<engine::GameObject> MakeCarTemplate(const std::string& name,
                                                             const std::string& tag, float hp,
                                                             int hitDamage,
                                                             const std::string& targetTag) {
    auto car = vehicle::VehicleTemplates::Create("Sedan");
    car->name = name;
    car->tag = tag;
    auto& damage = car->AddComponent<game::VehicleDamage>();
    damage.HP = hp;
    damage.hitDamage = hitDamage;
    damage.targetTag = targetTag;
    engine::GameObject& body = engine::GameObject::Create("Body", car.get());
    body.transform().localPosition = {0.0f, 0.7f, 0.0f};
    body.AddComponent<engine::MeshRenderer>().mesh = "Cube";
    engine::GameObject& spoiler = engine::GameObject::Create("Spoiler", car.get());
    spoiler.transform().localPosition = {0.0f, 1.2f, -1.8f};
    spoiler.transform().localScale = {1.6f, 0.1f, 0.3f};
    spoiler.AddComponent<engine::MeshRenderer>().mesh = "Cube";
    spoiler.AddComponent<engine::BoxCollider>();
    return car;
  }

  // Neither starts by itself nor repeats, so a system found playing in a test was started by the
  // game code.
  static engine::ParticleSystem& Particles(engine::GameObject& object) {
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.loop = false;
    return particles;
  }

  // Runs whenever "GamePlay" is loaded. A second load replaces the scene pointers set here, but
  // `player` and `playerDamage` are set in SetUp() and would still refer to the earlier car. The
  // registry comes early because the widgets, camera and level are all stored in it.
  void BuildGamePlay() {
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    // One unit thick and centred at -0.5, so the top surface lies at height 0; it reaches 200
    // units from the origin in each horizontal direction.
    ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});

    state = &engine::GameObject::Create("GameStateHandler").AddComponent<game::GameStateHandler>();
    registry = &engine::GameObject::Create("GameObjectsContainer")
                    .AddComponent<game::GameObjectsContainer>();
    auto prefabs = std::make_shared<game::PrefabsContainer>();
    // The container wants shared pointers, but the fixture keeps ownership. The empty deleter
    // stops the container from freeing a template that a unique_ptr will free as well.
    prefabs->playerPrefabs.emplace_back(playerTemplate.get(), [](engine::GameObject*) {});
    prefabs->rewardsOnKill.emplace_back(rewardTemplate.get(), [](engine::GameObject*) {});
    for (const auto& effect : deathEffects)
      prefabs->deathEffectsParticles.emplace_back(effect.get(), [](engine::GameObject*) {});
    // The sounds are added before the container goes into the registry and before SoundMangerGP is
    // created, so the finished set is there from the component's first moment.
    audio.Install(*prefabs);
    registry->prefabsContainer = prefabs;
    // The ground above is the whole environment here, so the flag is set by hand instead of
    // waiting for a load.
    registry->IsEnvLoaded = true;
    sound = &engine::GameObject::Create("soundManagerGp").AddComponent<game::SoundMangerGP>();
    registry->soundManagerGp = sound;
    BuildUi(registry->ui);
    BuildCamera();
    controller = &engine::GameObject::Create("GameController").AddComponent<game::GameController>();
    registry->gameController = controller;

    engine::GameObject& root = engine::GameObject::Create("Level");
    level = &root.AddComponent<game::LevelController>();
    level->playerPosition = engine::GameObject::Create("playerPosition", &root);
    level->playerPosition->transform().localPosition = {0.0f, 0.3f, 0.0f};
    level->tagetkill = kKillTarget;
    registry->levelController = level;
  }

  // Widgets that appear in answer to an event are created with false and start hidden, so a test
  // that finds one shown knows that the game opened it. Labels of such pop-ups are children of the
  // pop-up and appear together with it.
  void BuildUi(game::UI& holder) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    holder.gamePlayHud = UiObject("gamePlayHud", canvas, true);
    engine::GameObject& hud = *holder.gamePlayHud;
    holder.healthSlider =
        engine::GameObject::Create("healthSlider", &hud).AddComponent<engine::Slider>();
    holder.healthRecoveryButton = UiObject("healthRecoveryButton", hud, true);
    holder.healthRecoveryButton->AddComponent<engine::Animator>();
    holder.healthCountText = UiLabel("healthCountText", hud);
    holder.HealthInfoObject = UiObject("HealthInfoObject", hud, false);
    holder.HealthInfoObjectText = UiLabel("HealthInfoObjectText", *holder.HealthInfoObject);
    holder.DamageInfoObject = UiObject("DamageInfoObject", hud, false);
    holder.DamageInfoObjectText = UiLabel("DamageInfoObjectText", *holder.DamageInfoObject);
    holder.totalKillText = UiLabel("totalKillText", hud);
    holder.targetKillText = UiLabel("targetKillText", hud);
    holder.killPopUp = UiObject("killPopUp", hud, false);
    holder.killPopUpText = UiLabel("killPopUpText", *holder.killPopUp);
    holder.damageValueParticles = UiObject("damageValueParticles", hud, true);
    for (const char* name : {"DamageValue1", "DamageValue2"})
      damageValues.push_back(
          &Particles(engine::GameObject::Create(name, holder.damageValueParticles.get())));
    // These panels hang from the canvas, beside the HUD and not inside it, so switching off
    // gamePlayHud leaves them alone.
    holder.playerControlsPanel = UiObject("playerControlsPanel", canvas, true);
    holder.indicationCanvas = UiObject("indicationCanvas", canvas, true);
    holder.recoverHealthPannel = UiObject("recoverHealthPannel", canvas, false);
    holder.gameOverPanel = UiObject("gameOverPanel", canvas, false);
    holder.gameWinPanel = UiObject("gameWinPanel", canvas, false);
  }

  // The chase script sits on the rig and the lens is its child, 2.5 units up and 6 back, so the
  // lens follows wherever the rig is moved.
  void BuildCamera() {
    engine::GameObject& rig = engine::GameObject::Create("mainCameraChaseScript");
    registry->mainCameraChaseScript = rig.AddComponent<vehicle::ChaseCamera>();
    engine::GameObject& lens = engine::GameObject::Create("mainChaseCamera", &rig);
    lens.transform().localPosition = {0.0f, 2.5f, -6.0f};
    camera = &lens.AddComponent<engine::Camera>();
    registry->mainChaseCamera = camera;

    effects = &engine::GameObject::Create("KillEffects");
    engine::GameObject& money = engine::GameObject::Create("particleMoneyOnKill", effects);
    Particles(money);
    registry->particleMoneyOnKill = money;
    engine::GameObject& upwords = engine::GameObject::Create("particleMoneyUpwords", effects);
    Particles(upwords);
    // This effect starts inactive, unlike particleMoneyOnKill, so it has to be activated before it
    // can be seen.
    upwords.SetActive(false);
    registry->particleMoneyUpwords = upwords;
  }
};
