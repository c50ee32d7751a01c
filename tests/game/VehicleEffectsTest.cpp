/*
 * Checks that a player car's muzzle flashes, nitrous flames, dust, smoke, skid marks and damage
 * looks follow its state, and that a bullet's impact throws sparks. The fixture spawns the first
 * player car template and finds particle effects by object name, so the names in the content are
 * part of what is tested. The usual path is to change one input (a shot, the boost, a velocity,
 * the health), step the engine in fixed frames and then read what shows. The tyre tests add a
 * ground slab and let the car settle on it first.
 */
#include <gtest/gtest.h>

#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/model/ModelLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SkidMarks.h"
#include "gameplay/content/VehicleContent.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/weapons/Bullet.h"
#include "packages/weapons/WeaponLauncher.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/EngineFixture.h"

namespace {

// Seconds per frame, 50 frames to a second: a wait of 0.3 s is 15 frames.
constexpr float kStep = 0.02f;

// The game's own cars, as a level spawns them: each effect must be started by what it shows.
class VehicleEffectsTest : public EngineTest {
 protected:
  // The templates go into a member so that they outlive this call and stay alive beside the car
  // made from them.
  engine::GameObject& SpawnPlayerCar() {
    templates = game::VehicleContent::PlayerVehicles(shared);
    EXPECT_FALSE(templates.empty());
    return engine::Instantiate(*templates.front());
  }

  // Matches the exact name. An effect that does not exist gives an empty list, which AnyPlaying
  // reports as not playing, so the shot and flame tests check the list before they expect silence.
  static std::vector<engine::ParticleSystem*> Named(engine::GameObject& car, const char* name) {
    std::vector<engine::ParticleSystem*> found;
    for (auto* particles : car.GetComponentsInChildren<engine::ParticleSystem>(true))
      if (particles->gameObject().name == name) found.push_back(particles);
    return found;
  }

  static bool AnyPlaying(const std::vector<engine::ParticleSystem*>& effects) {
    for (const auto* effect : effects)
      if (effect->isPlaying()) return true;
    return false;
  }

  // Declared before the templates built from it, so it is destroyed after them.
  game::VehicleContent::Shared shared = game::VehicleContent::MakeShared();
  std::vector<game::VehicleContent::Template> templates;
};

TEST_F(VehicleEffectsTest, EveryShotFlashesItsOwnMuzzleOnly) {
  engine::GameObject& car = SpawnPlayerCar();
  Frames(1, kStep);
  const auto launchers = car.GetComponentsInChildren<weapons::WeaponLauncher>();
  ASSERT_EQ(launchers.size(), 2u);
  // Clears the firing condition set on the car's launchers, so that the test alone decides when a
  // shot goes off.
  for (weapons::WeaponLauncher* launcher : launchers) launcher->canFire = nullptr;
  const auto flashes = Named(car, "muzzleFlash");
  ASSERT_EQ(flashes.size(), 2u);
  EXPECT_FALSE(AnyPlaying(flashes)) << "no flash before the first shot";

  ASSERT_TRUE(launchers[0]->TryFire());
  // Searched from each launcher's own object instead of the car, which splits the two flashes by
  // the launcher they belong to.
  const auto own = Named(launchers[0]->gameObject(), "muzzleFlash");
  const auto other = Named(launchers[1]->gameObject(), "muzzleFlash");
  EXPECT_TRUE(AnyPlaying(own));
  EXPECT_FALSE(AnyPlaying(other));
  Seconds(0.3, kStep);
  EXPECT_FALSE(AnyPlaying(own)) << "a flash is over well before the next shot";

  // A shot while the last flash still shows starts it again from its first frame.
  ASSERT_TRUE(launchers[0]->TryFire());
  Frames(2, kStep);
  // Two frames after the shot, so about 0.04 s into the flash.
  const float age = own.front()->time();
  // The extra step puts the wait clearly past the interval, so rounding can't leave the launcher
  // one frame short of ready.
  Seconds(launchers[0]->fireInterval + kStep, kStep);
  ASSERT_TRUE(launchers[0]->TryFire());
  EXPECT_TRUE(AnyPlaying(own));
  // A restarted flash is no older than the two-frame age. One that had simply run on would be
  // older by the whole fire interval.
  EXPECT_LT(own.front()->time(), age + 1e-4f);
}

TEST_F(VehicleEffectsTest, NitrousFlamesBurnOnlyWhileTheCarBoosts) {
  engine::GameObject& car = SpawnPlayerCar();
  auto& controller = *car.GetComponent<vehicle::VehicleController>();
  const auto flames = Named(car, "nitrousFlame");
  ASSERT_FALSE(flames.empty());
  Seconds(0.5, kStep);
  EXPECT_FALSE(AnyPlaying(flames));

  controller.input.boost = true;
  Seconds(0.2, kStep);
  ASSERT_TRUE(controller.isBoosting());
  // Checked one by one, because AnyPlaying would be content with a single burning flame.
  for (const auto* flame : flames) EXPECT_TRUE(flame->isPlaying());

  controller.input.boost = false;
  Seconds(0.1, kStep);
  EXPECT_FALSE(AnyPlaying(flames));

  // An empty tank with no refill left puts them out though the button is still held.
  game::PlayerPrefsHandler::SetNosCount(0);
  controller.nitrous = 0.0f;
  controller.input.boost = true;
  Seconds(0.2, kStep);
  EXPECT_FALSE(AnyPlaying(flames));
}

// A car on open ground, pushed along or across.
class TyreTrailsTest : public VehicleEffectsTest {
 protected:
  void SetUp() override {
    VehicleEffectsTest::SetUp();
    auto& ground = engine::GameObject::Create("Ground");
    // The slab is 1 high and centred at -0.5, so its top lies at y = 0, the level the skid mark
    // heights are compared with.
    ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
    car = &SpawnPlayerCar();
    Seconds(1.5, kStep);  // settled on its wheels
  }
  // Overwrites the velocity instead of adding a force, then runs one frame. Tests call it in a
  // loop to hold the speed against whatever slows the car between frames.
  void Push(glm::vec3 velocity) {
    car->GetComponent<engine::Rigidbody>()->SetVelocity(velocity);
    Frames(1, kStep);
  }
  bool Playing(const char* name) { return AnyPlaying(Named(*car, name)); }
  std::size_t Marks() { return car->GetComponent<engine::SkidMarks>()->strips().size(); }

