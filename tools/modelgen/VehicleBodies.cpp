/*
 * Builds car hulls and cabins from simple solids, one function for each silhouette, all fed with
 * the builder, the body box's size and the car's seeded choices. Positions are mostly fractions of
 * that box about its centre, x across, y up and z towards the front, and pass 0.5 where a roof or
 * plough sticks out. A material set on the builder holds for the shapes after it, so the order of
 * calls decides what is painted. BuildBody finds the silhouette by name and returns its BodyFrame,
 * which has to agree with the solids because lamps, armour and guns are placed from it.
 */
#include "tools/modelgen/VehicleBodies.h"

#include <functional>
#include <initializer_list>
#include <map>

#include "tools/modelgen/CarPalette.h"
#include "tools/modelgen/Variation.h"

namespace modelgen {
namespace {

using engine::ModelBuilder;
using glm::vec3;
using glm::vec4;
using namespace palette;

const vec4 kCanvas{0.62f, 0.6f, 0.52f, 1.0f};
const vec4 kBone{0.86f, 0.82f, 0.7f, 1.0f};

// A cross-section of a solid swept along the car: at `z`, from `low` to `high` (fractions
// of the body box).
struct Station {
  // Where low equals high the solid thins to an edge across the car. That is how a windscreen
  // starts: from {0.16, 0.12, 0.12} to {0.02, 0.12, roof} the glass rises out of the hull as a
  // wedge.
  float z, low, high;
};

// A solid through stations listed front to back, `width` wide at its foot and `top` at its
// top (fractions of the body's width).
void Profile(ModelBuilder& b, vec3 s, float width, float top,
             std::initializer_list<Station> stations) {
  // Each neighbouring pair of stations makes one solid, so four stations give three and a single
  // one gives nothing.
  const Station* at = stations.begin();
  for (std::size_t i = 0; i + 1 < stations.size(); ++i) {
    const Station& front = at[i];
    const Station& back = at[i + 1];
    std::array<vec3, 8> corners;
    for (int k = 0; k < 8; ++k) {
      // The bits of k choose the corner: 1 is the side of positive x, 2 the upper edge, 4 the
      // front. So k = 5 is the lower front corner at x = 0.5 * width.
      const Station& station = (k & 4) ? front : back;
      const bool upper = k & 2;
      const float half = 0.5f * (upper ? top : width) * ((k & 1) ? 1.0f : -1.0f);
      corners[static_cast<std::size_t>(k)] =
          vec3(half, upper ? station.high : station.low, station.z) * s;
    }
    b.Hexahedron(corners);
  }
}

// A box given by fractions of the body box: centre and size.
void Slab(ModelBuilder& b, vec3 s, vec3 centre, vec3 size) { b.Box(centre * s, size * s); }

// Roof calls this and leaves the builder on paint, while Bed goes on to leave it on trim. A shape
// after either one that needs another material must set it first.
void Paint(ModelBuilder& b) { b.Material("Paint", kPaint); }
void Glass(ModelBuilder& b) { b.Material("Glass", kGlass); }

// A roof panel over a glass house, from `front` to `back` at `height`.
void Roof(ModelBuilder& b, vec3 s, float front, float back, float height, float width) {
  Paint(b);
  // The panel reaches from 0.045 under `height` to 0.005 over it. Hatchback passes roof + 0.02,
  // which puts the panel's middle level with the top of its glass. `front` must be greater than
  // `back`, or the length turns negative.
  Slab(b, s, {0.0f, height - 0.02f, (front + back) * 0.5f}, {width, 0.05f, front - back});
}

// The sides of an open load bed from `front` to the tail, rising `height` over `floor`.
void Bed(ModelBuilder& b, vec3 s, float front, float floor, float height, float width) {
  Paint(b);
  // The bed ends at the back face, z = -0.5. With front = -0.16 it is 0.34 long and centred on
  // -0.33.
  const float length = front + 0.5f, middle = (front - 0.5f) * 0.5f;
  // Each wall is 0.04 thick and set in by half of that, so its outer face is flush with `width`;
  // the floor below gives up 0.08 to fit between the two.
  for (float x : {-width * 0.5f + 0.02f, width * 0.5f - 0.02f})
    Slab(b, s, {x, floor + height * 0.5f, middle}, {0.04f, height, length});
  Slab(b, s, {0.0f, floor + height * 0.5f, -0.49f}, {width, height, 0.02f});
  Slab(b, s, {0.0f, floor + height * 0.5f, front}, {width, height, 0.02f});
  b.Material("Trim", kTrim);
  Slab(b, s, {0.0f, floor + 0.01f, middle}, {width - 0.08f, 0.02f, length - 0.04f});
}

BodyFrame Hatchback(ModelBuilder& b, vec3 s, Variation& pick) {
  const float roof = pick.Between(0.46f, 0.52f);
  Paint(b);
  Profile(b, s, 0.76f, 0.72f,
          {{0.5f, -0.3f, -0.02f},
           {0.44f, -0.36f, 0.1f},
           {-0.46f, -0.36f, 0.14f},
           {-0.5f, -0.3f, 0.12f}});
  Glass(b);
  Profile(
      b, s, 0.72f, 0.6f,
      {{0.16f, 0.12f, 0.12f}, {0.02f, 0.12f, roof}, {-0.42f, 0.13f, roof}, {-0.47f, 0.13f, 0.2f}});
  Roof(b, s, 0.03f, -0.43f, roof + 0.02f, 0.62f);
  // The first two numbers repeat the hull's top at its first and last stations, and the width left
  // out is the default 0.76, the same as the hull's foot. Move a station and these must move too,
  // or the lamps and plates leave the surface.
  return {-0.02f, 0.12f, -0.36f, roof + 0.02f, 0.02f, -0.4f};
}

BodyFrame Sports(ModelBuilder& b, vec3 s, Variation& pick) {
  // The same draw shapes the front station and goes out as noseTop, so the headlights sink with a
  // low nose.
  const float nose = pick.Between(-0.2f, -0.12f);
  Paint(b);
  Profile(
      b, s, 0.8f, 0.7f,
      {{0.5f, -0.32f, nose}, {0.3f, -0.36f, 0.0f}, {-0.1f, -0.36f, 0.08f}, {-0.5f, -0.34f, 0.12f}});
  Glass(b);
  Profile(
      b, s, 0.7f, 0.54f,
      {{0.22f, 0.0f, 0.0f}, {0.0f, 0.04f, 0.33f}, {-0.2f, 0.06f, 0.33f}, {-0.42f, 0.1f, 0.12f}});
  Roof(b, s, -0.01f, -0.21f, 0.35f, 0.52f);
  // Side intakes behind the doors.
  b.Material("Trim", kTrim);
  for (float x : {-0.39f, 0.39f}) Slab(b, s, {x, -0.1f, -0.2f}, {0.03f, 0.16f, 0.12f});
  return {nose, 0.12f, -0.36f, 0.35f, -0.02f, -0.2f, 0.8f};
}

BodyFrame Muscle(ModelBuilder& b, vec3 s, Variation& pick) {
  const float scoop = pick.Between(0.08f, 0.14f);
  Paint(b);
  Profile(
      b, s, 0.78f, 0.72f,
      {{0.5f, -0.3f, 0.0f}, {0.46f, -0.36f, 0.08f}, {-0.46f, -0.36f, 0.12f}, {-0.5f, -0.3f, 0.1f}});
  // Wide haunches over the driven wheels and a scoop on the long hood.
  Slab(b, s, {0.0f, -0.08f, -0.3f}, {0.86f, 0.32f, 0.28f});
  // The scoop's foot is at 0.08, just under the hood there, so no gap shows. Its front face is at
  // 0.26 + 0.1 = 0.36, where the dark mouth below begins.
  Slab(b, s, {0.0f, 0.08f + scoop * 0.5f, 0.26f}, {0.26f, scoop, 0.2f});
  b.Material("Trim", kTrim);
  Slab(b, s, {0.0f, 0.09f + scoop * 0.5f, 0.365f}, {0.2f, scoop * 0.7f, 0.01f});
  Glass(b);
  Profile(b, s, 0.7f, 0.56f,
          {{0.02f, 0.08f, 0.08f},
           {-0.1f, 0.09f, 0.38f},
           {-0.26f, 0.1f, 0.38f},
           {-0.44f, 0.11f, 0.13f}});
  Roof(b, s, -0.09f, -0.27f, 0.4f, 0.54f);
  return {0.0f, 0.1f, -0.36f, 0.4f, -0.1f, -0.26f, 0.78f};
}

BodyFrame Pickup(ModelBuilder& b, vec3 s, Variation& pick) {
  // The back of the cab. The glass, roof, rear panel, bed and frame are all measured from it, so a
  // longer cab shortens the bed by as much.
  const float cab = pick.Between(-0.16f, -0.1f);
  Paint(b);
  Profile(b, s, 0.78f, 0.74f, {{0.5f, -0.3f, 0.0f}, {0.44f, -0.36f, 0.1f}, {-0.5f, -0.36f, 0.1f}});
  Glass(b);
  Profile(
      b, s, 0.74f, 0.64f,
      {{0.2f, 0.1f, 0.1f}, {0.08f, 0.1f, 0.52f}, {cab, 0.1f, 0.52f}, {cab - 0.01f, 0.1f, 0.1f}});
  Roof(b, s, 0.09f, cab, 0.54f, 0.66f);
  // A painted sheet over the back of the glass house, from 0.1 to 0.52 high, closes the cab
  // towards the bed.
  Slab(b, s, {0.0f, 0.31f, cab - 0.005f}, {0.74f, 0.42f, 0.01f});
  Bed(b, s, cab - 0.03f, 0.1f, 0.22f, 0.78f);
  // The tail is the bed's rim, not the hull: floor 0.1 plus height 0.22 gives 0.32.
  return {0.0f, 0.32f, -0.36f, 0.54f, 0.07f, cab + 0.01f};
}

BodyFrame Van(ModelBuilder& b, vec3 s, Variation& pick) {
  const float roof = pick.Between(0.68f, 0.78f);
  Paint(b);
  Profile(b, s, 0.78f, 0.76f,
          {{0.5f, -0.3f, 0.0f}, {0.42f, -0.36f, 0.12f}, {-0.5f, -0.36f, 0.12f}});
  // The closed load space stands on the hull from z = 0.2 to the tail; the glass after it covers
  // only the part ahead of that.
  Profile(b, s, 0.78f, 0.74f, {{0.2f, 0.12f, roof}, {-0.5f, 0.12f, roof}});
  Glass(b);
  Profile(b, s, 0.76f, 0.7f,
          {{0.4f, 0.12f, 0.12f}, {0.23f, 0.12f, roof - 0.04f}, {0.2f, 0.12f, roof - 0.04f}});
  // A strip of side windows along the load space.
  for (float x : {-0.395f, 0.395f}) Slab(b, s, {x, roof - 0.2f, 0.02f}, {0.01f, 0.18f, 0.3f});
  Roof(b, s, 0.24f, -0.5f, roof + 0.02f, 0.74f);
  return {0.0f, 0.12f, -0.36f, roof + 0.02f, 0.16f, -0.44f};
}

BodyFrame Rally(ModelBuilder& b, vec3 s, Variation& pick) {
  // Takes the hatchback's draw from `pick`, so the same seed gives both the same roof height. The
  // scoop is placed from the returned frame and follows it.
  BodyFrame frame = Hatchback(b, s, pick);
  // A roof scoop, wide arches and mud flaps behind the wheels.
  Paint(b);
  Slab(b, s, {0.0f, frame.roof + 0.04f, -0.12f}, {0.16f, 0.06f, 0.14f});
  for (float z : {0.32f, -0.32f}) Slab(b, s, {0.0f, 0.02f, z}, {0.84f, 0.18f, 0.22f});
  b.Material("Trim", kTrim);
  for (float x : {-0.36f, 0.36f}) Slab(b, s, {x, -0.3f, -0.46f}, {0.12f, 0.2f, 0.01f});
  // The width stays at the hull's 0.76 although the arches span 0.84, so side details are still
  // placed against the hull.
  return frame;
}

// A buggy's open tub with its roll cage, seat and the engine out at the back.
BodyFrame Buggy(ModelBuilder& b, vec3 s, Variation& pick) {
  Paint(b);
  Profile(b, s, 0.62f, 0.66f,
          {{0.5f, -0.16f, -0.05f},
           {0.36f, -0.3f, 0.12f},
           {-0.36f, -0.3f, 0.12f},
           {-0.5f, -0.18f, 0.16f}});
  // From here the cage is in metres, not fractions, because the seat's height and the tubes'
  // thickness are fixed sizes that must not stretch with the body.
  const float z = pick.Between(-0.16f, 0.0f) * s.z;
  const float half = s.z * 0.22f;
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
  Slab(b, s, {0.0f, 0.24f, -0.4f}, {0.34f, 0.2f, 0.14f});
  // Divides the cage's top back into fractions. With a draw of -0.1, half is 0.22 of the length,
  // so the top runs from -0.1 + 0.088 = -0.012 to -0.1 - 0.132 = -0.232.
  BodyFrame frame{-0.05f, 0.16f, -0.3f, 0.78f, (z + half * 0.4f) / s.z, (z - half * 0.6f) / s.z,
                  0.62f};
  // Armour on the roof, the spoiler and the exhaust stacks are left out for an open body, but a
  // roof gun or light bar still uses the roof numbers above.
  frame.open = true;
  return frame;
}

// A cab-over lorry: a tall cab at the front, a canvas-covered load behind.
BodyFrame Truck(ModelBuilder& b, vec3 s, Variation& pick) {
  // Kept low enough for the chase camera to see over it.
  const float load = pick.Between(0.4f, 0.46f);
  Paint(b);
  Profile(b, s, 0.74f, 0.74f, {{0.5f, -0.3f, 0.0f}, {-0.5f, -0.3f, 0.0f}});
  Profile(b, s, 0.78f, 0.74f, {{0.5f, 0.0f, 0.2f}, {0.47f, 0.0f, 0.22f}, {0.2f, 0.0f, 0.22f}});
  Glass(b);
  Profile(b, s, 0.76f, 0.7f, {{0.47f, 0.22f, 0.22f}, {0.44f, 0.22f, 0.42f}, {0.22f, 0.22f, 0.44f}});
  Roof(b, s, 0.45f, 0.2f, 0.46f, 0.72f);
  b.Material("Canvas", kCanvas);
  Profile(b, s, 0.8f, 0.72f, {{0.16f, 0.0f, load}, {-0.5f, 0.0f, load}});
  b.Material("Trim", kTrim);
  Slab(b, s, {0.0f, -0.12f, 0.505f}, {0.5f, 0.2f, 0.01f});  // grille
  // The nose is the cab's front, 0.2 high, and the tail is the bare chassis at 0.0, so the tail
  // lamps sit below the canvas.
  return {0.2f, 0.0f, -0.3f, 0.46f, 0.44f, 0.22f, 0.74f};
}

// A pickup lifted high over its wheels, with a roll bar over the bed.
BodyFrame Monster(ModelBuilder& b, vec3 s, Variation& pick) {
  const float roof = pick.Between(0.4f, 0.46f);
  Paint(b);
  // The hull's foot is at -0.22 where the hatchback's is at -0.36, which leaves room for the
  // wheels; the frame's sill carries the same value.
  Profile(b, s, 0.76f, 0.7f, {{0.5f, -0.16f, 0.04f}, {0.42f, -0.22f, 0.1f}, {-0.5f, -0.22f, 0.1f}});
  Glass(b);
  Profile(b, s, 0.72f, 0.62f,
          {{0.16f, 0.1f, 0.1f}, {0.05f, 0.1f, roof}, {-0.16f, 0.1f, roof}, {-0.17f, 0.1f, 0.1f}});
  Roof(b, s, 0.06f, -0.17f, roof + 0.02f, 0.64f);
  // The rim comes to 0.1 + 0.14 = 0.24, the height the roll bar's legs start from and the tailTop
  // returned.
  Bed(b, s, -0.19f, 0.1f, 0.14f, 0.76f);
  b.Material("Metal", kMetal);
  for (float x : {-0.34f, 0.34f})
    b.Prism(vec3(x, 0.24f, -0.3f) * s, vec3(x * 0.9f, roof, -0.24f) * s, 0.06f, 0.06f, 6);
  b.Prism(vec3(-0.31f, roof, -0.24f) * s, vec3(0.31f, roof, -0.24f) * s, 0.06f, 0.06f, 6);
  // Flares over the big wheels.
  b.Material("Trim", kTrim);
  for (float z : {0.35f, -0.35f}) Slab(b, s, {0.0f, 0.06f, z}, {0.92f, 0.08f, 0.3f});
  return {0.04f, 0.24f, -0.22f, roof + 0.02f, 0.04f, -0.16f};
}

// Glowing eyes in a skull plate on the front of a boss's tower.
void SkullFace(ModelBuilder& b, vec3 s, float z, float y, vec3 glow) {
  b.Material("Bone", kBone);
  Slab(b, s, {0.0f, y, z}, {0.34f, 0.16f, 0.02f});
  // The eyes stand 0.007 proud of the plate, whose front is at z + 0.01; set level with it they
  // would share its surface and flicker.
  b.Material("Eyes", {1.0f, 0.2f, 0.1f, 1.0f}, glow);
  for (float x : {-0.08f, 0.08f}) Slab(b, s, {x, y + 0.02f, z + 0.012f}, {0.07f, 0.05f, 0.01f});
}

// `reach` is how far the tip goes outwards, and 0.8 of it is the climb. The Warlord's 0.22 takes a
// tip from x = 0.3 to 0.52 and from y = 0.55 to 0.726.
void Horns(ModelBuilder& b, vec3 s, float y, float z, float reach) {
  b.Material("Bone", kBone);
  for (float side : {-1.0f, 1.0f})
    b.Prism(vec3(side * 0.3f, y, z) * s,
            vec3(side * (0.3f + reach), y + reach * 0.8f, z + 0.06f) * s, 0.09f, 0.0f, 6);
}

// An armoured fortress on wheels, a plough in front.
BodyFrame Warlord(ModelBuilder& b, vec3 s, Variation&) {
  // Draws nothing from its Variation, so every Warlord has the same proportions; the parameter is
  // there to fit the Builder signature.
  Paint(b);
  Profile(b, s, 0.86f, 0.78f, {{0.5f, -0.3f, 0.06f}, {0.36f, -0.36f, 0.3f}, {-0.5f, -0.36f, 0.3f}});
  Profile(b, s, 0.72f, 0.56f,
          {{0.3f, 0.3f, 0.3f}, {0.2f, 0.3f, 0.7f}, {-0.32f, 0.3f, 0.7f}, {-0.44f, 0.3f, 0.44f}});
  b.Material("Metal", kMetal);
  // The plough runs to z = 0.62, beyond the body box, so a boss is longer than its size says.
  Profile(b, s, 0.96f, 0.9f, {{0.62f, -0.4f, -0.3f}, {0.52f, -0.4f, 0.12f}, {0.5f, -0.4f, 0.12f}});
  Glass(b);
  Slab(b, s, {0.0f, 0.6f, 0.205f}, {0.5f, 0.05f, 0.01f});  // vision slit
  SkullFace(b, s, 0.26f, 0.42f, {0.9f, 0.1f, 0.0f});
  Horns(b, s, 0.55f, 0.1f, 0.22f);
  return {0.1f, 0.3f, -0.36f, 0.7f, 0.16f, -0.3f, 0.86f};
}

// A two-tier tower with a crown of spikes.
BodyFrame Overlord(ModelBuilder& b, vec3 s, Variation&) {
  Paint(b);
  Profile(b, s, 0.88f, 0.8f,
          {{0.5f, -0.28f, 0.1f}, {0.38f, -0.36f, 0.34f}, {-0.5f, -0.36f, 0.34f}});
  Profile(
      b, s, 0.76f, 0.66f,
      {{0.3f, 0.34f, 0.34f}, {0.22f, 0.34f, 0.66f}, {-0.44f, 0.34f, 0.66f}, {-0.5f, 0.34f, 0.5f}});
  Profile(
      b, s, 0.5f, 0.4f,
      {{0.06f, 0.66f, 0.66f}, {0.0f, 0.66f, 0.96f}, {-0.3f, 0.66f, 0.96f}, {-0.34f, 0.66f, 0.66f}});
  b.Material("Metal", kMetal);
  Profile(b, s, 1.0f, 0.94f, {{0.64f, -0.4f, -0.26f}, {0.52f, -0.4f, 0.16f}, {0.5f, -0.4f, 0.16f}});
  for (int i = 0; i < 6; ++i) {
    // Six spikes from -0.2 to 0.2, the full width of the upper tier's top, whose middle is at z =
    // -0.15.
    const float x = -0.2f + 0.08f * static_cast<float>(i);
    b.Prism(vec3(x, 0.96f, -0.15f) * s, vec3(x, 1.12f, -0.15f) * s, 0.06f, 0.0f, 5);
  }
  Glass(b);
  Slab(b, s, {0.0f, 0.84f, 0.0f}, {0.3f, 0.05f, 0.01f});
  SkullFace(b, s, 0.27f, 0.46f, {0.6f, 0.0f, 0.9f});
  Horns(b, s, 0.6f, 0.12f, 0.3f);
  // The roof is the upper tier's top at 0.96, so a roof gun stands there and not on the lower tier
  // at 0.66.
  return {0.14f, 0.34f, -0.36f, 0.96f, -0.02f, -0.28f, 0.88f};
}

using Builder = std::function<BodyFrame(ModelBuilder&, vec3, Variation&)>;

// The one place a silhouette is registered: an entry here makes it both buildable and listed by
// BodyNames.
const std::map<std::string, Builder>& Builders() {
  static const std::map<std::string, Builder> builders = {
      {"hatchback", Hatchback}, {"sports", Sports},    {"muscle", Muscle},
      {"pickup", Pickup},       {"van", Van},          {"rally", Rally},
      {"buggy", Buggy},         {"truck", Truck},      {"monster", Monster},
      {"warlord", Warlord},     {"overlord", Overlord}};
  return builders;
}

}  // namespace

const std::vector<std::string>& BodyNames() {
  // Filled once from the table's keys, so the list is in alphabetical order and cannot drift from
  // what can be built.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, builder] : Builders()) out.push_back(name);
    return out;
  }();
  return names;
}

// The match is exact, capitals included; an empty or unknown base gets the hatchback.
std::string DefaultBody(const std::string& base) {
  if (base == "Buggy") return "buggy";
  if (base == "Monster") return "monster";
  return "hatchback";
}

BodyFrame BuildBody(ModelBuilder& b, const std::string& body, vec3 size, Variation& pick) {
  // A misspelt body quietly becomes a hatchback. That entry must stay in the table, as at() throws
  // without it.
  const auto found = Builders().find(body);
  return (found != Builders().end() ? found->second : Builders().at("hatchback"))(b, size, pick);
}

}  // namespace modelgen
