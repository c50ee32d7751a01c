/*
 * Builds the props from simple solids, one function per shape, and finds them by name through a
 * single table. Each function opens a ModelBuilder, names a material, adds the solids that belong
 * to it, and takes the finished model; a solid goes to the material named last, so the order of
 * calls matters. Lathe, Ball and Lump are shared building blocks, and the pick-ups share a base
 * and differ by an emblem callback. Painted details stand slightly proud of the surface beneath,
 * because faces in the same plane would flicker.
 */
#include "tools/modelgen/PropModels.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/model/ModelBuilder.h"
#include "tools/modelgen/GroundTexture.h"
#include "tools/modelgen/Variation.h"

namespace modelgen {
namespace {

using engine::ModelBuilder;
using glm::vec3;
using glm::vec4;

const vec4 kWhite{1.0f};
const vec4 kDark{0.2f, 0.2f, 0.21f, 1.0f};
const vec4 kWood{0.45f, 0.3f, 0.17f, 1.0f};
const vec4 kStripe{1.0f, 0.78f, 0.1f, 1.0f};

// A chained lathe: rings of (radius, height) about the vertical axis.
void Lathe(ModelBuilder& b, const std::vector<glm::vec2>& rings, int sides, vec3 at = vec3(0.0f)) {
  // Writing the test as i + 1 keeps an empty list from wrapping the unsigned size. Five rings make
  // four segments, and neighbours share a ring, so the surface has no steps.
  for (std::size_t i = 0; i + 1 < rings.size(); ++i)
    b.Prism(at + vec3(0, rings[i].y, 0), at + vec3(0, rings[i + 1].y, 0), rings[i].x,
            rings[i + 1].x, sides);
}

void Ball(ModelBuilder& b, vec3 centre, float r) {
  // The middle rings sit near 45 degrees, where sine and cosine are both about 0.7. The zero radii
  // at the ends close the ball to points.
  Lathe(b, {{0.0f, -r}, {r * 0.7f, -r * 0.7f}, {r, 0.0f}, {r * 0.7f, r * 0.7f}, {0.0f, r}}, 8,
        centre);
}

// A lump with corners pushed about, so no two rocks sit the same.
void Lump(ModelBuilder& b, Variation& pick, vec3 centre, vec3 size) {
  std::array<vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the x, y and z side, so corner 5 is right, bottom,
    // front. Hexahedron takes its corners in this order.
    const vec3 unit((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    // The top corners are drawn in further than the bottom ones, so a lump narrows upwards. With
    // width 1 and a shrink of 0.6, a top corner lies 0.3 from the centre instead of 0.5.
    const float shrink = (i & 2) ? pick.Between(0.45f, 0.8f) : pick.Between(0.85f, 1.0f);
    // Only y is nudged, by up to 6% of the height: 0.048 for a lump 0.8 tall. Each corner draws
    // its shrink first and its nudge second; an extra draw would change all the corners after it.
    corners[static_cast<std::size_t>(i)] = centre +
                                           size * vec3(unit.x * shrink, unit.y, unit.z * shrink) +
                                           vec3(0, pick.Between(-0.06f, 0.06f), 0) * size;
  }
  b.Hexahedron(corners);
}

engine::ModelData Rock(const std::string& name) {
  ModelBuilder b(name);
  Variation pick(name);
  b.Material("Paint", kWhite);
  // The three lumps overlap to read as one rock. Before the nudges, this one and the third reach
  // down to y = -0.5 and the second reaches up to 0.5.
  Lump(b, pick, {0.0f, -0.1f, 0.0f}, {1.0f, 0.8f, 1.0f});
  Lump(b, pick, {0.1f, 0.3f, -0.05f}, {0.65f, 0.4f, 0.7f});
  Lump(b, pick, {-0.25f, -0.2f, 0.25f}, {0.5f, 0.6f, 0.5f});
  return b.Take();
}

engine::ModelData Cactus() {
  ModelBuilder b("Cactus");
  b.Material("Paint", kWhite);
  b.Prism({0, -0.5f, 0}, {0, 0.42f, 0}, 0.16f, 0.14f, 8);
  b.Prism({0, 0.42f, 0}, {0, 0.5f, 0}, 0.14f, 0.05f, 8);
  for (float side : {-1.0f, 1.0f}) {
    // The arms sit at different heights, the left one 0.15 lower, so the plant is not symmetrical.
    const float y = side > 0 ? 0.0f : -0.15f;
    b.Prism({0, y, 0}, {side * 0.36f, y, 0}, 0.08f, 0.08f, 6);
    // Starting 0.04 below the arm's axis buries the joint. The right upright runs from -0.04 to
    // 0.3, the left from -0.19 to 0.15.
    b.Prism({side * 0.36f, y - 0.04f, 0}, {side * 0.36f, y + 0.3f, 0}, 0.08f, 0.06f, 6);
  }
  return b.Take();
}

engine::ModelData Pine() {
  ModelBuilder b("Pine");
  b.Material("Bark", kWood);
  b.Prism({0, -0.5f, 0}, {0, -0.2f, 0}, 0.09f, 0.07f, 6);
  b.Material("Paint", kWhite);
  for (int tier = 0; tier < 3; ++tier) {
    // Tiers start 0.24 apart but are 0.42 tall, so each cone hides the tip of the one below. Their
    // radii shrink from 0.5 to 0.39 to 0.28.
    const float y = -0.3f + 0.24f * static_cast<float>(tier);
    b.Prism({0, y, 0}, {0, y + 0.42f, 0}, 0.5f - 0.11f * static_cast<float>(tier), 0.0f, 8);
  }
  return b.Take();
}

engine::ModelData Log() {
  ModelBuilder b("Log");
  b.Material("Paint", kWhite);
  b.Prism({0, 0, -0.5f}, {0, 0, 0.5f}, 0.5f, 0.5f, 9);
  b.Material("Heartwood", {0.78f, 0.62f, 0.4f, 1.0f});
  // Thin discs just outside the two ends, from -0.505 to -0.5 and from 0.5 to 0.505, leaving a
  // ring of the outer colour around them.
  for (float z : {-0.505f, 0.5f}) b.Prism({0, 0, z}, {0, 0, z + 0.005f}, 0.4f, 0.4f, 9);
  return b.Take();
}

engine::ModelData Container() {
  ModelBuilder b("Container");
  b.Material("Paint", kWhite);
  b.Box(vec3(0.0f), {0.96f, 0.96f, 1.0f});
  // Corrugation ribs along the sides.
  for (int i = 0; i < 9; ++i) {
    const float z = -0.44f + 0.11f * static_cast<float>(i);
    // The ribs are 1.0 wide against a body of 0.96, so they show 0.02 on each side. At 0.9 tall
    // they stay hidden inside the top and bottom.
    b.Box({0, 0, z}, {1.0f, 0.9f, 0.04f});
  }
  b.Material("Frame", kDark);
  for (float x : {-0.48f, 0.48f})
    for (float y : {-0.48f, 0.48f}) b.Box({x, y, 0}, {0.05f, 0.05f, 1.0f});
  return b.Take();
}

engine::ModelData Crate() {
  ModelBuilder b("Crate");
  b.Material("Paint", kWhite);
  b.Box(vec3(0.0f), vec3(0.94f));
  b.Material("Frame", kWood);
  for (int axis = 0; axis < 3; ++axis)
    for (float u : {-0.48f, 0.48f})
      for (float v : {-0.48f, 0.48f}) {
        // One batten for each of the twelve edges. The batten runs the full length along axis, and
        // the other two coordinates pick the edge: for axis 0, y is u and z is v. The remainder
        // wraps the index past z back to x.
        vec3 centre(0.0f), size(0.06f);
        centre[(axis + 1) % 3] = u;
        centre[(axis + 2) % 3] = v;
        size[axis] = 1.0f;
        b.Box(centre, size);
      }
  return b.Take();
}

engine::ModelData Barrel() {
  ModelBuilder b("Barrel_Rust");
  b.Material("Paint", kWhite);
  Lathe(b, {{0.44f, -0.5f}, {0.5f, -0.2f}, {0.5f, 0.2f}, {0.44f, 0.5f}}, 10);
  b.Material("Hoop", kDark);
  // The barrel is at most 0.5 in radius, so 0.51 keeps the hoops outside it.
  for (float y : {-0.25f, 0.25f}) b.Prism({0, y - 0.03f, 0}, {0, y + 0.03f, 0}, 0.51f, 0.51f, 10);
  return b.Take();
}

engine::ModelData Bollard() {
  ModelBuilder b("Bollard");
  b.Material("Paint", kWhite);
  Lathe(b, {{0.5f, -0.5f}, {0.4f, -0.4f}, {0.36f, 0.3f}, {0.48f, 0.4f}, {0.3f, 0.5f}}, 10);
  b.Material("Stripe", kStripe);
  // The shaft tapers through this height, from about 0.374 at y = 0.05 to 0.369 at 0.15. A radius
  // of 0.375 only just clears it, so widening the shaft means widening the stripe.
  b.Prism({0, 0.05f, 0}, {0, 0.15f, 0}, 0.375f, 0.375f, 10);
  return b.Take();
}

engine::ModelData IceBlock() {
  ModelBuilder b("IceBlock");
  Variation pick("IceBlock");
  b.Material("Paint", kWhite);
  Lump(b, pick, {0, -0.05f, 0}, {1.0f, 0.9f, 1.0f});
  b.Material("Frost", kWhite, {0.2f, 0.25f, 0.3f});
  // The cap starts at y = 0.4, the nominal top of the lump, whose corners may lie up to 0.054
  // above or below that.
  b.Tapered({0, 0.45f, 0}, {0.7f, 0.1f, 0.7f}, {0.5f, 0.5f});
  return b.Take();
}

engine::ModelData Pillar() {
  ModelBuilder b("Pillar_Stone");
  b.Material("Paint", kWhite);
  b.Box({0, -0.45f, 0}, {1.0f, 0.1f, 1.0f});
  b.Prism({0, -0.4f, 0}, {0, 0.4f, 0}, 0.36f, 0.32f, 8);
  b.Box({0, 0.45f, 0}, {0.95f, 0.1f, 0.95f});
  return b.Take();
}

engine::ModelData Idol() {
  ModelBuilder b("Idol");
  b.Material("Paint", kWhite);
  b.Tapered({0, -0.2f, 0}, {0.8f, 0.6f, 0.7f}, {0.6f, 0.55f});
  b.Box({0, 0.3f, 0}, {0.7f, 0.4f, 0.65f});
  b.Material("Eyes", {1.0f, 0.9f, 0.2f, 1.0f}, {0.3f, 0.0f, 0.0f});
  // The head's front face is at z = 0.325. The eyes run from 0.32 to 0.34, so they are sunk in at
  // the back and stand out in front.
  for (float x : {-0.15f, 0.15f}) b.Box({x, 0.35f, 0.33f}, {0.12f, 0.08f, 0.02f});
  return b.Take();
}

engine::ModelData Snowman() {
  ModelBuilder b("Snowman");
  b.Material("Paint", kWhite);
  // The balls are stacked from the ground up: -0.5 to -0.06, -0.11 to 0.21, then 0.21 to 0.43. The
  // hat starts at 0.41, inside the head, so no gap shows.
  Ball(b, {0, -0.28f, 0}, 0.22f);
  Ball(b, {0, 0.05f, 0}, 0.16f);
  Ball(b, {0, 0.32f, 0}, 0.11f);
  b.Material("Carrot", {1.0f, 0.45f, 0.1f, 1.0f});
  b.Prism({0, 0.32f, 0.1f}, {0, 0.32f, 0.3f}, 0.03f, 0.0f, 5);
  b.Material("Coal", kDark);
  b.Prism({0, 0.41f, 0}, {0, 0.5f, 0}, 0.1f, 0.1f, 8);
  return b.Take();
}

engine::ModelData Ramp(const std::string& name) {
  ModelBuilder b(name);
  b.Material("Paint", kWhite);
  // The model is a level box with no slope of its own. The four ramps differ in name only.
  b.Box(vec3(0.0f), {1.0f, 1.0f, 1.0f});
  b.Material("Stripe", kStripe);
  for (int i = 0; i < 4; ++i) {
    const float z = -0.36f + 0.24f * static_cast<float>(i);
    // Four marks at z = -0.36, -0.12, 0.12 and 0.36, each lying on the top face from y = 0.5 to
    // 0.51.
    b.Tapered({0, 0.505f, z}, {0.7f, 0.01f, 0.07f}, {0.1f, 0.07f}, 0.08f);
  }
  return b.Take();
}

engine::ModelData Wall(const std::string& name) {
  ModelBuilder b(name);
  b.Material("Paint", kWhite);
  // The body ends at y = 0.4, where the coping starts, so the two meet without overlapping. "Cube"
  // uses this shape too.
  b.Box({0, -0.05f, 0}, {1.0f, 0.9f, 1.0f});
  b.Material("Coping", {0.75f, 0.75f, 0.75f, 1.0f});
  b.Box({0, 0.45f, 0}, {1.0f, 0.1f, 1.0f});
  return b.Take();
}

engine::ModelData Ground(const std::string& name, GroundKind kind) {
  ModelBuilder b(name);
  b.Material("Paint", kWhite);
  b.Box(vec3(0.0f), vec3(1.0f));
  engine::ModelData model = b.Take();
  // The box uses one material, so the first part holds the whole model. A second material would
  // leave its vertices without these coordinates or the texture.
  engine::ModelPart& part = model.parts.front();
  part.texture = GroundTexture(kind);
  // About 4 m a tile on a 240 m arena.
  for (engine::ModelVertex& v : part.vertices) {
    // Taken from position, so the pattern runs on across the top face: x from -0.5 to 0.5 gives u
    // from 0 to 60. Plain white replaces the builder's vertex colour, which leaves the pattern to
    // the texture.
    v.uv = {(v.position.x + 0.5f) * 60.0f, (v.position.z + 0.5f) * 60.0f};
    v.colour = glm::vec4(1.0f);
  }
  return model;
}

// A floating pick-up: a token in the pick-up's colour carrying a white emblem of what it gives.
engine::ModelData Pickup(const std::string& name,
                         const std::function<void(ModelBuilder&)>& emblem) {
  ModelBuilder b(name);
  b.Material("Paint", kWhite);
  b.Prism({0, -0.5f, 0}, {0, -0.2f, 0}, 0.45f, 0.45f, 10);
  b.Material("Emblem", kWhite, {0.3f, 0.3f, 0.3f});
  // The callback runs with the emblem material already chosen and may switch to another, as Kit
  // does. The base's top is at y = -0.2, so an emblem that stands on it starts there.
  emblem(b);
  return b.Take();
}

void Cross(ModelBuilder& b) {
  // Two bars crossing in the horizontal plane, so the plus is read from above.
  b.Box({0, 0.0f, 0}, {0.5f, 0.2f, 0.14f});
  b.Box({0, 0.0f, 0}, {0.14f, 0.2f, 0.5f});
}

void Rounds(ModelBuilder& b) {
  for (float x : {-0.18f, 0.0f, 0.18f}) {
    b.Prism({x, -0.2f, 0}, {x, 0.15f, 0}, 0.07f, 0.07f, 6);
    b.Prism({x, 0.15f, 0}, {x, 0.3f, 0}, 0.07f, 0.0f, 6);
  }
}

void Rocket(ModelBuilder& b) {
  b.Prism({0, -0.2f, 0}, {0, 0.25f, 0}, 0.09f, 0.09f, 8);
  b.Prism({0, 0.25f, 0}, {0, 0.45f, 0}, 0.09f, 0.0f, 8);
  // Two crossed plates pass through the body and make four fins. They reach 0.17 from the axis
  // against a body radius of 0.09, so 0.08 shows.
  b.Box({0, -0.12f, 0}, {0.34f, 0.14f, 0.03f});
  b.Box({0, -0.12f, 0}, {0.03f, 0.14f, 0.34f});
}

void Bottle(ModelBuilder& b) {
  b.Prism({0, -0.2f, 0}, {0, 0.2f, 0}, 0.13f, 0.13f, 8);
  b.Prism({0, 0.2f, 0}, {0, 0.3f, 0}, 0.13f, 0.05f, 8);
  b.Prism({0, 0.3f, 0}, {0, 0.38f, 0}, 0.05f, 0.05f, 6);
}

void Bills(ModelBuilder& b) {
  for (int i = 0; i < 3; ++i) {
    // Bundles 0.07 thick at steps of 0.09 leave a 0.02 gap, and each is shifted 0.02 sideways so
    // the stack looks loose.
    const float y = -0.15f + 0.09f * static_cast<float>(i);
    b.Box({0.02f * static_cast<float>(i), y, 0}, {0.5f, 0.07f, 0.26f});
  }
}

void Case(ModelBuilder& b) {
  b.Box({0, 0.0f, 0}, {0.55f, 0.38f, 0.16f});
  b.Box({0, 0.23f, 0}, {0.2f, 0.06f, 0.06f});
}

void Kit(ModelBuilder& b) {
  b.Box({0, 0.0f, 0}, {0.5f, 0.36f, 0.36f});
  b.Material("Mark", {0.9f, 0.1f, 0.1f, 1.0f});
  // The box's front is at z = 0.18, and both bars of the mark lie from there to 0.19.
  b.Box({0, 0.0f, 0.185f}, {0.24f, 0.08f, 0.01f});
  b.Box({0, 0.0f, 0.185f}, {0.08f, 0.24f, 0.01f});
}

// A play sign standing up, for the case that pays out a video.
void Play(ModelBuilder& b) {
  // A wedge made from a box by merging corners: the four with bit 2 set fall on just two points,
  // at y = 0.05 and z = 0.25. That height is midway along the back edge, which runs from -0.2 to
  // 0.3, so the arrow points straight along z.
  std::array<vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const float x = (i & 1) ? 0.06f : -0.06f;
    corners[static_cast<std::size_t>(i)] =
        (i & 4) ? vec3(x, 0.05f, 0.25f) : vec3(x, (i & 2) ? 0.3f : -0.2f, -0.2f);
  }
  b.Hexahedron(corners);
}

// A coin on its edge, its face along x.
// The shield power-up's bubble: see-through, tinted by its renderer.
engine::ModelData ShieldBubble() {
  ModelBuilder b("Shield");
  b.Material("Paint", vec4(1.0f));
  // The material is opaque white here; the model itself carries no transparency.
  b.Sphere(vec3(0.0f), 0.5f, 8, 16);
  return b.Take();
}

engine::ModelData Coin() {
  ModelBuilder b("Coin");
  b.Material("Paint", kWhite);
  b.Prism({-0.08f, 0, 0}, {0.08f, 0, 0}, 0.45f, 0.45f, 14);
  b.Material("Rim", {0.8f, 0.6f, 0.1f, 1.0f});
  // Despite its material's name, this is a smaller disc within the face, radius 0.3 against 0.45.
  // It is 0.18 thick to the coin's 0.16, so it shows 0.01 on both sides.
  b.Prism({-0.09f, 0, 0}, {0.09f, 0, 0}, 0.3f, 0.3f, 14);
  return b.Take();
}

// Scenery beyond the walls: large, seen over them, never driven into.

// A flat-topped rock tower in bands, narrowing as it rises.
engine::ModelData Mesa() {
  ModelBuilder b("Mesa");
  Variation pick("Mesa");
  b.Material("Paint", kWhite);
  for (int band = 0; band < 4; ++band) {
    const float y = -0.5f + 0.25f * static_cast<float>(band);
    const float w = 1.0f - 0.12f * static_cast<float>(band);
    // Bands are 0.26 tall at steps of 0.25, so neighbours overlap slightly instead of parting.
    // Their widths fall from 1.0 to 0.88, 0.76 and 0.64, and Lump pulls in each top further.
    Lump(b, pick, {pick.Between(-0.03f, 0.03f), y + 0.125f, 0.0f}, {w, 0.26f, w * 0.9f});
  }
  return b.Take();
}

engine::ModelData DeadTree() {
  ModelBuilder b("DeadTree");
  b.Material("Paint", kWhite);
  b.Prism({0, -0.5f, 0}, {0.04f, 0.15f, 0}, 0.07f, 0.05f, 6);
  for (float side : {-1.0f, 1.0f}) {
    // The start points follow the trunk's lean, which has moved about 0.03 in x by y = 0 and 0.04
    // by y = 0.12. Multiplying z by side as well sends opposite branches forward and back, so the
    // tree is not flat.
    b.Prism({0.03f, 0.0f, 0}, {side * 0.3f, 0.35f, side * 0.08f}, 0.035f, 0.015f, 5);
    b.Prism({0.04f, 0.12f, 0}, {side * 0.12f, 0.5f, -side * 0.15f}, 0.03f, 0.01f, 5);
  }
  return b.Take();
}

engine::ModelData WaterTower() {
  ModelBuilder b("WaterTower");
  b.Material("Legs", kWood);
  // The legs lean in from 0.3 to 0.24 at the tank's underside. Their tops are then about 0.34 from
  // the axis, still beneath the tank's radius of 0.42.
  for (float x : {-0.3f, 0.3f})
    for (float z : {-0.3f, 0.3f})
      b.Prism({x, -0.5f, z}, {x * 0.8f, 0.1f, z * 0.8f}, 0.03f, 0.03f, 5);
  b.Material("Paint", kWhite);
  Lathe(b, {{0.42f, 0.1f}, {0.42f, 0.38f}, {0.3f, 0.46f}, {0.0f, 0.5f}}, 10);
  return b.Take();
}

// A dockside crane: a lattice tower with a long jib.
engine::ModelData Crane() {
  ModelBuilder b("Crane");
  b.Material("Paint", kWhite);
  for (float x : {-0.08f, 0.08f})
    for (float z : {-0.08f, 0.08f}) b.Box({x, -0.05f, z}, {0.025f, 0.9f, 0.025f});
  for (int i = 0; i < 6; ++i)
    b.Box({0, -0.45f + 0.16f * static_cast<float>(i), 0}, {0.19f, 0.02f, 0.19f});
  // The jib reaches further forward than back, from z = -0.325 to 0.625. The counterweight hangs
  // under the short end, and the cable at 0.55 rises to 0.4, just into the jib's underside at
  // 0.395.
  b.Box({0, 0.42f, 0.15f}, {0.06f, 0.05f, 0.95f});
  b.Material("Cab", kDark);
  b.Box({0, 0.34f, 0.0f}, {0.14f, 0.1f, 0.14f});
  b.Box({0, 0.3f, -0.28f}, {0.12f, 0.12f, 0.12f});  // counterweight
  b.Material("Cable", kDark);
  b.Box({0, 0.1f, 0.55f}, {0.01f, 0.6f, 0.01f});
  return b.Take();
}

engine::ModelData Warehouse() {
  ModelBuilder b("Warehouse");
  b.Material("Paint", kWhite);
  b.Box({0, -0.15f, 0}, {1.0f, 0.7f, 1.0f});
  // The roof starts at y = 0.2, exactly where the walls end. It is 0.02 wider than they are, so
  // its edge does not share their faces.
  b.Tapered({0, 0.35f, 0}, {1.02f, 0.3f, 1.02f}, {0.1f, 1.02f});
  b.Material("Door", kDark);
  for (float x : {-0.25f, 0.25f}) b.Box({x, -0.3f, 0.505f}, {0.3f, 0.4f, 0.01f});
  return b.Take();
}

engine::ModelData FuelTank() {
  ModelBuilder b("FuelTank");
  b.Material("Paint", kWhite);
  Lathe(b, {{0.5f, -0.5f}, {0.5f, 0.36f}, {0.3f, 0.48f}, {0.0f, 0.5f}}, 14);
  b.Material("Stripe", kStripe);
  b.Prism({0, -0.1f, 0}, {0, 0.0f, 0}, 0.505f, 0.505f, 14);
  return b.Take();
}

// A snow-capped peak.
engine::ModelData Mountain() {
  ModelBuilder b("Mountain");
  b.Material("Paint", kWhite);
  // The rock and the snowcap meet at y = 0.2 with the same radius, 0.18, and the same seven sides,
  // so their facets line up. Change one and the other must follow.
  b.Prism({0, -0.5f, 0}, {0, 0.2f, 0}, 0.5f, 0.18f, 7);
  b.Material("Snowcap", {0.95f, 0.96f, 1.0f, 1.0f});
  b.Prism({0, 0.2f, 0}, {0, 0.5f, 0}, 0.18f, 0.0f, 7);
  return b.Take();
}

engine::ModelData Cabin() {
  ModelBuilder b("Cabin");
  b.Material("Paint", kWhite);
  b.Box({0, -0.2f, 0}, {1.0f, 0.6f, 0.8f});
  b.Material("Roof", {0.95f, 0.96f, 1.0f, 1.0f});
  // Rests on the walls' top at y = 0.1 and overhangs them by 0.05 on each side.
  b.Tapered({0, 0.25f, 0}, {1.1f, 0.3f, 0.9f}, {1.1f, 0.05f});
  b.Material("Window", {1.0f, 0.8f, 0.45f, 1.0f}, {0.5f, 0.35f, 0.1f});
  for (float x : {-0.25f, 0.25f}) b.Box({x, -0.15f, 0.405f}, {0.16f, 0.16f, 0.01f});
  return b.Take();
}

engine::ModelData JungleTree() {
  ModelBuilder b("JungleTree");
  Variation pick("JungleTree");
  b.Material("Bark", kWood);
  b.Prism({0, -0.5f, 0}, {0, 0.1f, 0}, 0.08f, 0.06f, 7);
  b.Material("Paint", kWhite);
  // Each lump draws its position in x, y, z order, which the braces guarantee, and then Lump draws
  // for its corners. The overlapping lumps form one crown.
  for (int i = 0; i < 4; ++i)
    Lump(b, pick,
         {pick.Between(-0.2f, 0.2f), pick.Between(0.05f, 0.35f), pick.Between(-0.2f, 0.2f)},
         {0.55f, 0.3f, 0.55f});
  return b.Take();
}

engine::ModelData Palm() {
  ModelBuilder b("Palm");
  b.Material("Bark", kWood);
  b.Prism({0, -0.5f, 0}, {0.08f, 0.35f, 0}, 0.05f, 0.035f, 6);
  b.Material("Paint", kWhite);
  for (int leaf = 0; leaf < 6; ++leaf) {
    // The leaf turns about its own root and is then moved to the top of the leaning trunk, because
    // the translation is applied last. Six turns of 1.047 radians, about 60 degrees, make a full
    // circle.
    b.Place(glm::rotate(glm::translate(glm::mat4(1.0f), {0.08f, 0.36f, 0}),
                        1.047f * static_cast<float>(leaf), vec3(0, 1, 0)));
    b.Tapered({0, -0.04f, 0.18f}, {0.1f, 0.02f, 0.36f}, {0.02f, 0.3f}, 0.04f);
  }
  // A placement stays in force for later solids, so it is put back to identity after the leaves.
  b.Place(glm::mat4(1.0f));
  return b.Take();
}

// A stepped temple rising out of the trees.
engine::ModelData Temple() {
  ModelBuilder b("Temple");
  b.Material("Paint", kWhite);
  for (int step = 0; step < 4; ++step) {
    const float w = 1.0f - 0.2f * static_cast<float>(step);
    // Steps 0.2 tall at intervals of 0.2 stack exactly, with widths 1.0, 0.8, 0.6 and 0.4. The
    // door's z of 0.205 depends on the last width, whose front is at 0.2.
    b.Box({0, -0.4f + 0.2f * static_cast<float>(step), 0}, {w, 0.2f, w});
  }
  b.Material("Door", kDark);
  b.Box({0, 0.28f, 0.205f}, {0.1f, 0.1f, 0.01f});
  return b.Take();
}

using Maker = std::function<engine::ModelData()>;

const std::map<std::string, Maker>& Makers() {
  // Built on the first call and shared by both lookups, so a new row makes a prop both listed and
  // buildable. Each key must equal the name its function gives the model.
  static const std::map<std::string, Maker> makers = {
      {"Cube", [] { return Wall("Cube"); }},
      {"Rock_Desert", [] { return Rock("Rock_Desert"); }},
      {"Cactus", Cactus},
      {"Pine", Pine},
      {"Log", Log},
      {"Container", Container},
      {"Crate", Crate},
      {"Barrel_Rust", Barrel},
      {"Bollard", Bollard},
      {"IceBlock", IceBlock},
      {"Pillar_Stone", Pillar},
      {"Idol", Idol},
      {"Snowman", Snowman},
      {"Ramp_Wood", [] { return Ramp("Ramp_Wood"); }},
      {"Ramp_Steel", [] { return Ramp("Ramp_Steel"); }},
      {"Ramp_Stone", [] { return Ramp("Ramp_Stone"); }},
      {"Ramp_Ice", [] { return Ramp("Ramp_Ice"); }},
      {"Wall_Sandstone", [] { return Wall("Wall_Sandstone"); }},
      {"Wall_Concrete", [] { return Wall("Wall_Concrete"); }},
      {"Wall_Ice", [] { return Wall("Wall_Ice"); }},
      {"Wall_Temple", [] { return Wall("Wall_Temple"); }},
      {"Ground_Sand", [] { return Ground("Ground_Sand", GroundKind::Sand); }},
      {"Ground_Asphalt", [] { return Ground("Ground_Asphalt", GroundKind::Asphalt); }},
      {"Ground_Snow", [] { return Ground("Ground_Snow", GroundKind::Snow); }},
      {"Ground_Moss", [] { return Ground("Ground_Moss", GroundKind::Dirt); }},
      {"Pickup_Health", [] { return Pickup("Pickup_Health", Cross); }},
      {"Pickup_Bullets", [] { return Pickup("Pickup_Bullets", Rounds); }},
      {"Pickup_Missile", [] { return Pickup("Pickup_Missile", Rocket); }},
      {"Pickup_NOS", [] { return Pickup("Pickup_NOS", Bottle); }},
      {"Pickup_HealthKit", [] { return Pickup("Pickup_HealthKit", Kit); }},
      {"Pickup_Money", [] { return Pickup("Pickup_Money", Bills); }},
      {"Pickup_Briefcase", [] { return Pickup("Pickup_Briefcase", Case); }},
      {"Pickup_VideoCase", [] { return Pickup("Pickup_VideoCase", Play); }},
      {"Coin", Coin},
      {"Mesa", Mesa},
      {"DeadTree", DeadTree},
      {"WaterTower", WaterTower},
      {"Crane", Crane},
      {"Warehouse", Warehouse},
      {"FuelTank", FuelTank},
      {"Mountain", Mountain},
      {"Cabin", Cabin},
      {"JungleTree", JungleTree},
      {"Palm", Palm},
      {"Temple", Temple},
      {"Shield", ShieldBubble},
  };
  return makers;
}

}  // namespace

std::vector<std::string> PropNames() {
  std::vector<std::string> names;
  // The map is sorted, so names come out in the same alphabetical order on each run.
  for (const auto& [name, maker] : Makers()) names.push_back(name);
  return names;
}

std::optional<engine::ModelData> PropModel(const std::string& name) {
  const auto found = Makers().find(name);
  if (found == Makers().end()) return std::nullopt;
  // Builds a fresh model on each call; nothing is kept between calls.
  return found->second();
}

}  // namespace modelgen
