/*
 * Assembles the meshes for cars, their guns, missiles and wheels, each in a detailed form and all
 * but the missile also in a cheaper one for the distance. A car goes through Build: the hull comes
 * first, because the BodyFrame it returns places every later part, then lamps and fittings, and
 * dents go into the finished mesh last. The hull's choices are seeded by the model's name, so the
 * whole, damaged and distant forms of a car share one shape. Fittings mix fractions of the body
 * with fixed sizes in metres, so guns and tubes keep their size on a larger car.
 */
#include "tools/modelgen/VehicleModels.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <string>

#include "engine/model/ModelBuilder.h"
#include "tools/modelgen/CarPalette.h"
#include "tools/modelgen/Variation.h"
#include "tools/modelgen/VehicleBodies.h"

namespace modelgen {
namespace {

using engine::ModelBuilder;
using glm::vec3;
using glm::vec4;
using namespace palette;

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
const vec4 kArmour{0.3f, 0.31f, 0.3f, 1.0f};
const vec4 kScorch{0.05f, 0.045f, 0.04f, 1.0f};
const vec4 kBareMetal{0.5f, 0.5f, 0.52f, 1.0f};

// Where the body ends front and back, and the height of lamps on its faces.
float LampHeight(const BodyFrame& frame, bool front) {
  // Halfway up the face plus 0.06, at most 0.1. A hatchback's nose at -0.02 over a sill of -0.36
  // gives -0.19 + 0.06 = -0.13.
  const float top = front ? frame.noseTop : frame.tailTop;
  return std::min((top + frame.sill) * 0.5f + 0.06f, 0.1f);
}

void AddBumpers(ModelBuilder& b, vec3 s, const BodyFrame& frame, const VehicleShape& shape,
                bool damaged) {
  b.Material("Trim", kTrim);
  for (float side : {1.0f, -1.0f}) {
    // A battered car has lost its front bumper.
    if (damaged && side > 0.0f) continue;
    // The bumper begins 0.02 m inside the body's end, which hides the joint, and reaches 0.14 m
    // beyond it.
    b.Box({0.0f, frame.sill * s.y + 0.04f, side * (s.z * 0.5f + 0.06f)},
          {s.x * frame.width * 1.04f, s.y * 0.16f, 0.16f});
  }
  if (shape.details.ramBar) {
    b.Material("Metal", kMetal);
    // At 0.22 m out the bars clear the bumper's 0.14 m. They rise from the sill to a little over
    // the headlights, and stay on a damaged car that has lost the bumper.
    const float front = s.z * 0.5f + 0.22f, low = frame.sill * s.y,
                high = LampHeight(frame, true) * s.y + 0.12f;
    for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
      b.Prism({x * s.x, low, front}, {x * s.x, high, front - 0.05f}, 0.045f, 0.045f, 5);
    for (float y : {low + 0.06f, high})
      b.Prism({-0.36f * s.x, y, front}, {0.36f * s.x, y, front}, 0.05f, 0.05f, 5);
  }
  if (!shape.boss) return;
  // Spikes on the ram plate and slabs of armour along the flanks.
  b.Material("Metal", kMetal);
  for (int i = -2; i <= 2; ++i) {
    // Five roots spread from -0.36 to 0.36 of the width; the spikes narrow to a point 0.67 m ahead
    // of the body box.
    const vec3 root{s.x * 0.18f * static_cast<float>(i), frame.sill * s.y + 0.1f,
                    s.z * 0.5f + 0.12f};
    b.Prism(root, root + vec3(0.0f, 0.0f, 0.55f), 0.11f, 0.0f, 5);
  }
}

void AddLamps(ModelBuilder& b, vec3 s, const BodyFrame& frame, bool damaged) {
  const float front = LampHeight(frame, true) * s.y, back = LampHeight(frame, false) * s.y;
  // The material is chosen anew for each lamp, since the broken one on the negative side comes
  // first and would otherwise leave the other dark as well.
  for (float x : {-s.x * 0.28f, s.x * 0.28f}) {
    // One lamp is smashed on a battered car: dark, no glow.
    if (damaged && x < 0.0f)
      b.Material("BrokenLamp", kTrim);
    else
      b.Material("Headlight", kHeadlight, kHeadlightGlow);
    b.Box({x, front, s.z * 0.5f + 0.01f}, {s.x * 0.16f, s.y * 0.08f, 0.04f});
  }
  b.Material("Taillight", kTaillight, kTaillightGlow);
  for (float x : {-s.x * 0.32f, s.x * 0.32f})
    b.Box({x, back, -s.z * 0.5f - 0.01f}, {s.x * 0.14f, s.y * 0.07f, 0.04f});
}

// Pipes under the tail where the nitrous flames come out; heavy bodies get stacks too.
void AddExhausts(ModelBuilder& b, vec3 s, const BodyFrame& frame, const VehicleShape& shape) {
  b.Material("Metal", kMetal);
  // The pipes hang at a fixed fraction of the body's height and take nothing from the frame, so
  // they do not move with the silhouette's sill.
  const float y = -s.y * 0.2f, tail = -s.z * 0.5f;
  for (int pair = 0; pair < shape.details.exhaustPairs; ++pair)
    for (float side : {-1.0f, 1.0f}) {
      // Each further pair sits closer in: 0.25, 0.17, then 0.09 of the width from the middle. A
      // fifth pair would cross the centre line.
      const float x = side * s.x * (0.25f - 0.08f * static_cast<float>(pair));
      b.Prism({x, y, tail + 0.3f}, {x, y, tail - 0.08f}, 0.06f, 0.07f, 8);
    }
  // The stacks depend on the vehicle the car is built on, not on its silhouette, so a Monster with
  // a van's body has them too. An open body has no cabin for them to stand behind.
  if (shape.base != "Monster" || frame.open) return;
  const float z = (frame.roofBack - 0.03f) * s.z;
  for (float side : {-1.0f, 1.0f})
    b.Prism({side * s.x * frame.width * 0.46f, frame.tailTop * s.y, z},
            {side * s.x * frame.width * 0.46f, (frame.roof + 0.25f) * s.y, z}, 0.08f, 0.09f, 8);
}

void AddArmour(ModelBuilder& b, vec3 s, const BodyFrame& frame, int armour) {
  // Levels add up: 1 puts plates on the flanks, 2 or more adds the hood, the roof and the
  // windscreen bars. Returning before the material is set leaves an unarmoured car without it.
  if (armour <= 0) return;
  b.Material("Armour", kArmour);
  // The lower of nose and tail limits the plates, so they never rise above the hull at either end.
  // For a hatchback they run from -0.28 to -0.02. A new body needs both tops more than 0.08 above
  // its sill.
  const float low = frame.sill + 0.08f, high = std::min(frame.noseTop, frame.tailTop);
  for (float side : {-1.0f, 1.0f})
    for (float z : {0.14f, -0.14f})
      b.Box(vec3(side * (frame.width * 0.5f + 0.015f), (low + high) * 0.5f, z) * s,
            vec3(0.03f, high - low, 0.25f) * s);
  if (armour < 2) return;
  b.Box(vec3(0.0f, frame.noseTop + 0.02f, 0.44f) * s, vec3(frame.width * 0.8f, 0.03f, 0.1f) * s);
  if (frame.open) return;
  b.Box(vec3(0.0f, frame.roof + 0.02f, (frame.roofFront + frame.roofBack) * 0.5f) * s,
        vec3(frame.width * 0.7f, 0.03f, (frame.roofFront - frame.roofBack) * 0.8f) * s);
  // Bars over the windscreen.
  for (float x : {-0.2f, 0.0f, 0.2f})
    b.Prism(vec3(x, 0.12f, frame.roofFront + 0.13f) * s,
            vec3(x, frame.roof, frame.roofFront + 0.01f) * s, 0.025f, 0.025f, 4);
}

void AddRoofGun(ModelBuilder& b, vec3 s, const BodyFrame& frame) {
  // The middle of the roof; everything after it is offset in metres, so the gun is the same size
  // on each car. The barrels start 0.025 m inside the housing, leaving no gap.
  const vec3 at = vec3(0.0f, frame.roof, (frame.roofFront + frame.roofBack) * 0.5f) * s;
  b.Material("Metal", kMetal);
  b.Prism(at, at + vec3(0.0f, 0.08f, 0.0f), 0.3f, 0.26f, 10);
  b.Material("Gun", kGun);
  b.Box(at + vec3(0.0f, 0.2f, -0.05f), {0.34f, 0.2f, 0.45f});
  for (float x : {-0.07f, 0.07f})
    b.Prism(at + vec3(x, 0.22f, 0.15f), at + vec3(x, 0.22f, 0.95f), 0.04f, 0.035f, 6);
}

void AddLightBar(ModelBuilder& b, vec3 s, const BodyFrame& frame) {
  // Sits on the roof's front edge, with its lamps half sunk into the bar's forward face. Damage
  // does not change it.
  const vec3 at = vec3(0.0f, frame.roof + 0.04f, frame.roofFront) * s;
  b.Material("Trim", kTrim);
  b.Box(at, {s.x * 0.6f, 0.08f, 0.1f});
  b.Material("Headlight", kHeadlight, kHeadlightGlow);
  for (float x : {-0.21f, -0.07f, 0.07f, 0.21f})
    b.Box(at + vec3(x * s.x, 0.0f, 0.05f), {s.x * 0.1f, 0.07f, 0.02f});
}

void AddSpoiler(ModelBuilder& b, vec3 s, const BodyFrame& frame) {
  const float z = -s.z * 0.46f;
  // The posts stand on the hull's tail and lift the wing 0.22 m above it, whatever the body's
  // height.
  const float top = frame.tailTop * s.y + 0.22f;
  b.Material("Trim", kTrim);
  for (float x : {-s.x * 0.3f, s.x * 0.3f})
    b.Box({x, (frame.tailTop * s.y + top) * 0.5f, z}, {0.06f, top - frame.tailTop * s.y, 0.1f});
  b.Material("Paint", kPaint);
  b.Tapered({0.0f, top, z - 0.04f}, {s.x * 0.9f, 0.05f, 0.36f}, {s.x * 0.9f, 0.3f}, -0.05f);
}

// Soot on the flanks and bare metal where a fender was torn off.
void AddScars(ModelBuilder& b, vec3 s, const BodyFrame& frame) {
  // The marks are thin boxes laid against the hull's sides, kept 0.02 under the lower of nose and
  // tail so that none shows above the body.
  const float low = frame.sill + 0.05f, high = std::min(frame.noseTop, frame.tailTop) - 0.02f;
  b.Material("Scorch", kScorch);
  b.Box(vec3(frame.width * 0.5f + 0.01f, (low + high) * 0.5f, -0.05f) * s,
        vec3(0.02f, high - low, 0.3f) * s);
  b.Box(vec3(-frame.width * 0.5f - 0.01f, (low + high) * 0.5f, -0.25f) * s,
        vec3(0.02f, (high - low) * 0.7f, 0.18f) * s);
  b.Material("BareMetal", kBareMetal);
  b.Box(vec3(-frame.width * 0.5f - 0.005f, (low + high) * 0.5f, 0.34f) * s,
        vec3(0.02f, high - low, 0.16f) * s);
}

// Pushes painted panels in by a few centimetres, the same at a shared corner so no seam
// opens, and turns each face's normal with it.
void Dent(engine::ModelData& model, std::string_view seed) {
  for (engine::ModelPart& part : model.parts) {
    if (!part.Painted()) continue;
    for (engine::ModelVertex& v : part.vertices) {
      // Rounds to a 2 cm grid and seeds the push with the cell, so copies of a corner in different
      // faces move alike: x = 1.234 and 1.236 both fall in cell 62. The model's name is in the
      // seed too, so two models are dented differently.
      const glm::ivec3 cell = glm::ivec3(glm::round(v.position * 50.0f));
      Variation pick(std::string(seed) + std::to_string(cell.x) + "," + std::to_string(cell.y) +
                     "," + std::to_string(cell.z));
      // Sideways the push is even, up to 5 cm either way, but vertically it runs from 7 cm down to
      // 1 cm up, so panels mostly sag.
      v.position += vec3(pick.Between(-0.05f, 0.05f), pick.Between(-0.07f, 0.01f),
                         pick.Between(-0.05f, 0.05f));
    }
    // A second pass, because a face's normal needs all three corners in their final places. A
    // vertex used by several triangles keeps the normal of the last one.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
      engine::ModelVertex* corner[3];
      for (std::size_t k = 0; k < 3; ++k) corner[k] = &part.vertices[part.indices[i + k]];
      const vec3 normal = glm::cross(corner[1]->position - corner[0]->position,
                                     corner[2]->position - corner[0]->position);
      // A triangle without area has no direction, and normalising its zero vector would give NaN;
      // it keeps the normal it had.
      if (glm::length(normal) < 1e-9f) continue;
      for (auto* c : corner) c->normal = glm::normalize(normal);
    }
  }
}

// The whole car, or for far off (`distant`) its hull, cabin and lamps only: a boss's
// details are most of its triangles and would be a pixel or two.
engine::ModelData Build(const VehicleShape& shape, bool damaged, bool distant) {
  // Seeded by the model's name alone, without the suffixes below, so a car does not change its
  // roof or nose when it is damaged or moves far off.
  Variation pick(shape.model);
  ModelBuilder b(shape.model + (damaged ? "_Damaged" : "") + (distant ? "_Far" : ""));
  const vec3 s = shape.bodySize;
  // Everything below reads this frame, so the hull has to be built first. A shape that names no
  // body takes the one for its base.
  const BodyFrame frame =
      BuildBody(b, shape.body.empty() ? DefaultBody(shape.base) : shape.body, s, pick);
  AddLamps(b, s, frame, damaged);
  if (!distant) {
    AddBumpers(b, s, frame, shape, damaged);
    AddExhausts(b, s, frame, shape);
    AddArmour(b, s, frame, shape.details.armour);
    if (shape.details.roofGun) AddRoofGun(b, s, frame);
    if (shape.details.lightBar) AddLightBar(b, s, frame);
    if (shape.details.spoiler && !frame.open) AddSpoiler(b, s, frame);
    if (damaged) AddScars(b, s, frame);
  }
  engine::ModelData model = b.Take();
  // Works on the finished mesh, so it comes after Take. The distant form is dented as well, and as
  // the push depends only on name and position, its hull matches the near one.
  if (damaged) Dent(model, shape.model);
  return model;
}

}  // namespace

