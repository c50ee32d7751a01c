#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSettings.h"
#include "engine/ui/SkidMarks.h"

namespace engine {
namespace {

constexpr float kTracerLength = 5.0f;
constexpr float kEffectReach = 110.0f;  // metres from the camera
constexpr float kBlastReach = 400.0f;
// Used as a half extent, so a streak is 0.18 across, while kTracerLength is its full length.
constexpr float kTracerWidth = 0.09f;

// A fixed pseudo-random number in 0..1 for particle `i`, salt `k`.
float Hash(int i, int k) {
  // Unsigned arithmetic, so the multiplications wrap around instead of overflowing.
  std::uint32_t h =
      static_cast<std::uint32_t>(i) * 747796405u + static_cast<std::uint32_t>(k) * 2891336453u;
  h = ((h >> ((h >> 28u) + 4u)) ^ h) * 277803737u;
  h = (h >> 22u) ^ h;
  // 24 bits fit a float exactly, which keeps the result within 0..1, both ends included.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// A random point on the unit sphere with its height folded upwards into 0.2..1: z = -0.5 gives
// 0.6. Uses salts `k` and `k + 1`, so a caller wanting an unrelated number must skip both, as
// Explosion does with 21 and 23.
glm::vec3 Direction(int i, int k) {
  const float z = Hash(i, k) * 2.0f - 1.0f;
  const float angle = Hash(i, k + 1) * 6.2831853f;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(angle), std::abs(z) * 0.8f + 0.2f, r * std::sin(angle)};
}

glm::vec4 Mix(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// How far particle `i` of `count` in a loop is through its life (0..1): each is born again
// every `life` seconds, out of step with the others.
float LoopAge(float time, float life, int i, int count) {
  return std::fmod(time + life * static_cast<float>(i) / static_cast<float>(count), life) / life;
}

// 22 at density 0.4 gives 9. At least one, which also keeps the loops that divide by the count
// away from zero.
int Count(int full, float density) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * density)));
}

class Emitter {
 public:
  Emitter(BillboardBatch& out, glm::vec3 right, glm::vec3 up) : out_(out), right_(right), up_(up) {}
  void Puff(glm::vec3 at, float size, glm::vec4 colour, bool additive) {
    if (colour.a <= 0.003f || size <= 0.0f) return;
    (additive ? out_.additive : out_.blended).push_back({at, right_ * size, up_ * size, colour});
  }
  // Lying flat on the ground from `from` to `to`, a little longer so the strips overlap.
  void Mark(glm::vec3 from, glm::vec3 to, float width, float darkness) {
    const glm::vec3 along = (to - from) * 0.6f;
    glm::vec3 side = glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(side) < 1e-5f) return;
    side = glm::normalize(side) * (width * 0.5f);
    out_.blended.push_back({(from + to) * 0.5f, side, along, {0.04f, 0.04f, 0.04f, darkness}});
  }
  void Streak(glm::vec3 from, glm::vec3 to, float width, glm::vec4 colour, glm::vec3 eye) {
    const glm::vec3 along = (to - from) * 0.5f;
    glm::vec3 side = glm::cross(along, eye - (from + to) * 0.5f);
    if (glm::length(side) < 1e-5f) return;
    side = glm::normalize(side) * width;
    out_.additive.push_back({(from + to) * 0.5f, side, along, colour});
  }

 private:
  BillboardBatch& out_;
  glm::vec3 right_, up_;
};

void Explosion(Emitter& e, glm::vec3 c, float t, float density) {
  const int fire = Count(22, density), smoke = Count(10, density), sparks = Count(16, density);
  for (int i = 0; i < fire; ++i) {
    // Puffs start up to 0.15 seconds apart; one not yet born has a negative age.
    const float age = t - Hash(i, 9) * 0.15f;
    if (age < 0.0f || age > 1.1f) continue;
    // Fast at first, then slowing: after 0.25 seconds a puff has covered 63% of its way.
    const glm::vec3 at = c + Direction(i, 1) * (3.5f * (1.0f - std::exp(-4.0f * age)));
    // Light adds up where puffs overlap: each is dim so the ball burns orange, hot in its core,
    // instead of a white glare.
    const glm::vec4 colour =
        age < 0.3f
            ? Mix({0.9f, 0.6f, 0.25f, 0.8f}, {0.8f, 0.35f, 0.08f, 0.7f}, age / 0.3f)
            : Mix({0.8f, 0.35f, 0.08f, 0.7f}, {0.4f, 0.06f, 0.01f, 0.0f}, (age - 0.3f) / 0.8f);
    e.Puff(at, 1.2f + 2.6f * age, colour, true);
  }
  for (int i = 0; i < smoke; ++i) {
    // Smoke starts 0.2 to 0.5 seconds in and its alpha reaches zero 1.6 seconds later, so the last
    // puff is gone by 2.1 seconds.
    const float age = t - 0.2f - Hash(i, 19) * 0.3f;
    if (age < 0.0f) continue;
    const glm::vec3 at = c + Direction(i, 11) * 2.5f + glm::vec3(0.0f, 1.6f * age, 0.0f);
    e.Puff(at, 1.5f + 1.8f * age, {0.18f, 0.17f, 0.16f, 0.7f * (1.0f - age / 1.6f)}, false);
  }
  for (int i = 0; i < sparks; ++i) {
    if (t > 0.7f) break;
    const glm::vec3 v = Direction(i, 21) * (10.0f + 8.0f * Hash(i, 23));
    // A thrown path worked out from `t` alone; at 0.7 seconds a spark has dropped 2.4 below its
    // straight line.
    const glm::vec3 at = c + v * t + glm::vec3(0.0f, -4.9f * t * t, 0.0f);
    e.Puff(at, 0.18f, {1.0f, 0.8f, 0.35f, 1.0f - t / 0.7f}, true);
  }
}

