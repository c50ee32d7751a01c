/*
 * Turns one entry of the "environments" resource into scene objects and, alongside, into
 * navigation geometry. Build sets the air, then creates a root object with one child group per
 * list and passes the same walkable geometry through the solid kinds: drivable pieces add
 * triangles, obstacles add boxes. Breakables, scenery and power-up pads are built without it and
 * so leave navigation untouched. A piece must be placed and turned before its geometry is taken,
 * since its corners go through its transform. ApplyAir does the air step alone and creates no
 * objects.
 */
#include "gameplay/content/ArenaContent.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "combat/effects/BreakWindow.h"
#include "combat/pickups/PowerUpPad.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/RenderSettings.h"
#include "ui/ContentEntry.h"

namespace game {
namespace {

enum class Surface { Drivable, Obstacle };

// How the pieces of one list are built; `list` is both the key in the arena's data and the name of
// the group object.
struct PieceKind {
  const char* list;
  Surface surface;
  bool castsShadows = true;
  bool holdsJumps = false;
};

// Only walls get a barrier and only the ground casts no shadow. Groups and their navigation
// geometry are added in this order.
constexpr std::array<PieceKind, 5> kKinds{{{"ground", Surface::Drivable, false},
                                           {"walls", Surface::Obstacle, true, true},
                                           {"obstacles", Surface::Obstacle},
                                           {"ramps", Surface::Drivable},
                                           {"props", Surface::Obstacle}}};

// Without the resource the list is empty, so any index fails the callers' range checks.
std::vector<ContentEntry> Arenas() {
  const nlohmann::json* resource = engine::Resources::Load("environments");
  if (!resource) return {};
  return ContentEntry(*resource, "environments").List("environments");
}

// The top face as two upward-facing triangles.
void AddTopFace(const engine::Transform& piece, glm::vec3 size, engine::NavMeshGeometry& walkable) {
  const glm::vec3 half = size * 0.5f;
  // New indices start after the vertices already there: with 8 present, this face uses 8 to 11.
  const int first = static_cast<int>(walkable.vertices.size());
  for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(1, -1)})
    walkable.vertices.push_back(
        piece.TransformPoint({corner.x * half.x, half.y, corner.y * half.z}));
  const glm::vec3& a = walkable.vertices[first];
  // Tested after the transform, because a piece turned upside down reverses the winding. Unturned,
  // the two edges are (0, 0, z) and (x, 0, z); their cross product has y = z * x, which is
  // positive, so the order 0, 1, 2 stays.
  const bool up =
      glm::cross(walkable.vertices[first + 1] - a, walkable.vertices[first + 2] - a).y > 0.0f;
  const std::array<int, 6> order =
      up ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 2, 1, 0, 3, 2};
  for (int corner : order) walkable.indices.push_back(first + corner);
}

// The axis-aligned box around a turned piece.
void AddObstacle(const engine::Transform& piece, glm::vec3 size,
                 engine::NavMeshGeometry& walkable) {
  // The limits start inverted so that the first corner replaces both. lowest() is the most
  // negative float, whereas min() would be a tiny positive one and spoil boxes on the negative
  // side.
  glm::vec3 low(std::numeric_limits<float>::max());
  glm::vec3 high(std::numeric_limits<float>::lowest());
  // The three low bits of i choose the sign on x, y and z: i = 5 gives +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                           (i & 4 ? 0.5f : -0.5f) * size.z);
    const glm::vec3 world = piece.TransformPoint(corner);
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  // The box encloses the turned piece and can be larger than it: a 4 by 2 footprint turned 45
  // degrees about y becomes about 4.24 by 4.24.
  walkable.AddBoxObstacle((low + high) * 0.5f, high - low);
}

// A fast car off a ramp flies far higher than a wall looks: an unseen collider carries each
// wall's footprint on up to this height above its base, so no jump leaves the arena.
constexpr float kBarrierHeight = 50.0f;

void AddBarrier(engine::GameObject& wall, glm::vec3 size) {
  // For a wall 4 high, rise is 46 and the barrier's centre lies 25 above the wall's centre. It
  // then spans 2 to 48, from the wall's top to 50 above its base. A wall already 50 or higher
  // needs none.
  const float rise = kBarrierHeight - size.y;
  if (rise <= 0.0f) return;
  // As a child it takes on the wall's position and turn, so only the offset along the wall's own y
  // is set.
  auto& barrier = engine::GameObject::Create("Barrier", &wall);
  barrier.transform().localPosition = glm::vec3(0.0f, 0.5f * (size.y + rise), 0.0f);
  barrier.AddComponent<engine::BoxCollider>().SetSize({size.x, rise, size.z});
}

