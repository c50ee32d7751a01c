#include "engine/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;

struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// The query keeps a raw pointer to the mesh, so the mesh is declared first: members are destroyed
// in reverse order and the query goes before it.
struct LoadedMesh {
  DetourMesh mesh;
  // Searches write to the query's own node pool even through const calls, so two of them must not
  // run on it at once.
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  NavMeshAgentSettings agent;
};

Static<std::shared_ptr<const LoadedMesh>> current;

bool IsFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::shared_ptr<const LoadedMesh> Load(DetourMesh mesh, const NavMeshAgentSettings& agent) {
  auto loaded = std::make_shared<LoadedMesh>();
  loaded->query.reset(dtAllocNavMeshQuery());
  // The query is given the mesh's address before the mesh is moved below. Moving the owner doesn't
  // move the mesh itself, so the pointer stays good.
  if (!loaded->query || dtStatusFailed(loaded->query->init(mesh.get(), kMaxSearchNodes)))
    return nullptr;
  loaded->mesh = std::move(mesh);
  loaded->agent = agent;
  return loaded;
}

// The mesh is built as a single tile, so tile 0 holds all its polygons.
int PolygonCount(const dtNavMesh& mesh) { return mesh.getTile(0)->header->polyCount; }

// A car in the air (off a ramp, thrown by a blast) comes down on the mesh below it; a jump
// rarely rises higher than this over the ground.
constexpr float kDropSearch = 12.0f;
// Farther than this across from the mesh (thrown out of the arena) there is no path at all.
constexpr float kFarSearch = 15.0f;

bool NearestPoly(const LoadedMesh& loaded, const dtQueryFilter& filter, glm::vec3 position,
                 glm::vec3 extents, dtPolyRef& ref, glm::vec3& onMesh) {
  ref = 0;
  const dtStatus status =
      loaded.query->findNearestPoly(&position.x, &extents.x, &filter, &ref, &onMesh.x);
  return dtStatusSucceed(status) && ref != 0;
}

enum class PathEnd { None, OnMesh, Near };

// Where a path end lies on the mesh: beside it (allowing for the clearance the mesh keeps
// from walls), else on the ground straight below or above it, both taken as the point
// itself; else, as a nearby stand-in, the nearest point within kFarSearch.
PathEnd SnapPathEnd(const LoadedMesh& loaded, const dtQueryFilter& filter, glm::vec3 position,
                    dtPolyRef& ref, glm::vec3& onMesh) {
  const float across = loaded.agent.radius * 2.0f;
  if (NearestPoly(loaded, filter, position, {across, loaded.agent.height, across}, ref, onMesh) ||
      NearestPoly(loaded, filter, position, {across, kDropSearch, across}, ref, onMesh))
    return PathEnd::OnMesh;
  if (NearestPoly(loaded, filter, position, {kFarSearch, kDropSearch, kFarSearch}, ref, onMesh))
    return PathEnd::Near;
  return PathEnd::None;
}

}  // namespace

bool NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent) {
  Clear();
  std::string error = NavMeshBuilder::InputError(geometry, agent);
  std::shared_ptr<const LoadedMesh> loaded;
  if (error.empty()) {
    // Comes after the input check because Key works out the grid from the first vertex on and
    // needs valid geometry.
    const NavMeshKey key = NavMeshBuilder::Key(geometry, agent);
    const NavMeshCache cache(Paths::CacheDir() / "navmesh");
    DetourMesh mesh = cache.Load(key);
    const bool cached = mesh != nullptr;
    if (!cached) mesh = NavMeshBuilder::Build(geometry, agent, error);
    // Must come before Load, which takes the mesh over.
    if (mesh && !cached) cache.Store(key, *mesh);
    loaded = mesh ? Load(std::move(mesh), agent) : nullptr;
    if (loaded)
      Log::Info(std::string(cached ? "NavMesh loaded from the cache: " : "NavMesh built: ") +
                std::to_string(PolygonCount(*loaded->mesh)) + " polygons");
  }
  if (!loaded) {
    // An empty error here means a mesh existed but Load could not set up its query.
    Log::Error("NavMesh build failed: " + (error.empty() ? "no query for the mesh" : error));
    return false;
  }
  current = std::move(loaded);
  return true;
}

