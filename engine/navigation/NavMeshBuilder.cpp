/*
 * Turns level triangles and obstacle boxes into a single-tile Detour mesh, and computes the cache
 * key for it. Build validates the input, then runs the Recast stages in a fixed order: voxels,
 * compact open space, polygons, height detail, and finally Detour's own format. A failed stage
 * returns null and the later ones are skipped. The settings in world units pass through
 * MakeConfig, which Build, Key and the size check share, so they agree on the grid. Intermediates
 * are held by owning pointers, which free them on each way out.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <xxhash.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "engine/navigation/NavMesh.h"

namespace engine {
namespace {

// Half a unit keeps a 500 x 500 arena at a million cells: a build well under a second, and
// still three cells of clearance for a car-sized radius.
constexpr float kCellSize = 0.5f;
constexpr float kCellHeight = 0.2f;
// Polygon vertices are stored as 16-bit cell coordinates and one tile must stay affordable.
constexpr int kMaxCellsPerSide = 2048;
// Detour's own limit for a polygon; its mesh creation refuses a higher number.
constexpr int kVertsPerPoly = 6;
constexpr unsigned char kGroundArea = 0;  // bit 0 of an area mask
// Part of every cache key: raise it whenever the build steps below change what they make.
constexpr std::uint32_t kPipelineVersion = 1;

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "Recast reads vertices as float triples");
// Keys hash these structs as bytes: they must have no padding.
static_assert(sizeof(NavMeshObstacle) == 6 * sizeof(float));
static_assert(sizeof(NavMeshAgentSettings) == 4 * sizeof(float));

// The free function is part of the type, so the deleter stores nothing and the pointers stay the
// size of raw ones.
template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield,
                    RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Recast's own complaints (too many vertices, out of memory) belong in our log.
class RecastLog : public rcContext {
 public:
  RecastLog() { enableTimer(false); }

 protected:
  // Progress messages are dropped; only errors and warnings are passed on.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    const std::string line = "Recast: " + std::string(msg, static_cast<std::size_t>(len));
    if (category == RC_LOG_ERROR) Log::Error(line);
    if (category == RC_LOG_WARNING) Log::Warning(line);
  }
};

bool IsFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns the first problem found, or an empty string for usable geometry. The emptiness test
// comes first because MakeConfig reads vertex 0. The index test matters because Recast looks
// vertices up without checking bounds.
std::string GeometryError(const NavMeshGeometry& geometry) {
  if (geometry.vertices.empty() || geometry.indices.empty()) return "the level has no geometry";
  if (geometry.indices.size() % 3 != 0)
    return "the index count " + std::to_string(geometry.indices.size()) +
           " is not a whole number of triangles";
  for (int index : geometry.indices)
    if (index < 0 || static_cast<std::size_t>(index) >= geometry.vertices.size())
      return "index " + std::to_string(index) + " is out of range for " +
             std::to_string(geometry.vertices.size()) + " vertices";
  for (std::size_t i = 0; i < geometry.vertices.size(); ++i)
    if (!IsFinite(geometry.vertices[i])) return "vertex " + std::to_string(i) + " is not finite";
  for (std::size_t i = 0; i < geometry.obstacles.size(); ++i) {
    const NavMeshObstacle& box = geometry.obstacles[i];
    if (!IsFinite(box.center) || !IsFinite(box.size) || box.size.x <= 0.0f || box.size.y <= 0.0f ||
        box.size.z <= 0.0f)
      return "obstacle " + std::to_string(i) + " has no finite positive size";
  }
  return {};
}

std::string AgentError(const NavMeshAgentSettings& agent) {
  // Comparisons with NaN are false, so NaN fails here too. Infinity would pass the one-sided tests
  // and needs isfinite; maxSlope is bounded on both sides and does not.
  const bool valid = agent.radius > 0.0f && agent.height > 0.0f && agent.maxClimb >= 0.0f &&
                     agent.maxSlope >= 0.0f && agent.maxSlope < 90.0f &&
                     std::isfinite(agent.radius) && std::isfinite(agent.height) &&
                     std::isfinite(agent.maxClimb);
  if (valid) return {};
  return "agent settings out of range (radius " + std::to_string(agent.radius) + ", height " +
         std::to_string(agent.height) + ", climb " + std::to_string(agent.maxClimb) + ", slope " +
         std::to_string(agent.maxSlope) + ")";
}

// Converts world units to whole cells. Height and radius round up and climb rounds down, so
// rounding never grants the car less room or a higher step than asked. The defaults give 10 cells
// of height, 2 of climb and 3 of radius.
rcConfig MakeConfig(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent) {
  rcConfig config{};
  config.cs = kCellSize;
  config.ch = kCellHeight;
  config.walkableSlopeAngle = agent.maxSlope;
  config.walkableHeight = static_cast<int>(std::ceil(agent.height / kCellHeight));
  config.walkableClimb = static_cast<int>(std::floor(agent.maxClimb / kCellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(agent.radius / kCellSize));
  config.maxEdgeLen = static_cast<int>(12.0f / kCellSize);
  config.maxSimplificationError = 1.3f;
  // Areas in cells: isolated regions under 64 cells, 16 square units, are dropped, and those under
  // 400 cells, 100 square units, are merged into a neighbour where possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = kVertsPerPoly;
  config.detailSampleDist = kCellSize * 6.0f;
  config.detailSampleMaxError = kCellHeight;
  // The vertices alone set the bounds, so an obstacle outside them doesn't enlarge the grid. At
  // least one vertex is required.
  rcCalcBounds(&geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()), config.bmin,
               config.bmax);
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  return config;
}

Heightfield Rasterize(RecastLog& log, const rcConfig& config, const NavMeshGeometry& geometry) {
  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&log, *solid, config.width, config.height, config.bmin,
                                     config.bmax, config.cs, config.ch))
    return nullptr;
  const float* verts = &geometry.vertices[0].x;
  const int vertCount = static_cast<int>(geometry.vertices.size());
  const int triCount = static_cast<int>(geometry.indices.size() / 3);
  // Triangles start as not walkable, and the next call marks those flat enough. Steep ones are
  // still rasterized, so walls remain as solid matter that blocks the way.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
  rcMarkWalkableTriangles(&log, config.walkableSlopeAngle, verts, vertCount,
                          geometry.indices.data(), triCount, areas.data());
  if (!rcRasterizeTriangles(&log, verts, vertCount, geometry.indices.data(), areas.data(), triCount,
                            *solid, config.walkableClimb))
    return nullptr;
  // No ledge filter: it also rejects slopes steeper than about 22 degrees at this cell size,
  // and ramps are the point of the game. Erosion already keeps cars off ledges.
  rcFilterLowHangingWalkableObstacles(&log, config.walkableClimb, *solid);
  // Runs last because the filter before it can make spans walkable again; those with too little
  // headroom have to lose that here.
  rcFilterWalkableLowHeightSpans(&log, config.walkableHeight, *solid);
  return solid;
}

// Ground under a box, or less than a car's height below it, is no place to drive.
void CutOutObstacles(RecastLog& log, const NavMeshGeometry& geometry,
                     const NavMeshAgentSettings& agent, rcCompactHeightfield& compact) {
  for (const NavMeshObstacle& box : geometry.obstacles) {
    glm::vec3 min = box.center - box.size * 0.5f;
    const glm::vec3 max = box.center + box.size * 0.5f;
    // Lowers the bottom of the box by the car's height. A box from y = 0 to 2 with height 2 clears
    // from -2 to 2, so ground at -1.5, with just 1.5 units of room, is cut out too.
    min.y -= agent.height;
    rcMarkBoxArea(&log, &min.x, &max.x, RC_NULL_AREA, compact);
  }
}

// Obstacles are cut out before the erosion, so cars keep their radius from them as from
// any other edge.
CompactHeightfield Compact(RecastLog& log, const rcConfig& config, rcHeightfield& solid,
                           const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent) {
  CompactHeightfield compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&log, config.walkableHeight, config.walkableClimb,
                                             solid, *compact))
    return nullptr;
  CutOutObstacles(log, geometry, agent, *compact);
  // The order is fixed: erosion shrinks the walkable area, the distance field measures what is
  // left, and the regions grow from that field. The 0 is the border size, as there are no
  // neighbouring tiles.
  if (!rcErodeWalkableArea(&log, config.walkableRadius, *compact) ||
      !rcBuildDistanceField(&log, *compact) ||
      !rcBuildRegions(&log, *compact, 0, config.minRegionArea, config.mergeRegionArea))
    return nullptr;
  return compact;
}

// Traces region outlines, simplifies them and splits them into convex polygons of up to
// kVertsPerPoly corners. The contours can go on return because the polygon mesh has its own
// arrays.
PolyMesh Polygonize(RecastLog& log, const rcConfig& config, rcCompactHeightfield& compact) {
  ContourSet contours(rcAllocContourSet());
  PolyMesh polys(rcAllocPolyMesh());
  if (!contours || !polys ||
      !rcBuildContours(&log, compact, config.maxSimplificationError, config.maxEdgeLen,
                       *contours) ||
      !rcBuildPolyMesh(&log, *contours, config.maxVertsPerPoly, *polys))
    return nullptr;
  return polys;
}

// Samples the compact field for ground heights between polygon corners, so points on ramps and
// bumps follow the surface. This is why the compact field must outlive Polygonize.
PolyMeshDetail AddHeightDetail(RecastLog& log, const rcConfig& config, const rcPolyMesh& polys,
                               const rcCompactHeightfield& compact) {
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&log, polys, compact, config.detailSampleDist,
                                        config.detailSampleMaxError, *detail))
    return nullptr;
  return detail;
}

DetourMesh ToDetour(const rcConfig& config, const NavMeshAgentSettings& agent, rcPolyMesh& polys,
                    const rcPolyMeshDetail& detail) {
  // Replaces Recast's area number with ours and sets flag bit 0. A polygon with no flags would be
  // passed over by any query filter, so without this step searches would find nothing.
  for (int i = 0; i < polys.npolys; ++i) {
    polys.areas[i] = kGroundArea;
    polys.flags[i] = 1 << kGroundArea;
  }
  // These parameters only borrow the Recast arrays; dtCreateNavMeshData copies them into one
  // block, so the polygons and detail may be freed afterwards.
  dtNavMeshCreateParams params{};
  params.verts = polys.verts;
  params.vertCount = polys.nverts;
  params.polys = polys.polys;
  params.polyAreas = polys.areas;
  params.polyFlags = polys.flags;
  params.polyCount = polys.npolys;
  params.nvp = polys.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  // World units here, unlike the cell counts of the same names in the config.
  params.walkableHeight = agent.height;
  params.walkableRadius = agent.radius;
  params.walkableClimb = agent.maxClimb;
  rcVcopy(params.bmin, polys.bmin);
  rcVcopy(params.bmax, polys.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  // Lets Detour find polygons near a point through a tree instead of testing each one.
  params.buildBvTree = true;

  DetourMesh mesh(dtAllocNavMesh());
  unsigned char* data = nullptr;
  int size = 0;
  if (!mesh || !dtCreateNavMeshData(&params, &data, &size)) return nullptr;
  // The mesh owns the tile data only once init succeeds.
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  return mesh;
}

// The config's height is the grid's extent along z, not upwards. At 0.5 units a cell, 2048 cells
// allow 1024 units a side.
std::string SizeError(const rcConfig& config) {
  if (config.width <= kMaxCellsPerSide && config.height <= kMaxCellsPerSide) return {};
  const auto units = [](int cells) { return std::to_string(static_cast<int>(cells * kCellSize)); };
  return "the level spans " + units(config.width) + " x " + units(config.height) +
         " units, more than the " + units(kMaxCellsPerSide) + " units a side one mesh holds";
}

}  // namespace

void DetourMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// The order matters: MakeConfig reads the first vertex and divides by nothing it was given, but
// its result only makes sense once the geometry and agent have passed.
std::string NavMeshBuilder::InputError(const NavMeshGeometry& geometry,
                                       const NavMeshAgentSettings& agent) {
  std::string error = GeometryError(geometry);
  if (error.empty()) error = AgentError(agent);
  if (error.empty()) error = SizeError(MakeConfig(geometry, agent));
  return error;
}

// Takes two digests from one running hash. `arena` covers the geometry alone; reading it doesn't
// reset the state, so `input` covers the geometry plus settings and versions. Two keys with equal
// `arena` but different `input` mean the same level built differently.
NavMeshKey NavMeshBuilder::Key(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent) {
  std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(),
                                                                        XXH3_freeState);
  XXH3_64bits_reset(state.get());
  auto add = [&](const void* data, std::size_t size) {
    XXH3_64bits_update(state.get(), data, size);
  };
  add(geometry.vertices.data(), geometry.vertices.size() * sizeof(glm::vec3));
  add(geometry.indices.data(), geometry.indices.size() * sizeof(int));
  add(geometry.obstacles.data(), geometry.obstacles.size() * sizeof(NavMeshObstacle));
  NavMeshKey key;
  key.arena = XXH3_64bits_digest(state.get());
  const rcConfig config = MakeConfig(geometry, agent);
  const std::uint32_t versions[] = {kPipelineVersion, DT_NAVMESH_VERSION};
  add(&agent, sizeof(agent));
  // Hashing the finished config means a change to the cell size or region limits changes the key
  // by itself. Its fields are all four-byte numbers, so there is no padding to disturb the hash.
  add(&config, sizeof(config));
  add(versions, sizeof(versions));
  key.input = XXH3_64bits_digest(state.get());
  return key;
}

DetourMesh NavMeshBuilder::Build(const NavMeshGeometry& geometry, const NavMeshAgentSettings& agent,
                                 std::string& error) {
  // Also clears whatever the caller's string held, so it ends up empty when the build succeeds.
  error = InputError(geometry, agent);
  if (!error.empty()) return nullptr;
  const rcConfig config = MakeConfig(geometry, agent);

  RecastLog log;
  Heightfield solid = Rasterize(log, config, geometry);
  CompactHeightfield compact =
      solid ? Compact(log, config, *solid, geometry, agent) : CompactHeightfield{};
  solid.reset();  // the biggest intermediate; the rest of the pipeline does not need it
  PolyMesh polys = compact ? Polygonize(log, config, *compact) : PolyMesh{};
  // Catches a failure in any of the three stages so far, since each passes null along.
  if (!polys) {
    error = "Recast could not turn the level into polygons";
    return nullptr;
  }
  // No polygons is a success for Recast but not for Detour, so it is caught here with a message
  // that names the likely causes.
  if (polys->npolys == 0) {
    error =
        "no drivable surface: ground must face up, be flatter than the maximum slope and "
        "wider than the car";
    return nullptr;
  }
  // The compact field can be used without a test: polygons exist only if it does.
  PolyMeshDetail detail = AddHeightDetail(log, config, *polys, *compact);
  DetourMesh mesh = detail ? ToDetour(config, agent, *polys, *detail) : DetourMesh{};
  if (!mesh)
    error = "Detour could not make a mesh of " + std::to_string(polys->npolys) + " polygons";
  return mesh;
}

}  // namespace engine