void Smoke(Emitter& e, glm::vec3 c, float time, float density) {
  const int count = Count(12, density);
  constexpr float life = 2.4f;
  for (int i = 0; i < count; ++i) {
    const float age = LoopAge(time, life, i, count);
    const glm::vec3 drift = (Direction(i, 31) - glm::vec3(0.0f, 0.5f, 0.0f)) * 0.8f;
    const glm::vec3 at = c + glm::vec3(0.0f, 3.0f * age, 0.0f) + drift * age;
    e.Puff(at, 0.5f + 1.6f * age, {0.25f, 0.24f, 0.23f, 0.55f * (1.0f - age)}, false);
  }
}

// Three puffs of growing size on one centre add up to a bright core with a softer rim.
void Flash(Emitter& e, glm::vec3 c, float progress) {
  for (int i = 0; i < 3; ++i)
    e.Puff(c, 0.35f + 0.2f * static_cast<float>(i), {1.0f, 0.85f, 0.45f, 1.0f - progress}, true);
}

void Nitrous(Emitter& e, glm::vec3 c, glm::vec3 back, float time, float density) {
  const int count = Count(10, density);
  constexpr float life = 0.35f;
  for (int i = 0; i < count; ++i) {
    const float age = LoopAge(time, life, i, count);
    // Light adds up where the puffs overlap: a pale blue core, not white, at the nozzle.
    e.Puff(c + back * (2.2f * age), 0.28f * (1.0f - age) + 0.06f,
           Mix({0.45f, 0.6f, 1.0f, 0.5f}, {0.1f, 0.2f, 1.0f, 0.0f}, age), true);
  }
}

void Sparks(Emitter& e, glm::vec3 c, float t, float density) {
  const int count = Count(14, density);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 v = Direction(i, 41) * 6.0f;
    e.Puff(c + v * t + glm::vec3(0.0f, -4.9f * t * t, 0.0f), 0.12f,
           {1.0f, 0.85f, 0.4f, 1.0f - std::min(t / 0.5f, 1.0f)}, true);
  }
}

// Flames licking up from a burning engine or wreck, a loop.
void Fire(Emitter& e, glm::vec3 c, float time, float density) {
  const int count = Count(14, density);
  constexpr float life = 0.7f;
  for (int i = 0; i < count; ++i) {
    const float age = LoopAge(time, life, i, count);
    const glm::vec3 spread = (Direction(i, 51) - glm::vec3(0.0f, 0.6f, 0.0f)) * 0.5f;
    e.Puff(c + spread * (1.0f - age) + glm::vec3(0.0f, 1.4f * age, 0.0f),
           0.45f * (1.0f - age) + 0.1f,
           Mix({1.0f, 0.65f, 0.2f, 0.8f}, {0.7f, 0.12f, 0.02f, 0.0f}, age), true);
  }
}

// Panels and bits flung from a car as it blows up, falling back to the ground.
void Debris(Emitter& e, glm::vec3 c, float t, float density) {
  const int count = Count(18, density);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 v = Direction(i, 61) * (5.0f + 7.0f * Hash(i, 63));
    glm::vec3 at = c + v * t + glm::vec3(0.0f, -4.9f * t * t, 0.0f);
    at.y = std::max(at.y, c.y - 0.8f);  // come to rest on the ground
    const float shade = 0.08f + 0.2f * Hash(i, 65);
    e.Puff(at, 0.12f + 0.16f * Hash(i, 67), {shade, shade * 0.95f, shade * 0.9f, 1.0f}, false);
  }
}