  engine::GameObject* car = nullptr;
};

TEST_F(TyreTrailsTest, AtRestNothingTrails) {
  EXPECT_FALSE(Playing("dust"));
  EXPECT_FALSE(Playing("tyreSmoke"));
  EXPECT_EQ(Marks(), 0u);
}

TEST_F(TyreTrailsTest, DrivingOnTheGroundThrowsUpDustWithoutSmokeOrMarks) {
  // Ten frames at 15 along the car's own heading, so the tyres roll without sliding sideways.
  for (int i = 0; i < 10; ++i) Push(car->transform().forward() * 15.0f);
  EXPECT_TRUE(Playing("dust"));
  EXPECT_FALSE(Playing("tyreSmoke"));
  EXPECT_EQ(Marks(), 0u);
}

TEST_F(TyreTrailsTest, SlidingTyresSmokeAndLaySkidMarksThatFade) {
  // Twenty frames at 8 straight across the heading: 0.4 s of pure side slip.
  for (int i = 0; i < 20; ++i) Push(car->transform().right() * 8.0f);
  EXPECT_TRUE(Playing("tyreSmoke"));
  ASSERT_GT(Marks(), 0u);
  const auto& marks = *car->GetComponent<engine::SkidMarks>();
  // The strip is followed by reference through both waits below, so it must keep its place in the
  // list even once it has faded.
  const auto& strip = marks.strips().front();
  EXPECT_NEAR(strip.from.y, 0.03f, 0.1f) << "on the ground";
  Push(glm::vec3(0.0f));
  Seconds(1.0, kStep);
  EXPECT_FALSE(Playing("tyreSmoke"));
  EXPECT_GT(marks.Strength(strip), 0.0f);
  // A full fade time on top of the second already waited, so the mark is past its end whatever
  // fadeSeconds is set to.
  Seconds(marks.fadeSeconds, kStep);
  EXPECT_EQ(marks.Strength(strip), 0.0f) << "faded away";
}

TEST_F(VehicleEffectsTest, SparksFlyWhereABulletLandsAndGoWhenTheyAreOver) {
  engine::GameObject& shot = engine::Instantiate(*shared.bullet);
  Frames(1, kStep);
  // Raises the impact event by hand, so no flight or collision is needed. With the hit at z = 4
  // and the normal pointing to -z, the expected 3.9 is 0.1 out along the normal.
  shot.GetComponent<weapons::Bullet>()->onImpact.Invoke({3.0f, 1.0f, 4.0f}, {0.0f, 0.0f, -1.0f});
  engine::GameObject* sparks = engine::FindGameObject("hitSparks");
  ASSERT_NE(sparks, nullptr);
  EXPECT_NEAR(sparks->transform().position().z, 3.9f, 1e-4f) << "just off the surface hit";
  Frames(1, kStep);
  EXPECT_TRUE(sparks->GetComponent<engine::ParticleSystem>()->isPlaying());
  Seconds(1.0, kStep);
  // The object itself must be gone from the name lookup, not just have stopped playing.
  EXPECT_EQ(engine::FindGameObject("hitSparks"), nullptr);
}

// Health share, the body's model, smoke, fire: the looks go with health both ways.
struct DamageStep {
  float share;
  bool damagedModel, smoke, fire;
};

TEST_F(VehicleEffectsTest, ACarShowsItsDamageByHealthBeforeTheWreck) {
  engine::GameObject& car = SpawnPlayerCar();
  auto& damage = *car.GetComponent<game::VehicleDamage>();
  const auto* body = car.FindChild("Body")->GetComponent<engine::MeshRenderer>();
  // Copied, since the renderer's model name changes during the steps and is compared with this
  // one.
  const std::string intact = body->model;
  Frames(1, kStep);
  // The steps bracket each threshold: the damaged body appears between 0.8 and 0.6, smoke between
  // 0.5 and 0.3, fire between 0.3 and 0.1. The last two climb again, so at 0.5 smoke and fire must
  // be out while the body stays damaged, and at 1.0 the intact model must return.
  const DamageStep steps[] = {{1.0f, false, false, false}, {0.8f, false, false, false},
                              {0.6f, true, false, false},  {0.3f, true, true, false},
                              {0.1f, true, true, true},    {0.5f, true, false, false},
                              {1.0f, false, false, false}};
  for (const DamageStep& step : steps) {
    // Written straight to the health, which allows raising it as well as lowering it; the frame
    // after it lets the looks catch up.
    damage.HP = static_cast<float>(damage.maxXp) * step.share;
    Frames(1, kStep);
    EXPECT_EQ(body->model, step.damagedModel ? intact + "_Damaged" : intact) << step.share;
    EXPECT_EQ(car.FindChild("damageSmoke")->activeSelf(), step.smoke) << step.share;
    EXPECT_EQ(car.FindChild("damageFire")->activeSelf(), step.fire) << step.share;
  }
}

TEST_F(VehicleEffectsTest, ACarAtThirtyPercentShowsItsDamagedParts) {
  engine::GameObject& car = SpawnPlayerCar();
  auto& damage = *car.GetComponent<game::VehicleDamage>();
  Frames(1, kStep);
  // Goes through the real damage path this time. Taking 0.7 of full health leaves 0.3, the step in
  // the table above with smoke but no fire.
  damage.ApplyDamage(weapons::DamageRecord{damage.HP * 0.7f, {}, weapons::DamageSource::Bullet});
  Frames(1, kStep);
  const auto* body = car.FindChild("Body")->GetComponent<engine::MeshRenderer>();
  EXPECT_TRUE(body->model.ends_with("_Damaged")) << body->model;
  const auto model = engine::ModelLibrary::Get(body->model);
  ASSERT_FALSE(model->standIn) << body->model;
  bool scorched = false, bareMetal = false;
  // The two materials may sit on different parts; it is enough that each occurs somewhere in the
  // model.
  for (const engine::ModelPart& part : model->parts) {
    scorched = scorched || part.material == "Scorch";
    bareMetal = bareMetal || part.material == "BareMetal";
  }
  EXPECT_TRUE(scorched && bareMetal) << "dents, soot and torn-off panels";
  // Stricter than activeSelf: the parents must be active too, so the smoke can really be seen.
  EXPECT_TRUE(car.FindChild("damageSmoke")->activeInHierarchy());
  EXPECT_FALSE(car.FindChild("damageFire")->activeInHierarchy());
}

}  // namespace
