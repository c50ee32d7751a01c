/*
 * Builds a small gameplay scene in code, so that a test can set a car's health directly and read
 * the widgets, panels and flags that follow. SetUp creates the projectile templates, the
 * scene-wide components and the user interface, then runs one frame without a car. A test that
 * needs a car calls SpawnPlayer, which enters it in the registry and marks the environment as
 * loaded. The scene is reached through plain pointers that the fixture never deletes, while it
 * owns the two projectile templates itself.
 */
#pragma once

#include <memory>
#include <string>

#include "ads/ShowAdsController.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/HealthRecoveryPannel.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/level/PlayerConsumables.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/Data_Container.h"
#include "support/EngineFixture.h"

// A car as a level spawns it: damage, nitrous and weapons, with a gun and a rocket pod under
// a "Weapons" child.
struct TestCar {
  // Plain pointers do not notice when the car is destroyed, so a test that may kill it watches an
  // engine::Ref to the root instead.
  engine::GameObject* root;
  vehicle::VehicleController* vehicle;
  game::VehicleDamage* damage;
  weapons::WeaponController* weapons;
  weapons::WeaponLauncher* gun;
  weapons::WeaponLauncher* rockets;
};

// The gameplay scene cut down to what the player's vitals touch: the level-run state, the
// registry with the health and consumable widgets and panels, the controller, the wallet
// hub, the ad policy and the recovery panel (hidden).
class VitalsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The templates come first because MakeCar dereferences them when it hands them to the
    // launchers.
    bullet = weapons::Bullet::CreateTemplate();
    missile = weapons::Missile::CreateTemplate();
    wallet = &engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
    ads = &engine::GameObject::Create("ShowAdsController").AddComponent<game::ShowAdsController>();
    state = &engine::GameObject::Create("GameStateHandler").AddComponent<game::GameStateHandler>();
    registry = &engine::GameObject::Create("GameObjectsContainer")
                    .AddComponent<game::GameObjectsContainer>();
    // The widgets are in place before the controller exists, so nothing it looks up on waking or
    // in its first frame is missing.
    BuildUi(registry->ui);
    controller = &engine::GameObject::Create("GameController").AddComponent<game::GameController>();
    // This frame runs before the fixture has put a car in the registry; SpawnPlayer does that
    // later.
    Frames(1);
  }

  void TearDown() override {
    // The templates are released while the engine is still up. Left to the member destructors they
    // would outlive the base TearDown.
    bullet.reset();
    missile.reset();
    EngineTest::TearDown();
  }

  game::UI& ui() { return registry->ui; }

  TestCar MakeCar(const std::string& tag) {
    engine::GameObject& root = engine::GameObject::Create(tag + "Car");
    root.tag = tag;
    root.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& vehicle = root.AddComponent<vehicle::VehicleController>();
    auto& damage = root.AddComponent<game::VehicleDamage>();
    root.AddComponent<game::PlayerConsumables>();
    // The child is created with the root as its parent, so the weapons belong to the car's own
    // hierarchy.
    engine::GameObject& arms = engine::GameObject::Create("Weapons", &root);
    // Both launchers are added before the WeaponController below, so the listing by hand in
    // AddLauncher is not taken here.
    auto& gun = AddLauncher(arms, "Gun", weapons::WeaponLauncher::kBullets, *bullet);
    auto& rockets = AddLauncher(arms, "Rockets", weapons::WeaponLauncher::kMissiles, *missile);
    // This changes the rockets alone; the gun keeps the default interval of its launcher.
    rockets.fireInterval = 0.5f;
    auto& controllerOfArms = arms.AddComponent<weapons::WeaponController>();
    return {&root, &vehicle, &damage, &controllerOfArms, &gun, &rockets};
  }

  // A launcher added once the arms' controller woke is listed by hand.
  weapons::WeaponLauncher& AddLauncher(engine::GameObject& arms, const std::string& name, int kind,
                                       engine::GameObject& projectile) {
    engine::GameObject& object = engine::GameObject::Create(name, &arms);
    auto& launcher = object.AddComponent<weapons::WeaponLauncher>();
    launcher.kind = kind;
    launcher.projectile = &projectile;
    // No projectiles are asked for in advance, which keeps the scene down to the objects a test
    // creates.
    launcher.prewarmCount = 0;
    // GetComponent gives null until the arms have their controller, and then there is no list to
    // extend yet.
    if (auto* listed = arms.GetComponent<weapons::WeaponController>())
      listed->launchers.emplace_back(launcher);
    return launcher;
  }

  // The level spawned the player and the environment is in.
  void SpawnPlayer() {
    player = MakeCar("Player");
    // The car goes into the registry before the flag is raised, so the frame below never sees a
    // loaded environment without a player.
    registry->player = player.root;
    registry->IsEnvLoaded = true;
    Frames(1);
  }

  // Writes both values straight into the component and bypasses ApplyDamage, so no hit is handled
  // and no panel is raised. Values outside the normal range, such as -0.5 health or a maxXp of 0,
  // are allowed on purpose.
  void SetHealth(float hp, int maxXp) {
    player.damage->maxXp = maxXp;
    player.damage->HP = hp;
  }

  // An empty reference counts as not shown. Only the object's own switch is read, so a child that
  // is on under a hidden parent still counts as shown.
  bool Shown(const game::UI::Object& object) const { return object && object->activeSelf(); }
  bool LowFlag() {
    // There is no null check, so this relies on BuildUi having given the button its Animator.
    return ui().healthRecoveryButton->GetComponent<engine::Animator>()->GetBool("low");
  }

  std::unique_ptr<engine::GameObject> bullet;
  std::unique_ptr<engine::GameObject> missile;
  game::Data_Container* wallet = nullptr;
  game::ShowAdsController* ads = nullptr;
  game::GameStateHandler* state = nullptr;
  game::GameObjectsContainer* registry = nullptr;
  game::GameController* controller = nullptr;
  // The next three are filled by BuildUi, because the registry's UI holds the panel object but not
  // its component or its children.
  game::HealthRecoveryPannel* recoveryPanel = nullptr;
  engine::Text* timerText = nullptr;
  engine::GameObject* health3DModel = nullptr;
  // All pointers are null until SpawnPlayer runs.
  TestCar player{};

 private:
  // Returns a reference to the new component, not to the object that carries it.
  template <class T>
  engine::Ref<T> Widget(const std::string& name, engine::GameObject& canvas) {
    return engine::Ref<T>(engine::GameObject::Create(name, &canvas).AddComponent<T>());
  }

  engine::Ref<engine::GameObject> Panel(const std::string& name, engine::GameObject& canvas) {
    return engine::Ref<engine::GameObject>(engine::GameObject::Create(name, &canvas));
  }

  void BuildUi(game::UI& holder) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    holder.gamePlayHud = Panel("gamePlayHud", canvas);
    holder.inventoryPannel = Panel("inventoryPannel", canvas);
    // Starts hidden, so that a test which finds it shown knows the controller opened it.
    holder.inventoryPannel->SetActive(false);
    holder.playerControlsPanel = Panel("playerControlsPanel", canvas);
    holder.indicationCanvas = Panel("indicationCanvas", canvas);
    holder.healthSlider = Widget<engine::Slider>("healthSlider", canvas);
    holder.healthRecoveryButton = Panel("healthRecoveryButton", canvas);
    holder.healthRecoveryButton->AddComponent<engine::Animator>();
    holder.healthCountText = Widget<engine::Text>("healthCountText", canvas);
    holder.nosImage = Widget<engine::Image>("nosImage", canvas);
    holder.nosCountText = Widget<engine::Text>("nosCountText", canvas);
    holder.bulletShootingButton = Panel("bulletShootingButton", canvas);
    holder.missileShootingButton = Panel("missileShootingButton", canvas);
    holder.bulletsCountText = Widget<engine::Text>("bulletsCountText", canvas);
    holder.missilesCountText = Widget<engine::Text>("missilesCountText", canvas);
    holder.HealthInfoObject = Panel("HealthInfoObject", canvas);
    // The warning starts hidden for the same reason: finding it shown means that the code under
    // test raised it.
    holder.HealthInfoObject->SetActive(false);
    holder.HealthInfoObjectText =
        Widget<engine::Text>("HealthInfoObjectText", *holder.HealthInfoObject);

    // Switched off before its component is added, so it wakes only when raised.
    holder.recoverHealthPannel = Panel("recoverHealthPannel", canvas);
    holder.recoverHealthPannel->SetActive(false);
    recoveryPanel = &holder.recoverHealthPannel->AddComponent<game::HealthRecoveryPannel>();
    health3DModel = &engine::GameObject::Create("health3DModel", holder.recoverHealthPannel.get());
    // The model starts off, so its being on later shows that raising the panel switched it on.
    health3DModel->SetActive(false);
    timerText = &engine::GameObject::Create("timerText", holder.recoverHealthPannel.get())
                     .AddComponent<engine::Text>();
    // Both references are set while the panel is still hidden, so they are ready the first time it
    // wakes.
    recoveryPanel->health3DModel = health3DModel;
    recoveryPanel->timerText = timerText;
  }
};
