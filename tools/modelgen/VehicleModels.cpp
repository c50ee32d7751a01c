#include "tools/modelgen/VehicleModels.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "engine/model/ModelBuilder.h"
#include "tools/modelgen/Variation.h"

namespace modelgen {
namespace {

using engine::ModelBuilder;
using glm::vec3;
using glm::vec4;

const vec4 kPaint{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kGlass{0.16f, 0.22f, 0.3f, 1.0f};
const vec4 kTrim{0.16f, 0.16f, 0.17f, 1.0f};
const vec4 kMetal{0.35f, 0.36f, 0.38f, 1.0f};
const vec4 kGun{0.1f, 0.1f, 0.11f, 1.0f};
const vec4 kLauncher{0.3f, 0.34f, 0.22f, 1.0f};
const vec4 kTyre{0.09f, 0.09f, 0.1f, 1.0f};
const vec4 kRim{0.72f, 0.73f, 0.75f, 1.0f};
const vec4 kWarhead{0.85f, 0.15f, 0.1f, 1.0f};
// Lamps give off light of their own, so they stay bright after shading.
const vec4 kHeadlight{1.0f, 1.0f, 1.0f, 1.0f};
const vec3 kHeadlightGlow{0.6f, 0.55f, 0.3f};
const vec4 kTaillight{1.0f, 0.12f, 0.08f, 1.0f};
const vec3 kTaillightGlow{0.4f, 0.0f, 0.0f};

struct Look {
  float cabinLength;
  float cabinShift;
  float noseDrop;
  bool spoiler;
  bool scoop;
};

Look LookOf(const VehicleShape& shape) {
  Variation pick(shape.model);
  return {pick.Between(0.3f, 0.48f), pick.Between(-0.18f, 0.04f), pick.Between(0.0f, 0.3f),
          pick.Chance(0.55f) || shape.boss, pick.Chance(0.35f)};
}

void AddHull(ModelBuilder& b, vec3 s, const Look& look) {
  b.Material("Paint", kPaint);
  // Narrower than the track, so the wheels show beside it.
  b.Tapered({0.0f, -s.y * 0.1f, 0.0f}, {s.x * 0.74f, s.y * 0.5f, s.z},
            {s.x * 0.74f, s.z * (0.94f - look.noseDrop * 0.2f)}, -s.z * look.noseDrop * 0.05f);
  // Fenders over the axles.
  for (float z : {s.z * 0.32f, -s.z * 0.32f})
    b.Tapered({0.0f, s.y * 0.05f, z}, {s.x * 0.8f, s.y * 0.22f, s.z * 0.26f},
              {s.x * 0.76f, s.z * 0.2f});
  if (look.scoop)
    b.Tapered({0.0f, s.y * 0.2f, s.z * 0.3f}, {s.x * 0.3f, s.y * 0.1f, s.z * 0.18f},
              {s.x * 0.22f, s.z * 0.1f}, -s.z * 0.03f);
}

void AddClosedCabin(ModelBuilder& b, vec3 s, const Look& look) {
  const float length = s.z * look.cabinLength;
  const float z = s.z * look.cabinShift;
  b.Material("Glass", kGlass);
  b.Tapered({0.0f, s.y * 0.32f, z}, {s.x * 0.74f, s.y * 0.38f, length},
            {s.x * 0.62f, length * 0.62f}, -length * 0.06f);
  b.Material("Paint", kPaint);
  b.Box({0.0f, s.y * 0.52f, z - length * 0.06f}, {s.x * 0.64f, s.y * 0.04f, length * 0.64f});
}

// A buggy's open roll cage and seat.
void AddRollCage(ModelBuilder& b, vec3 s, const Look& look) {
  const float z = s.z * look.cabinShift;
  const float half = s.z * look.cabinLength * 0.5f;
  const float top = s.y * 0.75f, foot = s.y * 0.12f;
  b.Material("Trim", kTrim);
  b.Box({0.0f, foot + 0.15f, z - half * 0.3f}, {s.x * 0.4f, 0.3f, half * 0.8f});
  b.Material("Metal", kMetal);
  for (float x : {-s.x * 0.34f, s.x * 0.34f}) {
    b.Prism({x, foot, z + half}, {x * 0.85f, top, z + half * 0.4f}, 0.05f, 0.05f, 5);
    b.Prism({x, foot, z - half}, {x * 0.85f, top, z - half * 0.6f}, 0.05f, 0.05f, 5);
    b.Prism({x * 0.85f, top, z + half * 0.4f}, {x * 0.85f, top, z - half * 0.6f}, 0.05f, 0.05f, 5);
  }
  b.Prism({-s.x * 0.29f, top, z - half * 0.1f}, {s.x * 0.29f, top, z - half * 0.1f}, 0.05f, 0.05f,
          5);
}

void AddBumpersAndLights(ModelBuilder& b, vec3 s, bool boss) {
  b.Material("Trim", kTrim);
  for (float side : {1.0f, -1.0f})
    b.Box({0.0f, -s.y * 0.24f, side * (s.z * 0.5f + 0.06f)}, {s.x * 0.8f, s.y * 0.18f, 0.16f});
  b.Material("Headlight", kHeadlight, kHeadlightGlow);
  for (float x : {-s.x * 0.3f, s.x * 0.3f})
    b.Box({x, -s.y * 0.02f, s.z * 0.5f + 0.01f}, {s.x * 0.16f, s.y * 0.08f, 0.04f});
  b.Material("Taillight", kTaillight, kTaillightGlow);
  for (float x : {-s.x * 0.32f, s.x * 0.32f})
    b.Box({x, -s.y * 0.02f, -s.z * 0.5f - 0.01f}, {s.x * 0.14f, s.y * 0.07f, 0.04f});
  if (!boss) return;
  // Spikes on the ram plate and slabs of armour along the flanks.
  b.Material("Metal", kMetal);
  for (int i = -2; i <= 2; ++i) {
    const vec3 root{s.x * 0.18f * static_cast<float>(i), -s.y * 0.24f, s.z * 0.5f + 0.12f};
    b.Prism(root, root + vec3(0.0f, 0.0f, 0.55f), 0.11f, 0.0f, 5);
  }
  b.Material("Trim", kTrim);
  for (float x : {-s.x * 0.53f, s.x * 0.53f})
    b.Tapered({x, -s.y * 0.08f, 0.0f}, {0.1f, s.y * 0.42f, s.z * 0.62f}, {0.1f, s.z * 0.5f});
}

void AddSpoiler(ModelBuilder& b, vec3 s) {
  const float z = -s.z * 0.46f;
  const float top = s.y * 0.5f;
  b.Material("Trim", kTrim);
  for (float x : {-s.x * 0.3f, s.x * 0.3f})
    b.Box({x, s.y * 0.3f, z}, {0.06f, top - s.y * 0.1f, 0.1f});
  b.Material("Paint", kPaint);
  b.Tapered({0.0f, top, z - 0.04f}, {s.x * 0.9f, 0.05f, 0.36f}, {s.x * 0.9f, 0.3f}, -0.05f);
}

}  // namespace

engine::ModelData VehicleModel(const VehicleShape& shape) {
  const Look look = LookOf(shape);
  ModelBuilder b(shape.model);
  const vec3 s = shape.bodySize;
  AddHull(b, s, look);
  if (shape.base == "Buggy")
    AddRollCage(b, s, look);
  else
    AddClosedCabin(b, s, look);
  AddBumpersAndLights(b, s, shape.boss);
  if (look.spoiler) AddSpoiler(b, s);
  return b.Take();
}

engine::ModelData GunModel() {
  ModelBuilder b("Gun_Bullet");
  b.Material("Gun", kGun);
  b.Tapered({0.0f, -0.2f, -1.3f}, {0.2f, 0.36f, 0.34f}, {0.14f, 0.26f});
  b.Box({0.0f, 0.0f, -1.25f}, {0.28f, 0.18f, 0.5f});
  for (float x : {-0.06f, 0.06f}) b.Prism({x, 0.0f, -1.0f}, {x, 0.0f, 0.0f}, 0.045f, 0.04f, 6);
  b.Material("Metal", kMetal);
  b.Prism({0.0f, 0.0f, -0.08f}, {0.0f, 0.0f, 0.0f}, 0.11f, 0.1f, 8);
  return b.Take();
}

engine::ModelData MissileRackModel() {
  ModelBuilder b("Gun_Missile");
  for (float x : {-0.32f, 0.32f}) {
    b.Material("Launcher", kLauncher);
    b.Box({x, -0.02f, -0.55f}, {0.22f, 0.22f, 0.8f});
    b.Box({x * 0.6f, -0.14f, -0.6f}, {0.1f, 0.08f, 0.3f});
    b.Material("Warhead", kWarhead);
    for (float y : {-0.05f, 0.05f}) b.Prism({x, y, -0.15f}, {x, y, 0.0f}, 0.05f, 0.0f, 6);
  }
  return b.Take();
}

engine::ModelData DistantGunModel() {
  ModelBuilder b("Gun_Bullet_Far");
  b.Material("Gun", kGun);
  b.Tapered({0.0f, -0.2f, -1.3f}, {0.2f, 0.36f, 0.34f}, {0.14f, 0.26f});
  b.Box({0.0f, 0.0f, -0.6f}, {0.16f, 0.1f, 1.2f});
  return b.Take();
}

engine::ModelData DistantMissileRackModel() {
  ModelBuilder b("Gun_Missile_Far");
  b.Material("Launcher", kLauncher);
  for (float x : {-0.32f, 0.32f}) b.Box({x, -0.02f, -0.5f}, {0.22f, 0.22f, 0.9f});
  return b.Take();
}

engine::ModelData MissileModel() {
  ModelBuilder b("Missile");
  b.Material("Body", {0.8f, 0.8f, 0.78f, 1.0f});
  b.Prism({0, 0, -0.45f}, {0, 0, 0.3f}, 0.1f, 0.1f, 8);
  b.Material("Warhead", kWarhead);
  b.Prism({0, 0, 0.3f}, {0, 0, 0.5f}, 0.1f, 0.0f, 8);
  b.Material("Flame", {1.0f, 1.0f, 0.4f, 1.0f}, {0.8f, 0.2f, 0.0f});
  b.Prism({0, 0, -0.45f}, {0, 0, -0.6f}, 0.07f, 0.0f, 6);
  b.Material("Trim", kTrim);
  for (int fin = 0; fin < 4; ++fin) {
    b.Place(glm::rotate(glm::mat4(1.0f), 1.5707963f * static_cast<float>(fin), vec3(0, 0, 1)));
    b.Tapered({0.0f, 0.15f, -0.35f}, {0.02f, 0.12f, 0.2f}, {0.02f, 0.08f}, -0.05f);
  }
  return b.Take();
}

engine::ModelData WheelModel() {
  ModelBuilder b("Wheel");
  b.Material("Tyre", kTyre);
  b.Prism({-0.5f, 0, 0}, {0.5f, 0, 0}, 0.5f, 0.5f, 14);
  b.Material("Rim", kRim);
  for (float side : {-1.0f, 1.0f}) {
    b.Prism({side * 0.5f, 0, 0}, {side * 0.53f, 0, 0}, 0.3f, 0.26f, 10);
    for (int spoke = 0; spoke < 5; ++spoke) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(spoke) / 5.0f;
      b.Place(glm::rotate(glm::mat4(1.0f), angle, vec3(1, 0, 0)));
      b.Box({side * 0.545f, 0.18f, 0.0f}, {0.03f, 0.3f, 0.07f});
    }
    b.Place(glm::mat4(1.0f));
  }
  return b.Take();
}

engine::ModelData DistantWheelModel() {
  ModelBuilder b("Wheel_Far");
  b.Material("Tyre", kTyre);
  b.Prism({-0.5f, 0, 0}, {0.5f, 0, 0}, 0.5f, 0.5f, 10);
  b.Material("Rim", kRim);
  for (float side : {-1.0f, 1.0f})
    b.Prism({side * 0.5f, 0, 0}, {side * 0.53f, 0, 0}, 0.3f, 0.26f, 6);
  return b.Take();
}

}  // namespace modelgen
