/*
 * Builds the player and enemy vehicle templates from the "vehicles" resource. MakeShared has to
 * run first, because the vehicles point at its projectiles, explosion and rocket. For each entry,
 * Build creates the chassis from the merged data and then hangs look, damage, weapons, effects and
 * role parts on it. The order matters: later steps look up the body collider, the wheels and the
 * "Body" child that earlier ones made. A Role value carries the differences between the two sides
 * through the same steps.
 */
#include "gameplay/content/VehicleContent.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/PlacedSource.h"
#include "combat/effects/FlickerEffect.h"
#include "combat/pickups/PickUpsHandler.h"
#include "combat/pickups/RewardOnDeath.h"
#include "combat/vehicle/BalanceCar.h"
#include "combat/vehicle/CarController.h"
#include "combat/vehicle/DamageLook.h"
#include "combat/vehicle/EnemyDeadAI.h"
#include "combat/vehicle/NitrousFlame.h"
#include "combat/vehicle/PlayerDead.h"
#include "combat/vehicle/ShieldController.h"
#include "combat/vehicle/TyreTrails.h"
#include "combat/vehicle/VehicleDamage.h"
#include "combat/vehicle/VehicleSounds.h"
#include "combat/weapons/EnemiesShootingReferences.h"
#include "combat/weapons/HitSparks.h"
#include "combat/weapons/MuzzleFlash.h"
#include "combat/weapons/ProjectileSound.h"
#include "combat/weapons/ShotSound.h"
#include "combat/weapons/rocketController.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SkidMarks.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/level/PlayerConsumables.h"
#include "packages/ai/EnemyDriver.h"
#include "packages/indicator/Target.h"
#include "packages/vehicle/VehicleTemplates.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/Missile.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/Constants.h"
#include "ui/ContentEntry.h"