void BuildPiece(const ContentEntry& entry, const std::string& name, engine::GameObject& group,
                const PieceKind& kind, engine::NavMeshGeometry& walkable) {
  auto& piece = engine::GameObject::Create(entry.Text("name", name), &group);
  piece.transform().localPosition = entry.Vector("position", glm::vec3(0.0f));
  piece.transform().SetLocalEulerAngles(entry.Vector("rotation", glm::vec3(0.0f)));
  // The lower bound keeps zero or negative sizes in the data from giving a flat or inverted box.
  const glm::vec3 size = glm::max(entry.Vector("size", glm::vec3(1.0f)), glm::vec3(0.01f));
  // The size goes to the collider and not to localScale; otherwise TransformPoint would apply it a
  // second time to the corners computed from size.
  piece.AddComponent<engine::BoxCollider>().SetSize(size);
  auto& renderer = piece.AddComponent<engine::MeshRenderer>();
  renderer.mesh = entry.Text("mesh", "Cube");
  renderer.model = entry.Text("model", renderer.mesh);
  renderer.color = entry.Colour("colour", engine::Color::White());
  renderer.castShadows = kind.castsShadows;
  if (kind.holdsJumps) AddBarrier(piece, size);
  if (kind.surface == Surface::Drivable)
    AddTopFace(piece.transform(), size, walkable);
  else
    AddObstacle(piece.transform(), size, walkable);
}

// Scenery beyond the walls: drawn at its size, with nothing to hit and out of the
// navigation mesh, so the fight is the same without it.
void BuildScenery(const ContentEntry& entry, const std::string& name, engine::GameObject& group) {
  auto& piece = engine::GameObject::Create(entry.Text("name", name), &group);
  piece.transform().localPosition = entry.Vector("position", glm::vec3(0.0f));
  piece.transform().SetLocalEulerAngles(entry.Vector("rotation", glm::vec3(0.0f)));
  // With no collider to carry the size, the scale does it here, unlike in BuildPiece.
  piece.transform().localScale = glm::max(entry.Vector("size", glm::vec3(1.0f)), glm::vec3(0.01f));
  auto& look = piece.AddComponent<engine::MeshRenderer>();
  look.mesh = entry.Text("mesh", "Cube");
  look.model = entry.Text("model", look.mesh);
  look.color = entry.Colour("colour", engine::Color::White());
}

const glm::vec3 kPadSize{2.0f, 1.2f, 2.0f};

// Where the pieces of a broken prop lie, as parts of its size.
constexpr std::array<glm::vec3, 5> kShards{{{-0.6f, -0.35f, 0.4f},
                                            {0.5f, -0.4f, 0.6f},
                                            {0.1f, -0.4f, -0.7f},
                                            {-0.4f, -0.38f, -0.3f},
                                            {0.7f, -0.42f, -0.2f}}};

// A prop a car smashes through: a trigger, so it is neither driven round nor cut out of the
// navigation mesh; its broken version is a few pieces on the ground.
void BuildBreakable(const ContentEntry& entry, const std::string& name, engine::GameObject& group) {
  auto& piece = engine::GameObject::Create(entry.Text("name", name), &group);
  piece.transform().localPosition = entry.Vector("position", glm::vec3(0.0f));
  piece.transform().SetLocalEulerAngles(entry.Vector("rotation", glm::vec3(0.0f)));
  const glm::vec3 size = glm::max(entry.Vector("size", glm::vec3(1.0f)), glm::vec3(0.01f));
  auto& box = piece.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  auto& look = piece.AddComponent<engine::MeshRenderer>();
  look.mesh = entry.Text("mesh", "Cube");
  look.model = entry.Text("model", look.mesh);
  look.color = entry.Colour("colour", engine::Color::White());
  auto& broken = engine::GameObject::Create("broken", &piece);
  // Starts inactive so that the shards don't show together with the whole prop; BreakWindow below
  // receives both looks.
  broken.SetActive(false);
  for (const glm::vec3& at : kShards) {
    auto& shard = engine::GameObject::Create("shard", &broken);
    // Offsets are from the prop's centre. The first shard sits at -0.35 of the height and is 0.3
    // high, so its underside is at -0.5, the prop's base; its x of -0.6 puts its centre just
    // outside the footprint.
    shard.transform().localPosition = at * size;
    shard.transform().localScale = size * 0.3f;
    auto& shardLook = shard.AddComponent<engine::MeshRenderer>();
    shardLook.mesh = "Cube";
    shardLook.color = look.color;
  }
  auto& window = piece.AddComponent<BreakWindow>();
  window.meshRenderer = &look;
  window.breakAbleObject = &broken;
}