void NavMesh::Clear() { current = nullptr; }

bool NavMesh::SamplePosition(glm::vec3 source, float maxDistance, NavMeshHit& hit, int areaMask) {
  hit = NavMeshHit{};
  if (!IsFinite(source) || !std::isfinite(maxDistance) || maxDistance < 0.0f) {
    Log::Warning("NavMesh.SamplePosition needs a finite point and a distance of 0 or more");
    return false;
  }
  const LoadedMesh* loaded = current.get().get();
  if (!loaded) return false;
  dtQueryFilter filter;
  // Keeps the low 16 bits of the mask: AllAreas (-1) becomes 0xFFFF and matches any flag, while a
  // mask without bit 0 excludes the builder's ground polygons.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask));
  const glm::vec3 extents(maxDistance);
  dtPolyRef ref = 0;
  glm::vec3 nearest(0.0f);
  const dtStatus status =
      loaded->query->findNearestPoly(&source.x, &extents.x, &filter, &ref, &nearest.x);
  if (dtStatusFailed(status) || ref == 0) return false;
  // The search box reaches farther than maxDistance along its diagonals.
  const float distance = glm::distance(source, nearest);
  // With maxDistance 1, a box corner is about 1.73 away, so a point found there is turned down.
  if (distance > maxDistance) return false;
  hit = NavMeshHit{nearest, distance, true};
  return true;
}

bool NavMesh::CalculatePath(glm::vec3 start, glm::vec3 end, NavMeshPath& path) {
  path.corners.clear();  // keeps its room, so planning again allocates nothing
  path.status = NavMeshPathStatus::PathInvalid;
  if (!IsFinite(start) || !IsFinite(end)) {
    Log::Warning("NavMesh.CalculatePath needs finite start and end points");
    return false;
  }
  const LoadedMesh* loaded = current.get().get();
  if (!loaded) return false;
  const dtNavMeshQuery& query = *loaded->query;
  const dtQueryFilter filter;
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  glm::vec3 from(0.0f);
  glm::vec3 to(0.0f);
  const PathEnd startEnd = SnapPathEnd(*loaded, filter, start, startRef, from);
  const PathEnd goalEnd = SnapPathEnd(*loaded, filter, end, endRef, to);
  if (startEnd == PathEnd::None || goalEnd == PathEnd::None) return false;

  std::array<dtPolyRef, kMaxPathPolys> polys{};
  int polyCount = 0;
  if (dtStatusFailed(query.findPath(startRef, endRef, &from.x, &to.x, &filter, polys.data(),
                                    &polyCount, kMaxPathPolys)) ||
      polyCount == 0)
    return false;
  const bool endReached = polys[static_cast<std::size_t>(polyCount - 1)] == endRef;
  bool partial = !endReached || goalEnd == PathEnd::Near;
  if (!endReached) {
    // Head for the point of the last reachable polygon nearest to the goal.
    glm::vec3 closest = to;
    query.closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], &to.x, &closest.x,
                             nullptr);
    to = closest;
  }

  std::array<glm::vec3, kMaxCorners> corners{};
  int cornerCount = 0;
  const dtStatus straight =
      query.findStraightPath(&from.x, &to.x, polys.data(), polyCount, &corners[0].x, nullptr,
                             nullptr, &cornerCount, kMaxCorners);
  if (dtStatusFailed(straight) || cornerCount == 0) return false;
  partial = partial || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
  path.corners.assign(corners.begin(), corners.begin() + cornerCount);
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

}  // namespace engine