namespace game {
namespace {

using Template = VehicleContent::Template;
using nlohmann::json;

// How fast a car turns upright with no wheel on the ground, unless its entry says otherwise.
constexpr float kBalanceSpeed = 2.5f;
// The rocket's launch push (2e7 N for one 0.02 s step) leaves this mass at about 60 m/s.
constexpr float kRocketMass = 6500.0f;
const char* const kRocketTag = "Bullet";
constexpr float kMuzzleFlashSeconds = 0.08f;
constexpr float kShotHeardWithin = 6.0f;  // metres a shot is heard at full volume

// What differs between the player's car and an enemy's: tags and the names of the weapon
// objects, which are named after the fields that point at them.
struct Role {
  std::string tag;
  std::string targetTag;
  std::string weaponsName;
  std::string bulletName;
  std::string missileName;
  bool weaponsOn;  // an enemy's weapons wait for its spawn group
};

const Role kPlayer{Constants::playerTag,  Constants::enemyTag,    "Weapons",
                   "bulletShooterObject", "missileShooterObject", true};
const Role kEnemy{Constants::enemyTag,         Constants::playerTag,         "weaponController",
                  "bulletGameOjectReferences", "missileGameOjectReferences", false};

// The package's own entry named `base`, overlaid with the game's entry.
json Merged(const json& list, const ContentEntry& entry) {
  // Without a base the entry stands alone as the vehicle's data. A base that isn't found is
  // logged, and the entry is still used by itself.
  const std::string base = entry.Text("base", "");
  json merged = json::object();
  if (!base.empty()) {
    // The loop runs to the end, so if two packaged vehicles share the name, the later one wins.
    for (const json& vehicle : list)
      if (vehicle.is_object() && vehicle.value("name", std::string()) == base) merged = vehicle;
    if (merged.empty())
      GameDebugExtensions::LogError(entry.where() + ": no base vehicle named '" + base + "'", true);
  }
  // A JSON merge patch combines nested objects key by key, replaces arrays whole and removes a key
  // whose patch value is null. A base of {"a": {"x": 1, "y": 2}} under an entry of {"a": {"y": 3}}
  // gives {"a": {"x": 1, "y": 3}}.
  merged.merge_patch(entry.data());
  return merged;
}

// The parts below are placed from this size, so they follow the collider when the data changes it.
// A root without a box counts as 2 wide, 1 high and 4 long.
glm::vec3 BodySize(const engine::GameObject& root) {
  const auto* box = root.GetComponent<engine::BoxCollider>();
  return box ? box->size() : glm::vec3(2.0f, 1.0f, 4.0f);
}

// The fallback goes with the one in BodySize: a box 1 high centred at 0.5 has its underside at the
// root's own height.
glm::vec3 BodyCentre(const engine::GameObject& root) {
  const auto* box = root.GetComponent<engine::BoxCollider>();
  return box ? box->center() : glm::vec3(0.0f, 0.5f, 0.0f);
}

// A box standing in for the model, so that a wreck's parts collide in the model's size.
void RegisterBoxMesh(const std::string& name, glm::vec3 size) {
  // The cube is copied before scaling, so the library's own mesh, from which the other boxes are
  // made too, keeps its size.
  auto cube = engine::MeshLibrary::Find("Cube");
  engine::MeshData box = *cube;
  for (glm::vec3& vertex : box.vertices) vertex *= size;
  engine::MeshLibrary::Register(name, std::move(box));
}

void AddLook(engine::GameObject& root, const ContentEntry& look) {
  auto& body = engine::GameObject::Create("Body", &root);
  body.transform().localPosition = BodyCentre(root);
  auto& renderer = body.AddComponent<engine::MeshRenderer>();
  renderer.mesh = look.Text("mesh", "Cube");
  // The model is what gets drawn and the mesh gives the shape for collisions; an entry that names
  // only a mesh uses that name for both.
  renderer.model = look.Text("model", renderer.mesh);
  renderer.color = look.Colour("colour", engine::Color::White());
  // "Cube" is left out because RegisterBoxMesh copies from that name: registering this car's box
  // under it would distort the boxes made afterwards. Entries that share another mesh name also
  // share one registration.
  if (renderer.mesh != "Cube") RegisterBoxMesh(renderer.mesh, BodySize(root));
}

// A looping effect gets a cycle of 5 seconds, a single burst 2. Callers decide whether it starts
// active or plays by itself.
engine::GameObject& AddEffect(engine::GameObject& parent, const std::string& name, bool loop) {
  auto& effect = engine::GameObject::Create(name, &parent);
  auto& particles = effect.AddComponent<engine::ParticleSystem>();
  particles.loop = loop;
  particles.duration = loop ? 5.0f : 2.0f;
  return effect;
}

void AddDamage(engine::GameObject& root, const ContentEntry& entry, const Role& role,
               const VehicleContent::Shared& shared) {
  auto& damage = root.AddComponent<VehicleDamage>();
  damage.HP = entry.Number("HP", damage.HP);
  // Taken after HP is read, so the maximum matches the entry and not the component's default. The
  // cast drops the fraction: 150.7 gives 150.
  damage.maxXp = static_cast<int>(damage.HP);
  damage.hitDamage = entry.Integer("hitDamage", damage.hitDamage);
  damage.targetTag = role.targetTag;
  // Only a pointer is passed on, so the explosion has to be kept alive for as long as vehicles
  // made from this template exist.
  damage.Effect = shared.explosion.get();

  engine::GameObject& smoke = AddEffect(root, "smokeEffect", true);
  smoke.transform().localPosition = BodyCentre(root) + glm::vec3(0.0f, 0.5f, 0.0f);
  smoke.SetActive(false);
  damage.smokeEffect = &smoke;

  const auto wheels = root.GetComponentsInChildren<engine::WheelCollider>(true);
  // A vehicle without wheels keeps its damage and smoke but gets no tyre, which is why the tyre
  // comes last.
  if (wheels.empty()) return;
  auto& tyre = engine::GameObject::Create("tyre", &wheels.front()->gameObject());
  const float diameter = wheels.front()->radius * 2.0f;
  // The vehicle's name is part of the mesh name because the box is sized from its wheels; one
  // common name would give different cars the same tyre.
  const std::string mesh = "Tyre_" + root.name;
  auto& tyreLook = tyre.AddComponent<engine::MeshRenderer>();
  tyreLook.mesh = mesh;
  tyreLook.model = "Wheel";
  // The box is narrow across the car and as high and long as the wheel: a radius of 0.35 gives
  // 0.28 by 0.7 by 0.7.
  RegisterBoxMesh(mesh, {diameter * 0.4f, diameter, diameter});
  damage.tyre = &tyre;
}

// The battered looks: the damaged model on the body, smoke and then fire from the engine.
void AddDamageLook(engine::GameObject& root) {
  // Relies on AddLook having made "Body"; with no renderer there is nothing to swap, so the
  // component is left off.
  auto* body = root.FindChild("Body");
  auto* renderer = body ? body->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!renderer) return;
  auto& look = root.AddComponent<DamageLook>();
  look.body = renderer;
  look.intactModel = renderer->DrawnModel();
  // The damaged model is found by naming rule, not by an entry in the data: a body drawn as
  // "Truck" changes to "Truck_Damaged".
  look.damagedModel = renderer->DrawnModel() + "_Damaged";
  const glm::vec3 size = BodySize(root);
  // Top of the body, towards the front, as +z is forward. A box of 2 by 1 by 4 centred at (0, 0.5,
  // 0) puts it at (0, 1, 1.2).
  const glm::vec3 engineBay = BodyCentre(root) + glm::vec3(0.0f, size.y * 0.5f, size.z * 0.3f);
  const auto effect = [&root, engineBay](const char* name) {
    engine::GameObject& shown = AddEffect(root, name, true);
    shown.transform().localPosition = engineBay;
    shown.SetActive(false);
    return engine::Ref<engine::GameObject>(&shown);
  };
  look.smoke = effect("damageSmoke");
  look.fire = effect("damageFire");
}

// Dust behind the rear wheels and smoke and skid marks from them while they slide.
void AddTyreTrails(engine::GameObject& root) {
  // Sums the positions of the wheels behind the root's origin, each lowered by 0.7 of its radius,
  // to find one spot near the ground between them. Rear wheels at (-0.8, 0.4, -1.3) and (0.8, 0.4,
  // -1.3) with radius 0.35 average to (0, 0.155, -1.3). Local positions are used as root
  // positions, so the wheels need to sit directly under the root.
  glm::vec3 rear(0.0f);
  float count = 0.0f;
  for (const engine::WheelCollider* wheel :
       root.GetComponentsInChildren<engine::WheelCollider>(true))
    if (wheel->transform().localPosition.z < 0.0f) {
      rear += wheel->transform().localPosition - glm::vec3(0.0f, wheel->radius * 0.7f, 0.0f);
      count += 1.0f;
    }
  // With no rear wheel the average below would divide by zero, so the car gets neither trails nor
  // skid marks.
  if (count == 0.0f) return;
  auto& trails = root.AddComponent<TyreTrails>();
  root.AddComponent<engine::SkidMarks>();
  const auto effect = [&root, at = rear / count](const char* name) {
    engine::GameObject& shown = AddEffect(root, name, true);
    shown.transform().localPosition = at;
    // These objects stay active and merely don't start by themselves, whereas the damage effects
    // are switched off as whole objects.
    shown.GetComponent<engine::ParticleSystem>()->playOnAwake = false;
    return engine::Ref<engine::GameObject>(&shown);
  };
  trails.dust = effect("dust");
  trails.tyreSmoke = effect("tyreSmoke");
}

// Two exhausts at the back of the body, flaming while the car burns nitrous.
void AddNitrousFlames(engine::GameObject& root) {
  auto& burner = root.AddComponent<NitrousFlame>();
  const glm::vec3 size = BodySize(root);
  for (float side : {-1.0f, 1.0f}) {
    engine::GameObject& flame = AddEffect(root, "nitrousFlame", true);
    flame.GetComponent<engine::ParticleSystem>()->playOnAwake = false;
    // Each flame sits halfway between the centre line and the side, a little below the centre and
    // 0.1 behind the rear face. For a box of 2 by 1 by 4 centred at (0, 0.5, 0) that is x = -0.5
    // or 0.5, y = 0.3 and z = -2.1.
    flame.transform().localPosition =
        BodyCentre(root) + glm::vec3(side * size.x * 0.25f, -size.y * 0.2f, -size.z * 0.5f - 0.1f);
    burner.flames.emplace_back(&flame);
  }
}

// Creates one weapon object with its muzzle, firing data, flash and sound. A value missing from
// the data mostly keeps the launcher's own default; spare clips default to none and prewarmed
// projectiles to 4.
weapons::WeaponLauncher& AddLauncher(engine::GameObject& arms, const std::string& name, int kind,
                                     const ContentEntry& data, engine::GameObject& projectile,
                                     float muzzleAhead) {
  auto& object = engine::GameObject::Create(name, &arms);
  auto& muzzle = engine::GameObject::Create("Muzzle", &object);
  muzzle.transform().localPosition = {0.0f, 0.0f, muzzleAhead};
  auto& launcher = object.AddComponent<weapons::WeaponLauncher>();
  launcher.kind = kind;
  launcher.clipSize = data.Integer("clipSize", launcher.clipSize);
  // Set after the clip size is read, so the weapon starts with one full clip of the configured
  // size.
  launcher.shotsLeft = launcher.clipSize;
  launcher.fullClips = data.Integer("fullClips", 0);
  launcher.fireInterval = data.Number("fireInterval", launcher.fireInterval);
  launcher.reloadTime = data.Number("reloadTime", launcher.reloadTime);
  launcher.damage = data.Number("damage", launcher.damage);
  launcher.range = data.Number("range", launcher.range);
  launcher.projectileSpeed = data.Number("projectileSpeed", launcher.projectileSpeed);
  launcher.prewarmCount = data.Integer("prewarmCount", 4);
  // The launcher points at the shared template and doesn't own it, so the template has to outlive
  // the vehicle.
  launcher.projectile = &projectile;
  launcher.muzzle = &muzzle;
  engine::GameObject& flash = AddEffect(muzzle, "muzzleFlash", false);
  auto& flashing = *flash.GetComponent<engine::ParticleSystem>();
  // Replaces the 2 seconds that AddEffect gives a single burst, which would far outlast a shot.
  flashing.duration = kMuzzleFlashSeconds;
  flashing.playOnAwake = false;
  object.AddComponent<MuzzleFlash>().flash = &flash;
  const bool missiles = kind == weapons::WeaponLauncher::kMissiles;
  AddPlacedSource(object, missiles ? "missile_launch" : "gunshot", false, kShotHeardWithin);
  // Names the same clip as the placed source above; change both together.
  object.AddComponent<ShotSound>().clip = missiles ? "missile_launch" : "gunshot";
  return launcher;
}

// The visible gun on a launcher, its muzzle where the shots start.
void AddGunModel(engine::GameObject& launcher, int kind) {
  const bool missiles = kind == weapons::WeaponLauncher::kMissiles;
  auto& model = engine::GameObject::Create("gunModel", &launcher);
  // Reads the "Muzzle" child without a check, so the launcher must come from AddLauncher, which
  // creates it.
  model.transform().localPosition = launcher.FindChild("Muzzle")->transform().localPosition;
  auto& renderer = model.AddComponent<engine::MeshRenderer>();
  renderer.mesh = "Cube";
  renderer.model = missiles ? "Gun_Missile" : "Gun_Bullet";
  renderer.color =
      missiles ? engine::Color{0.35f, 0.4f, 0.22f, 1.0f} : engine::Color{0.16f, 0.16f, 0.18f, 1.0f};
}

// Hands the weapon objects from AddWeapons to the player or enemy parts that refer to them. The
// pointers own nothing: the objects belong to the vehicle's tree and live as long as it does.
struct Arms {
  engine::GameObject* controllerObject;
  weapons::WeaponController* controller;
  engine::GameObject* bullets;
  engine::GameObject* missiles;
};

Arms AddWeapons(engine::GameObject& root, const ContentEntry& data, const Role& role,
                const VehicleContent::Shared& shared) {
  auto& arms = engine::GameObject::Create(role.weaponsName, &root);
  const glm::vec3 size = BodySize(root);
  // The weapons sit at the top of the body, so everything below is measured from there.
  arms.transform().localPosition = BodyCentre(root) + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
  // Half the body's length and another 0.5, so shots start in front of the car's own box: a length
  // of 4 puts the muzzle 2.5 ahead.
  const float ahead = size.z * 0.5f + 0.5f;
  auto& bullets = AddLauncher(arms, role.bulletName, weapons::WeaponLauncher::kBullets,
                              data.Child("bullet"), *shared.bullet, ahead);
  auto& missiles = AddLauncher(arms, role.missileName, weapons::WeaponLauncher::kMissiles,
                               data.Child("missile"), *shared.missile, ahead);
  AddGunModel(bullets.gameObject(), weapons::WeaponLauncher::kBullets);
  AddGunModel(missiles.gameObject(), weapons::WeaponLauncher::kMissiles);
  auto& controller = arms.AddComponent<weapons::WeaponController>();
  // The parent and both launchers are switched off separately, so activating the parent alone
  // brings no gun into play; the launcher wanted has to be activated as well.
  if (!role.weaponsOn) {
    arms.SetActive(false);
    bullets.gameObject().SetActive(false);
    missiles.gameObject().SetActive(false);
  }
  return {&arms, &controller, &bullets.gameObject(), &missiles.gameObject()};
}

// Needs the weapons and the "Body" child to exist already, since the references and the blink
// effect point at them.
void AddEnemyParts(engine::GameObject& root, const ContentEntry& entry, const Arms& arms) {
  auto& references = root.AddComponent<EnemiesShootingReferences>();
  references.bulletGameOjectReferences = arms.bullets;
  references.missileGameOjectReferences = arms.missiles;
  references.weaponController = arms.controller;
  references.isBoss = entry.Flag("isBoss", false);
  root.AddComponent<EnemyDeadAI>();
  root.AddComponent<RewardOnDeath>();
  // The marker floats 1.5 above the body's height, measured from the root, so it clears tall
  // vehicles too.
  root.AddComponent<indicator::Target>().offset = {0.0f, BodySize(root).y + 1.5f, 0.0f};
  // An arriving car blinks into the fight.
  if (auto* body = root.FindChild("Body"))
    root.AddComponent<FlickerEffect>().meshRen.emplace_back(
        body->GetComponent<engine::MeshRenderer>());
  // The profile is read from the game's entry, not from the merged data, so driving values that
  // stand only in the base vehicle don't reach it.
  root.AddComponent<ai::EnemyDriver>().profile =
      ai::DriverProfile::FromTemplate(entry.data(), root.name);
}

engine::GameObject& AddPoint(engine::GameObject& root, const char* name, glm::vec3 at) {
  auto& point = engine::GameObject::Create(name, &root);
  point.transform().localPosition = at;
  return point;
}

// The rocket and shield power-ups: a shield bubble round the body (off until raised) and the
// rocket's launch and aim points over the bonnet.
void AddPowerUps(engine::GameObject& root, const VehicleContent::Shared& shared) {
  auto& powers = root.AddComponent<CarController>();
  const glm::vec3 size = BodySize(root);
  // 0.6 above the roof. With a box of 2 by 1 by 4 centred at (0, 0.5, 0) the height is 1.6, the
  // rocket starts at z = 4 and the aim point lies at z = 34, straight ahead at the same height.
  const glm::vec3 top = BodyCentre(root) + glm::vec3(0.0f, size.y * 0.5f + 0.6f, 0.0f);
  powers.rocketinstiatepos = &AddPoint(root, "rocketinstiatepos", top + glm::vec3(0, 0, size.z));
  powers.lookat = &AddPoint(root, "lookat", top + glm::vec3(0, 0, size.z + 30.0f));
  powers.rocket = shared.rocket.get();
  auto& shield = AddPoint(root, "Shield", BodyCentre(root));
  // One factor on all axes keeps the bubble evenly round, and the longest side sets it so that the
  // car's ends are covered: a length of 4 gives a scale of 4.8.
  shield.transform().localScale = glm::vec3(std::max({size.x, size.y, size.z}) * 1.2f);
  auto& bubble = shield.AddComponent<engine::MeshRenderer>();
  bubble.model = "Shield";
  // The alpha of 0.35 keeps the car visible through the bubble.
  bubble.color = {0.3f, 0.75f, 1.0f, 0.35f};
  shield.AddComponent<ShieldController>();
  shield.SetActive(false);
  powers.Shield = &shield;
}

void AddPlayerParts(engine::GameObject& root, const ContentEntry& entry, const Arms& arms,
                    const VehicleContent::Shared& shared) {
  root.AddComponent<PlayerDead>();
  auto& handler = root.AddComponent<PickUpsHandler>();
  handler._forceToAdd = entry.Integer("_forceToAdd", handler._forceToAdd);
  // The three pick-up effects are single bursts on inactive objects, so none of them shows when
  // the car is created.
  const auto effect = [&root](const char* name) {
    engine::GameObject& shown = AddEffect(root, name, false);
    shown.SetActive(false);
    return engine::Ref<engine::GameObject>(&shown);
  };
  handler.healthPickUpEffect = effect("healthPickUpEffect");
  handler.oilPickUpEffect = effect("oilPickUpEffect");
  handler.companionPickUpEffect = effect("companionPickUpEffect");
  handler.bulletShooterObject = arms.bullets;
  handler.missileShooterObject = arms.missiles;
  // The stunts' torque, off outside them.
  root.AddComponent<engine::ConstantForce>().SetEnabled(false);
  AddPowerUps(root, shared);
}

// Makes one template, or returns null when the entry has no name or the chassis can't be created.
// Just the chassis gets the merged data; the steps after it read the game's entry, so values such
// as HP or the weapons have to stand there.
Template Build(const json& list, const ContentEntry& entry, const Role& role,
               const VehicleContent::Shared& shared) {
  const std::string name = entry.Text("name", "");
  if (name.empty()) {
    GameDebugExtensions::LogError(entry.where() + " has no name; it is left out", true);
    return nullptr;
  }
  std::shared_ptr<engine::GameObject> root =
      vehicle::VehicleTemplates::Create(name, Merged(list, entry));
  if (!root) return nullptr;
  root->tag = role.tag;
  // Comes before AddDamageLook and the enemy parts, both of which search for the "Body" child it
  // creates.
  AddLook(*root, entry.Child("look"));
  AddDamage(*root, entry, role, shared);
  AddDamageLook(*root);
  // The returned pointers are needed by the role parts below, so the weapons have to be added
  // first.
  const Arms arms = AddWeapons(*root, entry.Child("weapons"), role, shared);
  AddNitrousFlames(*root);
  AddTyreTrails(*root);
  VehicleSounds::AddTo(*root);
  root->AddComponent<PlayerConsumables>();
  root->AddComponent<BalanceCar>().speed = entry.Number("balanceSpeed", kBalanceSpeed);
  if (role.tag == Constants::playerTag)
    AddPlayerParts(*root, entry, arms, shared);
  else
    AddEnemyParts(*root, entry, arms);
  return root;
}

std::vector<Template> BuildList(const char* key, const Role& role,
                                const VehicleContent::Shared& shared) {
  std::vector<Template> built;
  // Without the resource the list comes back empty and nothing is built.
  const json* resource = engine::Resources::Load("vehicles");
  if (!resource) return built;
  const ContentEntry file(*resource, "vehicles");
  static const json kNoList = json::array();
  const auto packaged = resource->find("vehicles");
  // Both branches are existing objects, so the reference binds without copying the list; a file
  // without packaged vehicles gets the empty array, and any base name is then reported as not
  // found.
  const json& list = packaged != resource->end() ? *packaged : kNoList;
  for (const ContentEntry& entry : file.List(key))
    built.push_back(Build(list, entry, role, shared));
  return built;
}

std::shared_ptr<engine::GameObject> MakeExplosion() {
  std::shared_ptr<engine::GameObject> explosion = engine::GameObject::CreateTemplate("Effect");
  auto& particles = explosion->AddComponent<engine::ParticleSystem>();
  particles.loop = false;
  particles.duration = 2.0f;
  return explosion;
}

// Pushed off by its own controller, heavy enough that the push leaves it at rocket speed.
std::shared_ptr<engine::GameObject> MakeRocket(engine::GameObject& explosion) {
  std::shared_ptr<engine::GameObject> rocket = engine::GameObject::CreateTemplate("Rocket");
  rocket->tag = kRocketTag;
  auto& body = rocket->AddComponent<engine::Rigidbody>();
  body.SetMass(kRocketMass);
  // Without gravity the rocket keeps the line its launch gave it instead of sinking on the way.
  body.SetUseGravity(false);
  // At about 60 m/s a step of 0.02 s covers 1.2 m, twice the collider's 0.6 m diameter, so
  // checking positions only at each step could miss a thin obstacle.
  body.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  rocket->AddComponent<engine::SphereCollider>().SetRadius(0.3f);
  auto& look = rocket->AddComponent<engine::MeshRenderer>();
  look.mesh = "Cube";
  look.model = "Missile";
  rocket->AddComponent<rocketController>().explosion = &explosion;
  return rocket;
}

}  // namespace