engine::ModelData VehicleModel(const VehicleShape& shape) { return Build(shape, false, false); }

engine::ModelData DamagedVehicleModel(const VehicleShape& shape) {
  return Build(shape, true, false);
}

engine::ModelData DistantVehicleModel(const VehicleShape& shape, bool damaged) {
  return Build(shape, damaged, true);
}

// The muzzle is at the origin and the gun lies behind it along negative z.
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

// The warheads' tips are at z = 0, the same convention as the gun's muzzle. The material switches
// inside the loop because each side has both a launcher and warheads.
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

// Keeps the mount of the near gun and replaces housing and barrels with one box from z = -1.2 to
// 0, so the muzzle stays put when the two are swapped.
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
  // Reaches from -0.95 to -0.05, the near rack's back end to almost its warheads' tips, so the
  // single box stands in for both.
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
    // A quarter turn about the missile's length for each fin. The angle is worked out from the
    // identity each time, and the fins come last because the placement stays in force for later
    // shapes.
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
      // Five spokes 72 degrees apart about the axle, which is the x axis. Each begins at 0.53, the
      // outer face of the hub, and so lies on top of it.
      b.Place(glm::rotate(glm::mat4(1.0f), angle, vec3(1, 0, 0)));
      b.Box({side * 0.545f, 0.18f, 0.0f}, {0.03f, 0.3f, 0.07f});
    }
    // Undoes the last spoke's turn, so the other side's hub starts from an unrotated frame.
    b.Place(glm::mat4(1.0f));
  }
  return b.Take();
}

// The same tyre and hub measurements as the near wheel, with fewer sides and no spokes, so the
// outline barely changes at the switch.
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
