/*
 * Checks that a navigation mesh loaded from the disk cache answers exactly like a freshly built
 * one, and that a damaged, stale or unwritable cache leads to a new build. The fixture points
 * XDG_CACHE_HOME at a private folder. BuildFromCache builds the same arena each time and tells
 * from the log whether the cache was used. Answers questions whichever mesh was built last, so
 * tests call it after a build and compare the results.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// An arena with walls and a raised deck with a ramp, so paths have corners and heights.
NavMeshGeometry Arena() {
  NavMeshGeometry arena;
  arena.AddGroundQuad({0.0f, 0.0f, 0.0f}, {120.0f, 120.0f});
  arena.AddBoxObstacle({0.0f, 2.0f, 0.0f}, {40.0f, 4.0f, 4.0f});
  arena.AddBoxObstacle({-30.0f, 2.0f, 25.0f}, {4.0f, 4.0f, 30.0f});
  arena.AddGroundQuad({35.0f, 3.0f, 35.0f}, {20.0f, 20.0f});
  // The calls above have already added vertices, so the ramp's corners are numbered from here on.
  const int first = static_cast<int>(arena.vertices.size());
  // The ramp climbs from height 0 at x = 15 to 3 at x = 25, the height of the deck.
  arena.vertices.insert(
      arena.vertices.end(),
      {{15.0f, 0.0f, 30.0f}, {15.0f, 0.0f, 40.0f}, {25.0f, 3.0f, 40.0f}, {25.0f, 3.0f, 30.0f}});
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal and are wound the same way, so both face
  // up.
  for (int corner : {0, 1, 2, 0, 2, 3}) arena.indices.push_back(first + corner);
  return arena;
}

// Every path between these points, and where each point samples onto the mesh.
std::vector<std::vector<glm::vec3>> Answers() {
  // The first two points lie on either side of the wall at the origin, so the straight line
  // between them is blocked. Eight points give 8 * (1 sample + 8 paths) = 72 entries, paths from a
  // point to itself included.
  const std::vector<glm::vec3> points = {{0, 0, -20}, {0, 0, 20},   {-50, 0, -50}, {50, 0, 50},
                                         {35, 3, 35}, {-45, 0, 30}, {10, 0, 5},    {55, 0, -55}};
  std::vector<std::vector<glm::vec3>> answers;
  for (glm::vec3 from : points) {
    NavMeshHit hit;
    NavMesh::SamplePosition(from, 5.0f, hit);
    answers.push_back({hit.position});
    for (glm::vec3 to : points) {
      NavMeshPath path;
      NavMesh::CalculatePath(from, to, path);
      answers.push_back(path.corners);
    }
  }
  return answers;
}

class NavMeshCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "carcombat-navcache-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    const char* previous = std::getenv("XDG_CACHE_HOME");
    previous_ = previous ? previous : "";
    // Set before the engine's set-up, so whatever reads the variable from then on sees the private
    // folder. TearDown goes the other way round and restores it once the engine is down.
    setenv("XDG_CACHE_HOME", root_.c_str(), 1);
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // An empty previous_ stands for a variable that wasn't set, so it is removed again.
    if (previous_.empty())
      unsetenv("XDG_CACHE_HOME");
    else
      setenv("XDG_CACHE_HOME", previous_.c_str(), 1);
    fs::remove_all(root_);
  }

  fs::path Folder() const { return root_ / "carcombat" / "navmesh"; }
  // Needs a build that has written the cache first, since directory_iterator throws if the folder
  // doesn't exist.
  fs::path OnlyFile() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Folder())) files.push_back(entry.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }
  // Builds the arena and says whether the mesh came from the cache.
  bool BuildFromCache(const NavMeshAgentSettings& agent = {}) {
    // Without this, a message from an earlier build could pass for one from this build.
    Log::ClearCaptured();
    EXPECT_TRUE(NavMesh::Build(Arena(), agent));
    return Log::CapturedContains("NavMesh loaded from the cache");
  }

  fs::path root_;
  std::string previous_;
};

TEST_F(NavMeshCacheTest, CachedMeshAnswersLikeAFreshlyBuiltOne) {
  EXPECT_FALSE(BuildFromCache());
  const auto fresh = Answers();
  EXPECT_TRUE(BuildFromCache());
  // Corners and samples are compared exactly, with no tolerance, so a cached mesh must not differ
  // even by rounding.
  EXPECT_EQ(Answers(), fresh);
}

struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
};

class DamagedCacheTest : public NavMeshCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCacheTest, IsReportedAndBuiltAgain) {
  BuildFromCache();
  const auto fresh = Answers();
  const fs::path file = OnlyFile();
  std::string bytes;
  {
    // The inner scope closes the file before it is written again below.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  GetParam().apply(bytes);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  EXPECT_FALSE(BuildFromCache());
  EXPECT_TRUE(Log::CapturedContains("is damaged"));
  // The rebuilt mesh must match the answers taken before the damage, so nothing of the bad file
  // may have got into it.
  EXPECT_EQ(Answers(), fresh);
  EXPECT_TRUE(BuildFromCache());  // written again, whole
}

// The cases cover no data, a file cut in half, wrong leading bytes at the full length, and a
// single changed byte 7 from the end, which a look at the start of the file alone would miss.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedCacheTest,
    ::testing::Values(Damage{"Empty", [](std::string& b) { b.clear(); }},
                      Damage{"Truncated", [](std::string& b) { b.resize(b.size() / 2); }},
                      Damage{"FlippedByte", [](std::string& b) { b[b.size() - 7] ^= 0x5a; }},
                      Damage{"NotAMeshFile", [](std::string& b) { b.replace(0, 8, "SQLite f"); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(NavMeshCacheTest, OtherBuildSettingsMakeTheCacheStale) {
  BuildFromCache();
  NavMeshAgentSettings wider;
  // The geometry is the same, so only the agent's radius can make the cached file stale.
  wider.radius = 2.5f;
  EXPECT_FALSE(BuildFromCache(wider));
  EXPECT_TRUE(Log::CapturedContains("is stale"));
  EXPECT_TRUE(BuildFromCache(wider));
  EXPECT_FALSE(BuildFromCache());  // one file per arena: the default settings are stale now
}

TEST_F(NavMeshCacheTest, UnwritableCacheFolderStillGivesAMesh) {
  fs::create_directories(root_ / "carcombat");
  // A regular file stands where the navmesh folder belongs, so the cache can't be written.
  std::ofstream(Folder()) << "a file where the folder should be";
  EXPECT_FALSE(BuildFromCache());
  EXPECT_TRUE(Log::CapturedContains("NavMesh cache: cannot write"));
  NavMeshPath path;
  // The mesh in memory must work even though saving it failed.
  EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -20}, {0, 0, 20}, path));
}

}  // namespace
