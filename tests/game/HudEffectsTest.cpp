/*
 * Runs the small visual effects frame by frame: blinking meshes, bursts near the player, particle
 * systems picked by key, text gradients and spinning objects. A test builds its objects in code,
 * sets the public fields, lets engine time pass with Frames or Seconds and reads the state back.
 * Where a component must not start before its fields are set, its object is switched off first and
 * on again afterwards. A default frame lasts 1/60 s, which the expected angles and times rely on.
 * The gradient is called directly on vertex lists, apart from one test that goes through the
 * widget mesh builder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/effects/FlickerEffect.h"
#include "combat/effects/ParticlesEffectNearToPlayer.h"
#include "combat/effects/ParticlesPlayback.h"
#include "combat/effects/Rotator.h"
#include "combat/effects/rotate.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "ui/RotateUI.h"
#include "ui/RotatingUI.h"
#include "ui/TextGradient1.h"

using engine::GameObject;

namespace {

class HudEffectsTest : public EngineTest {
 protected:
  // A switched-off object with one mesh to blink; switching it on starts the blinking.
  static game::FlickerEffect& Flicker(engine::MeshRenderer*& mesh) {
    auto& object = GameObject::Create("pickup");
    // Switched off before the component is added, so a caller can still change Duration and the
    // mesh is listed before the blinking begins.
    object.SetActive(false);
    mesh = &object.AddComponent<engine::MeshRenderer>();
    auto& flicker = object.AddComponent<game::FlickerEffect>();
    flicker.meshRen.emplace_back(mesh);
    return flicker;
  }
};

TEST_F(HudEffectsTest, FlickerBlinksForItsDurationThenShowsTheMeshes) {
  engine::MeshRenderer* blinking = nullptr;
  Flicker(blinking).gameObject().SetActive(true);
  engine::MeshRenderer& mesh = *blinking;
  bool hidden = false;
  // A hundred frames are about 1.67 s, inside the two seconds of blinking, so at least one of them
  // has to find the mesh hidden.
  for (int frame = 0; frame < 100; ++frame) {
    Frames(1);
    hidden = hidden || !mesh.enabled();
  }
  EXPECT_TRUE(hidden) << "blinks while it runs";
  // The rest of the two seconds plus two frames of margin: 2 - 1.667 + 0.033 = 0.367 s.
  Seconds(2.0 - 100.0 / 60.0 + 2.0 / 60.0);
  EXPECT_TRUE(mesh.enabled());
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    ASSERT_TRUE(mesh.enabled()) << "stays visible once done";
  }
}

TEST_F(HudEffectsTest, FlickerBlinksFasterTowardTheEnd) {
  engine::MeshRenderer* blinking = nullptr;
  game::FlickerEffect& flicker = Flicker(blinking);
  flicker.Duration = 4.0f;
  flicker.gameObject().SetActive(true);
  engine::MeshRenderer& mesh = *blinking;
  // Counts how often the mesh switches between shown and hidden during the given time.
  const auto changes = [&](double seconds) {
    int count = 0;
    bool last = mesh.enabled();
    for (int frame = 0; frame < static_cast<int>(seconds * 240); ++frame) {
      // Short steps keep fast blinking visible: two switches within one longer frame would cancel
      // out and go uncounted.
      Frames(1, 1.0f / 240.0f);
      count += mesh.enabled() != last;
      last = mesh.enabled();
    }
    return count;
  };
  const int early = changes(1.0);
  // Moves from 1 s to 3 s into the four-second run. The late count then covers 3 s to 3.9 s,
  // ending before the blinking does, and its window is the shorter one, so a higher count has to
  // come from a higher rate.
  Seconds(2.0, 1.0f / 240.0f);
  const int late = changes(0.9);
  EXPECT_GT(late, early);
}

TEST_F(HudEffectsTest, FlickerCanDestroyItsObjectWhenDone) {
  auto& object = GameObject::Create("spark");
  auto& flicker = object.AddComponent<game::FlickerEffect>();
  flicker.DestroyOnFinish = true;
  flicker.Duration = 0.5f;
  // The Ref turns false when the object is destroyed, where a plain pointer would dangle.
  engine::Ref<GameObject> ref = &object;
  // The two waits bracket the half-second duration: at 0.4 s the object must still exist, at 0.6 s
  // it must be gone.
  Seconds(0.4);
  EXPECT_TRUE(ref);
  Seconds(0.2);
  EXPECT_FALSE(ref);
}

// A burst point in view of a camera and a car to drive through it.
class NearToPlayerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& eye = GameObject::Create("camera");
    eye.AddComponent<engine::Camera>();
    auto& point = GameObject::Create("burst");
    // Kept off until the effect knows its particle system and renderer.
    point.SetActive(false);
    point.transform().localPosition = {0, 0, 10};
    renderer = &point.AddComponent<engine::MeshRenderer>();
    particles = &point.AddComponent<engine::ParticleSystem>();
    // With no start of its own and no looping, the system can play only because the effect started
    // it, and it ends after half a second.
    particles->playOnAwake = false;
    particles->loop = false;
    particles->duration = 0.5f;
    effect = &point.AddComponent<game::ParticlesEffectNearToPlayer>();
    effect->particleSystemComponent = particles;
    effect->rendererComponent = renderer;
    point.SetActive(true);
    auto& car = GameObject::Create("car");
    car.tag = "Player";
    collider = &car.AddComponent<engine::BoxCollider>();
    // Gives the components a frame to start before a test sends the first trigger.
    Frames(1);
  }

  // Sends the trigger event straight to the effect, without moving the car, and notes whether
  // particles play right then. The 0.6 s afterwards outlast the 0.5 s burst, so a true result from
  // the next call means a new burst.
  bool Enter() {
    engine->DispatchTriggerEnter(effect->gameObject(), *collider);
    const bool played = particles->isPlaying();
    Seconds(0.6);
    return played;
  }

  engine::MeshRenderer* renderer = nullptr;
  engine::ParticleSystem* particles = nullptr;
  game::ParticlesEffectNearToPlayer* effect = nullptr;
  engine::BoxCollider* collider = nullptr;
};

TEST_F(NearToPlayerTest, BurstsOncePerCooldown) {
  EXPECT_TRUE(Enter());
  // Counting the 0.6 s inside Enter, the passes fall at 0, 4.6 and 10.2 s. The third succeeds only
  // if the refused one at 4.6 s did not restart the ten seconds.
  Seconds(4.0);
  EXPECT_FALSE(Enter()) << "second pass within 10 s";
  Seconds(5.0);
  EXPECT_TRUE(Enter()) << "the cooldown has passed";
}

TEST_F(NearToPlayerTest, OnlyThePlayerWhereItCanBeSeen) {
  collider->gameObject().tag = "Enemy";
  // The refused passes here must not start the cooldown, or the last one, 1.2 s after the first,
  // would be refused too.
  EXPECT_FALSE(Enter());
  collider->gameObject().tag = "Player";
  effect->transform().localPosition = {0, 0, -10};
  EXPECT_FALSE(Enter()) << "behind the camera";
  effect->transform().localPosition = {0, 0, 10};
  EXPECT_TRUE(Enter());
}

TEST_F(HudEffectsTest, NumberKeysSwitchTheParticleSystemPlaying) {
  auto& holder = GameObject::Create("effects");
  auto& playback = holder.AddComponent<game::ParticlesPlayback>();
  std::vector<engine::ParticleSystem*> systems;
  for (auto* field : {&playback.particle1, &playback.particle2, &playback.particle3,
                      &playback.particle4, &playback.particle5}) {
    auto& system = GameObject::Create("particles", &holder).AddComponent<engine::ParticleSystem>();
    system.playOnAwake = false;
    *field = &system;
    systems.push_back(&system);
  }
  Frames(1);
  EXPECT_EQ(playback.currentGO.get(), systems[0]);
  // The key goes down for one frame and up for the next, so a later press is seen as a new one.
  const auto press = [this](const char* key) {
    engine::Input::SetKey(key, true);
    Frames(1);
    engine::Input::SetKey(key, false);
    Frames(1);
  };
  press("3");
  EXPECT_TRUE(systems[2]->isPlaying());
  EXPECT_EQ(playback.currentGO.get(), systems[2]);
  press("5");
  EXPECT_FALSE(systems[2]->isPlaying());
  EXPECT_TRUE(systems[4]->isPlaying());
  engine::Input::SetKey("4", true);
  Frames(1);
  // Stopped by hand while the key is still down: if holding counted as pressing, the system would
  // start again within the next three frames.
  systems[3]->Stop();
  Frames(3);
  EXPECT_FALSE(systems[3]->isPlaying()) << "a held key counts once";
}

struct GradientCase {
  std::string name;
  game::TextGradient1::Type type;
  float offset;
  std::vector<float> expectedRed;  // of the three vertices at 0, 5 and 10 along the gradient
};

class TextGradientTest : public EngineTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(TextGradientTest, ColoursRunFromEndToStartAlongTheMesh) {
  const GradientCase& c = GetParam();
  auto& effect = GameObject::Create("title").AddComponent<game::TextGradient1>();
  effect.GradientType = c.type;
  effect.Offset = c.offset;
  // Start is pure red and end pure blue, so red is the share of the start colour and blue is the
  // remainder.
  effect.StartColor = {1, 0, 0, 1};
  effect.EndColor = {0, 0, 1, 1};
  const bool vertical = c.type == game::TextGradient1::Type::Vertical;
  std::vector<engine::UIVertex> mesh;
  // The other coordinate stays at 3 for all three vertices. A gradient that read the wrong axis
  // would see a flat mesh and colour them alike.
  for (float along : {0.0f, 5.0f, 10.0f})
    mesh.push_back({vertical ? glm::vec2(3, along) : glm::vec2(along, 3), {0.5f, 0.5f, 0.5f, 1}});
  effect.ModifyMesh(mesh);
  for (std::size_t i = 0; i < mesh.size(); ++i) {
    EXPECT_NEAR(mesh[i].color.r, c.expectedRed[i], 1e-5f) << i;
    EXPECT_NEAR(mesh[i].color.b, 1.0f - c.expectedRed[i], 1e-5f) << i;
  }
}

// The expected red is the position along the gradient, from 0 to 1, minus the offset, held within
// 0 and 1. With 0.25 the middle gives 0.5 - 0.25 = 0.25 and the first is held at 0; with -0.75 the
// middle gives 1.25, held at 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TextGradientTest,
    ::testing::Values(
        GradientCase{"Vertical", game::TextGradient1::Type::Vertical, 0.0f, {0.0f, 0.5f, 1.0f}},
        GradientCase{"Horizontal", game::TextGradient1::Type::Horizontal, 0.0f, {0, 0.5f, 1}},
        GradientCase{
            "OffsetTowardEnd", game::TextGradient1::Type::Vertical, 0.25f, {0.0f, 0.25f, 0.75f}},
        GradientCase{"NegativeOffsetClamps",
                     game::TextGradient1::Type::Vertical,
                     -0.75f,
                     {0.75f, 1.0f, 1.0f}}),
    [](const auto& param) { return param.param.name; });

TEST_F(HudEffectsTest, GradientOverAFlatMeshIsStartColourAndAnInactiveOneChangesNothing) {
  auto& object = GameObject::Create("title");
  auto& effect = object.AddComponent<game::TextGradient1>();
  effect.StartColor = {1, 0, 0, 1};
  // Both vertices have y 4, so a vertical gradient, which this test leaves as the default, has no
  // height to divide by.
  std::vector<engine::UIVertex> flat{{{0, 4}, {}}, {{9, 4}, {}}};
  effect.ModifyMesh(flat);
  EXPECT_EQ(flat[0].color, effect.StartColor);
  EXPECT_EQ(flat[1].color, effect.StartColor);
  object.SetActive(false);
  // These two differ in y, so an active gradient would recolour them.
  std::vector<engine::UIVertex> untouched{{{0, 0}, {0.2f, 0.2f, 0.2f, 1}}, {{0, 9}, {}}};
  effect.ModifyMesh(untouched);
  EXPECT_EQ(untouched[0].color, (engine::Color{0.2f, 0.2f, 0.2f, 1}));
  std::vector<engine::UIVertex> none;
  effect.ModifyMesh(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(HudEffectsTest, WidgetMeshRunsTheObjectsEffects) {
  auto& object = GameObject::Create("title");
  auto& effect = object.AddComponent<game::TextGradient1>();
  effect.StartColor = {1, 1, 0, 1};
  effect.EndColor = {0, 0, 0, 1};
  const auto mesh = engine::BuildWidgetMesh(object, {0, 0, 100, 40}, engine::Color::White(), 2);
  // Two divisions each way make a 3 by 3 grid. It starts at the end colour and finishes at the
  // start colour, and vertex 4 is its centre, where red is halfway.
  ASSERT_EQ(mesh.size(), 9u);
  EXPECT_EQ(mesh.front().color, effect.EndColor);
  EXPECT_EQ(mesh.back().color, effect.StartColor);
  EXPECT_NEAR(mesh[4].color.r, 0.5f, 1e-5f);
}

TEST_F(HudEffectsTest, RotateSpinsAboutItsLocalAxesEveryPhysicsStep) {
  auto& coin = GameObject::Create("coin").AddComponent<game::rotate>();
  coin.speedX = coin.speedZ = 0.0f;
  coin.speedY = 90.0f;
  Seconds(1.0);
  // The speed is in degrees per second; the tolerance leaves room for a physics step falling on
  // either side of the full second.
  EXPECT_NEAR(coin.transform().localEulerAngles().y, 90.0f, 2.0f);
}

TEST_F(HudEffectsTest, RotateUIStopsWhilePausedAndRotatingUIDoesNot) {
  auto& paused = GameObject::Create("clock").AddComponent<game::RotateUI>();
  paused.speed = 2.0f;
  auto& always = GameObject::Create("rays").AddComponent<game::RotatingUI>();
  always.rotationSpeed = 2.0f;
  Frames(10);
  // Both speeds are degrees per frame: ten frames at 2 give 20. The next ten run at time scale
  // zero, so one stays at 20 and the other reaches 40.
  EXPECT_NEAR(paused.transform().localEulerAngles().z, 20.0f, 0.01f);
  EXPECT_NEAR(always.transform().localEulerAngles().z, 20.0f, 0.01f);
  engine::Time::SetTimeScale(0.0f);
  Frames(10);
  EXPECT_NEAR(paused.transform().localEulerAngles().z, 20.0f, 0.01f);
  EXPECT_NEAR(always.transform().localEulerAngles().z, 40.0f, 0.01f);
}

TEST_F(HudEffectsTest, RotatorAddsTheCurveToItsHeadingAndStaysUpright) {
  auto& object = GameObject::Create("flag");
  object.transform().SetEulerAngles({20.0f, 0.0f, 10.0f});
  auto& rotator = object.AddComponent<game::Rotator>();
  rotator.curve = engine::AnimationCurve({{0.0f, 1.0f}, {10.0f, 1.0f}});
  rotator.speed = 0.5f;
  Frames(20);
  // The curve is a constant 1, so a frame adds 1 * 0.5 degrees and twenty frames add 10. The pitch
  // of 20 and roll of 10 set at the start must be gone.
  EXPECT_NEAR(object.transform().eulerAngles().y, 10.0f, 0.01f);
  EXPECT_NEAR(object.transform().eulerAngles().x, 0.0f, 0.01f);
  EXPECT_NEAR(object.transform().eulerAngles().z, 0.0f, 0.01f);
  EXPECT_NEAR(rotator.time, 20.0f / 60.0f, 1e-4f);
}

TEST(AnimationCurveTest, InterpolatesBetweenKeysAndHoldsPastTheEnds) {
  // The keys are given out of order on purpose: the values below hold only if the curve sorts them
  // by time.
  const engine::AnimationCurve curve({{1.0f, 10.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}});
  EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 5.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(7.0f), 0.0f);
  EXPECT_FLOAT_EQ(engine::AnimationCurve().Evaluate(1.0f), 0.0f);
}

}  // namespace