// Makes the templates that the vehicles of both sides point at. The result has to stay alive as
// long as those vehicles, which hold pointers into it.
VehicleContent::Shared VehicleContent::MakeShared() {
  // The rocket's place stays null for now, because the rocket needs the explosion from this same
  // object.
  Shared shared{weapons::Bullet::CreateTemplate(), weapons::Missile::CreateTemplate(),
                MakeExplosion(), nullptr};
  shared.bullet->AddComponent<ProjectileSound>().landing = "BulletHit";
  shared.bullet->AddComponent<HitSparks>();
  shared.missile->AddComponent<ProjectileSound>().landing = "Explosion";
  // The missile hisses from launch to blast: its pooled copy is switched on and off with it.
  AddPlacedSource(*shared.missile, "missile_flight", true, kShotHeardWithin).playOnAwake = true;
  // Gives the rocket the same explosion template that the vehicles use when they are destroyed.
  shared.rocket = MakeRocket(*shared.explosion);
  return shared;
}

// Reads the player's entries; their weapon objects start active.
std::vector<Template> VehicleContent::PlayerVehicles(const Shared& shared) {
  return BuildList("playerVehicles", kPlayer, shared);
}

// Reads the enemies' entries with the tags swapped, so they target the player, and with weapons
// that start switched off.
std::vector<Template> VehicleContent::EnemyVehicles(const Shared& shared) {
  return BuildList("enemyVehicles", kEnemy, shared);
}

}  // namespace game