// A pad that offers the player's car its rocket or its shield.
void BuildPowerUp(const ContentEntry& entry, engine::GameObject& group) {
  // Any kind other than "shield", including a misspelt one, gives a rocket pad.
  const bool shield = entry.Text("kind", "rocket") == "shield";
  auto& pad = engine::GameObject::Create(shield ? "ShieldPad" : "RocketPad", &group);
  pad.transform().localPosition = entry.Vector("position", glm::vec3(0.0f));
  auto& box = pad.AddComponent<engine::BoxCollider>();
  box.SetSize(kPadSize);
  box.SetIsTrigger(true);
  auto& look = pad.AddComponent<engine::MeshRenderer>();
  look.mesh = "Cube";
  look.model = shield ? "Pickup_NOS" : "Pickup_Missile";
  look.color =
      shield ? engine::Color{0.3f, 0.75f, 1.0f, 1.0f} : engine::Color{0.9f, 0.25f, 0.2f, 1.0f};
  pad.AddComponent<PowerUpPad>().kind =
      shield ? PowerUpPad::Kind::Shield : PowerUpPad::Kind::Rocket;
}

// The arena's sky, sun and fog for the renderer; what the entry leaves out keeps the defaults.
void SetAir(const ContentEntry& air) {
  engine::RenderSettings& settings = engine::RenderSettings::Current();
  // Reset first: the reads below use the current values as fallbacks, so without this an arena
  // would inherit whatever the previous one had set.
  settings = engine::RenderSettings{};
  settings.skyZenith = air.Vector("zenith", settings.skyZenith);
  settings.skyHorizon = air.Vector("horizon", settings.skyHorizon);
  settings.skyAmbient = air.Vector("skyAmbient", settings.skyAmbient);
  settings.groundAmbient = air.Vector("groundAmbient", settings.groundAmbient);
  settings.sunColour = air.Vector("sunColour", settings.sunColour);
  settings.toSun = air.Vector("toSun", settings.toSun);
  settings.dustColour = air.Vector("dust", settings.dustColour);
  settings.exposure = std::clamp(air.Number("exposure", settings.exposure), 0.2f, 4.0f);
  // One two-part value holds both distances, x the start and y the end.
  const glm::vec2 fog = air.Vector2("fog", {settings.fogStart, settings.fogEnd});
  settings.fogStart = fog.x;
  settings.fogEnd = fog.y;
}

}  // namespace

void ArenaContent::ApplyAir(int environment) {
  const std::vector<ContentEntry> arenas = Arenas();
  // An unknown environment leaves the current settings as they are.
  if (environment >= 0 && environment < static_cast<int>(arenas.size()))
    SetAir(arenas[static_cast<std::size_t>(environment)].Child("air"));
}

bool ArenaContent::Build(int environment, engine::NavMeshGeometry& walkable) {
  const std::vector<ContentEntry> arenas = Arenas();
  // Checked before anything is created or changed, so a false return leaves the scene, the air and
  // `walkable` untouched.
  if (environment < 0 || environment >= static_cast<int>(arenas.size())) return false;
  const ContentEntry& arena = arenas[static_cast<std::size_t>(environment)];
  SetAir(arena.Child("air"));
  auto& root =
      engine::GameObject::Create("Arena_" + arena.Text("name", std::to_string(environment)));
  for (const PieceKind& kind : kKinds) {
    auto& group = engine::GameObject::Create(kind.list, &root);
    const std::vector<ContentEntry> pieces = arena.List(kind.list);
    // The list name and index, such as "walls3", serve as the name of a piece that has none in the
    // data.
    for (std::size_t i = 0; i < pieces.size(); ++i)
      BuildPiece(pieces[i], std::string(kind.list) + std::to_string(i), group, kind, walkable);
  }
  auto& breakables = engine::GameObject::Create("breakables", &root);
  const std::vector<ContentEntry> props = arena.List("breakables");
  for (std::size_t i = 0; i < props.size(); ++i)
    BuildBreakable(props[i], "breakable" + std::to_string(i), breakables);
  auto& scenery = engine::GameObject::Create("scenery", &root);
  const std::vector<ContentEntry> far = arena.List("scenery");
  for (std::size_t i = 0; i < far.size(); ++i)
    BuildScenery(far[i], "scenery" + std::to_string(i), scenery);
  auto& powerUps = engine::GameObject::Create("powerUps", &root);
  for (const ContentEntry& entry : arena.List("powerUps")) BuildPowerUp(entry, powerUps);
  return true;
}

}  // namespace game