// Thrown up behind the rear wheels in the ground's own colour, drifting back.
void Dust(Emitter& e, glm::vec3 c, glm::vec3 back, float time, float density) {
  const int count = Count(7, density);
  constexpr float life = 1.2f;
  const glm::vec3 tint = RenderSettings::Current().dustColour;
  for (int i = 0; i < count; ++i) {
    const float age = LoopAge(time, life, i, count);
    const glm::vec3 spread = (Direction(i, 71) - glm::vec3(0.0f, 0.5f, 0.0f)) * 1.2f;
    e.Puff(c + back * (2.5f * age) + spread * age + glm::vec3(0.0f, 0.7f * age, 0.0f),
           0.4f + 1.3f * age, glm::vec4(tint, 0.4f * (1.0f - age)), false);
  }
}

// Thick white smoke from sliding tyres, hanging low.
void TyreSmoke(Emitter& e, glm::vec3 c, float time, float density) {
  const int count = Count(12, density);
  constexpr float life = 1.6f;
  for (int i = 0; i < count; ++i) {
    const float age = LoopAge(time, life, i, count);
    const glm::vec3 spread = (Direction(i, 81) - glm::vec3(0.0f, 0.5f, 0.0f)) * 1.5f;
    e.Puff(c + spread * age + glm::vec3(0.0f, 0.9f * age, 0.0f), 0.5f + 1.8f * age,
           {0.86f, 0.86f, 0.88f, 0.5f * (1.0f - age)}, false);
  }
}

// Matches case exactly; callers leave out the first letter so that "Smoke" and "smoke" both fit.
bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

void Effect(Emitter& e, const ParticleSystem& particles, float density, glm::vec3 eye) {
  const GameObject& object = particles.gameObject();
  const std::string& name = object.name;
  const Transform::Pose pose = object.transform().WorldPose();
  // Small effects far off would be a few pixels of overdraw each; blasts show from afar.
  const float reach = Has(name, "Effect") || Has(name, "xplosion") ? kBlastReach : kEffectReach;
  if (glm::distance(pose.position, eye) > reach) return;
  const float t = particles.time();
  const float progress = std::clamp(t / std::max(particles.duration, 0.01f), 0.0f, 1.0f);
  if (Has(name, "tyre"))
    TyreSmoke(e, pose.position, t, density);
  else if (Has(name, "moke"))
    Smoke(e, pose.position, t, density);
  else if (Has(name, "dust"))
    Dust(e, pose.position, pose.rotation * glm::vec3(0.0f, 0.0f, -1.0f), t, density);
  else if (Has(name, "lash"))
    Flash(e, pose.position, progress);
  else if (Has(name, "itrous"))
    Nitrous(e, pose.position, pose.rotation * glm::vec3(0.0f, 0.0f, -1.0f), t, density);
  else if (Has(name, "park"))
    Sparks(e, pose.position, t, density);
  else if (Has(name, "ire"))
    Fire(e, pose.position, t, density);
  else if (Has(name, "ebris"))
    Debris(e, pose.position, t, density);
  else
    Explosion(e, pose.position, t, density);
}

}  // namespace

BillboardBatch CollectBillboards(glm::vec3 cameraRight, glm::vec3 cameraUp,
                                 glm::vec3 cameraPosition, float density) {
  BillboardBatch batch;
  Emitter emitter(batch, cameraRight, cameraUp);
  for (const ParticleSystem* particles : FindObjectsOfType<ParticleSystem>()) {
    // Effects laid out on a canvas belong to the HUD, not the world.
    if (!particles->isActiveAndEnabled() || !particles->isPlaying() ||
        particles->gameObject().GetComponent<RectTransform>())
      continue;
    Effect(emitter, *particles, std::clamp(density, 0.05f, 1.0f), cameraPosition);
  }
  for (const SkidMarks* marks : FindObjectsOfType<SkidMarks>()) {
    if (!marks->isActiveAndEnabled()) continue;
    for (const SkidMarks::Strip& strip : marks->strips()) {
      const float strength = marks->Strength(strip);
      if (strength > 0.0f) emitter.Mark(strip.from, strip.to, strip.width, 0.55f * strength);
    }
  }
  // Bullets move themselves without a body; the name is all the engine knows of them.
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        if (!object.name.starts_with("Bullet")) return;
        const Transform::Pose pose = object.transform().WorldPose();
        const glm::vec3 forward = pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
        emitter.Streak(pose.position - forward * kTracerLength, pose.position, kTracerWidth,
                       {1.0f, 0.85f, 0.4f, 0.9f}, cameraPosition);
      },
      false);
  return batch;
}

}  // namespace engine
