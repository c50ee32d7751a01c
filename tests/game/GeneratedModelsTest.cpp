/*
 * Checks the generated models, their surface pictures and the pick-ups against the game's data, so
 * an entry whose asset was not generated fails here. The tests walk the JSON lists, turn an entry
 * into a model name, load that model and reduce its geometry to a number or a short outline.
 * Sameness is found by putting those results in a set: equal ones collapse, so the set's size
 * falls below the number of entries. Surface pictures are judged by how far the values of one
 * channel range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/model/ModelLibrary.h"
#include "engine/render/PngFile.h"
#include "engine/render/SurfaceLibrary.h"
#include "engine/ui/MeshRenderer.h"
#include "gameplay/content/PickUpContent.h"
#include "support/EngineFixture.h"

namespace {

using nlohmann::json;

// The models the build generated, as the game's data names them.
class GeneratedModelsTest : public EngineTest {
 protected:
  // The "model" key wins over "mesh"; with neither, the empty name is looked up. A missing "look"
  // makes at() throw, which ends the test as a failure.
  std::shared_ptr<const engine::ModelData> Model(const json& entry) {
    const json& look = entry.at("look");
    return engine::ModelLibrary::Get(look.value("model", look.value("mesh", std::string())));
  }
  const json& Vehicles() { return *engine::Resources::Load("vehicles"); }
};

// Where the vertices lie on average: any change of shape moves it.
std::int64_t ShapeSignature(const engine::ModelData& model) {
  // The axes get different weights so that swapping them shows: a vertex at (1, 2, 0) adds 1 + 6 =
  // 7, one at (2, 1, 0) adds 2 + 3 = 5. The sum is not divided by the vertex count, so added
  // vertices can change it too.
  glm::vec3 sum(0.0f);
  for (const engine::ModelPart& part : model.parts)
    for (const engine::ModelVertex& v : part.vertices)
      sum += v.position * glm::vec3(1.0f, 3.0f, 7.0f);
  // An integer key compares exactly inside a set. It keeps hundredths: 1.234 becomes 123.
  return std::llround((sum.x + sum.y + sum.z) * 100.0f);
}

float Volume(const engine::ModelData& model) {
  // This is the volume of the box between the two corners, not of the solid inside it.
  const glm::vec3 size = model.High() - model.Low();
  return size.x * size.y * size.z;
}

TEST_F(GeneratedModelsTest, EveryVehicleTemplateHasAModelOfItsOwn) {
  std::set<std::int64_t> looks;
  std::size_t templates = 0;
  for (const char* list : {"playerVehicles", "enemyVehicles"})
    for (const json& entry : Vehicles().at(list)) {
      const auto model = Model(entry);
      const std::string name = entry.at("name");
      // The shape is measured further down, so the test stops here instead of taking the signature
      // of a model that isn't the entry's own.
      ASSERT_FALSE(model->standIn) << name;
      EXPECT_GE(model->parts.size(), 5u) << name << ": body, cabin, trim, lamps";
      looks.insert(ShapeSignature(*model));
      ++templates;
    }
  EXPECT_EQ(looks.size(), templates) << "templates should not share one shape";
}

// A silhouette seen from the side: the model's top in six slices along its length, in
// twentieths of the length.
std::vector<long> SideOutline(const engine::ModelData& model) {
  const glm::vec3 low = model.Low(), size = model.High() - low;
  // Heights start at the model's floor, so a slice that holds no vertex reports 0.
  std::vector<float> top(6, low.y);
  for (const engine::ModelPart& part : model.parts)
    for (const engine::ModelVertex& v : part.vertices) {
      // On a model 4 long, a vertex 1 from the low end gives 1 / 4 * 6 = 1.5, slice 1. The vertex
      // at the far end gives 6, one past the last slice, and the minimum brings it back to 5.
      const auto slice = std::min<std::size_t>(
          5, static_cast<std::size_t>((v.position.z - low.z) / size.z * 6.0f));
      top[slice] = std::max(top[slice], v.position.y);
    }
  std::vector<long> outline;
  // Height is divided by length, so a body that is merely scaled up keeps its outline and does not
  // count as a new one. A top 1.5 above the floor on a length of 4 gives 7.5, rounded to 8.
  for (float y : top) outline.push_back(std::lround((y - low.y) / size.z * 20.0f));
  return outline;
}

TEST_F(GeneratedModelsTest, ThePlayersCarsComeInAtLeastEightBodiesEachWithADamagedLook) {
  std::set<std::string> bodies;
  std::set<std::vector<long>> outlines;
  for (const json& entry : Vehicles().at("playerVehicles")) {
    bodies.insert(entry.at("look").value("body", std::string()));
    const auto model = Model(entry);
    outlines.insert(SideOutline(*model));
    // The damaged look is found by a naming rule: the loaded model's own name plus a suffix, not a
    // key in the vehicle data.
    const auto damaged = engine::ModelLibrary::Get(model->name + "_Damaged");
    EXPECT_FALSE(damaged->standIn) << model->name;
    EXPECT_NE(ShapeSignature(*damaged), ShapeSignature(*model)) << model->name;
  }
  // Entries without a "body" put an empty string in the set, which must not count as one of the
  // eight.
  bodies.erase("");
  EXPECT_GE(bodies.size(), 8u);
  EXPECT_GE(outlines.size(), 8u) << "bodies should differ in outline, not only in name";
}

TEST_F(GeneratedModelsTest, GunsEndAtTheirMuzzleAndReachBackOverTheHood) {
  for (const char* name : {"Gun_Bullet", "Gun_Missile"}) {
    const auto gun = engine::ModelLibrary::Get(name);
    ASSERT_FALSE(gun->standIn) << name;
    // The muzzle is the model's origin along z and the barrel runs toward negative z, by more than
    // 0.9.
    EXPECT_NEAR(gun->High().z, 0.0f, 0.01f) << name;
    EXPECT_LT(gun->Low().z, -0.9f) << name;
  }
}

TEST_F(GeneratedModelsTest, BossesAreBiggerThanTheCarsTheyLead) {
  float largestCar = 0.0f, smallestBoss = 1e9f;
  for (const json& entry : Vehicles().at("enemyVehicles")) {
    const float volume = Volume(*Model(entry));
    // An entry without "isBoss" counts as an ordinary car.
    if (entry.value("isBoss", false))
      smallestBoss = std::min(smallestBoss, volume);
    else
      largestCar = std::max(largestCar, volume);
  }
  EXPECT_GT(smallestBoss, largestCar);
}

TEST_F(GeneratedModelsTest, EveryArenaPieceHasAModel) {
  for (const json& arena : engine::Resources::Load("environments")->at("environments"))
    for (const char* list : {"ground", "walls", "obstacles", "ramps", "props", "scenery"})
      for (const json& piece : arena.value(list, json::array())) {
        // The same order of names as for vehicles, but a piece that names neither is a "Cube". A
        // list the arena lacks reads as an empty array and adds no checks.
        const std::string name = piece.value("model", piece.value("mesh", std::string("Cube")));
        EXPECT_FALSE(engine::ModelLibrary::Get(name)->standIn) << name;
      }
  EXPECT_FALSE(engine::ModelLibrary::Get("Wheel")->standIn);
  // Cars far off keep their wheels at a fraction of the triangles.
  const auto distantWheel = engine::ModelLibrary::Distant("Wheel");
  ASSERT_NE(distantWheel, nullptr);
  // The far wheel needs fewer than half the triangles: against 400 for the full one, 199 passes
  // and 200 does not.
  EXPECT_LT(distantWheel->TriangleCount() * 2, engine::ModelLibrary::Get("Wheel")->TriangleCount());
  EXPECT_FALSE(engine::ModelLibrary::Get("Missile")->standIn);
  EXPECT_TRUE(engine::ModelLibrary::Get("Ground_Snow")->parts.front().texture);
}

// How much a picture's first channel varies: a flat picture shows no detail.
int Spread(const engine::RgbaImage& image, int channel) {
  int low = 255, high = 0;
  // Pixels are four bytes side by side, so channel 3 reads bytes 3, 7, 11 and so on. An image
  // without pixels returns 0 - 255 = -255, under the minimums asked for below.
  for (std::size_t i = static_cast<std::size_t>(channel); i < image.rgba.size(); i += 4) {
    low = std::min<int>(low, image.rgba[i]);
    high = std::max<int>(high, image.rgba[i]);
  }
  return high - low;
}

TEST_F(GeneratedModelsTest, EverySurfaceLoadsAndEveryArenaGroundWallAndRampHasOne) {
  const auto folder = engine::ModelLibrary::Directory() / "surfaces";
  std::ifstream in(folder / "index.json");
  // With exceptions off, an absent or malformed index parses to a discarded value, which fails the
  // is_object check below instead of throwing.
  const json index = json::parse(in, nullptr, false);
  ASSERT_TRUE(index.is_object());
  // Several models may use one surface; the set has its two pictures read once.
  std::set<std::string> surfaces;
  for (const auto& [model, use] : index.items()) {
    surfaces.insert(use.at("surface").get<std::string>());
    EXPECT_GT(use.at("metres").get<float>(), 0.5f) << model;
  }
  for (const std::string& surface : surfaces) {
    const auto albedo = engine::PngFile::Read(engine::SurfaceLibrary::AlbedoFile(folder, surface));
    const auto normal = engine::PngFile::Read(engine::SurfaceLibrary::NormalFile(folder, surface));
    ASSERT_TRUE(albedo && normal) << surface;
    EXPECT_EQ(albedo->width, normal->width) << surface;
    EXPECT_GE(Spread(*albedo, 0), 5) << surface << ": a base colour with detail";
    EXPECT_GE(Spread(*albedo, 3), 60) << surface << ": the slow pattern that hides the repeat";
    EXPECT_GE(Spread(*normal, 0), 30) << surface << ": relief in the normal map";
  }
  // Obstacles, props and scenery are left out here: they need a model but may go without a
  // surface.
  for (const json& arena : engine::Resources::Load("environments")->at("environments"))
    for (const char* list : {"ground", "walls", "ramps"})
      for (const json& piece : arena.value(list, json::array())) {
        const std::string name = piece.value("model", piece.value("mesh", std::string("Cube")));
        EXPECT_TRUE(index.contains(name)) << name << " has no surface";
      }
}

TEST_F(GeneratedModelsTest, EveryPickUpHasAModelOfItsOwn) {
  std::set<std::int64_t> looks;
  const char* const kinds[] = {"Health",         "Bullets",   "Missile",   "NOS",  "HealthKit",
                               "MoneyBriefcase", "MoneyPack", "VideoCase", "Coins"};
  for (const char* kind : kinds) {
    auto& root = engine::GameObject::Create(kind);
    // The pick-up is built by the game's own content code and then asked what it draws, so a wrong
    // name in that code is caught as well as a missing model.
    ASSERT_TRUE(game::PickUpContent::Fill(kind, root)) << kind;
    const auto renderers = root.GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 1u) << kind;
    const auto model = engine::ModelLibrary::Get(renderers.front()->DrawnModel());
    EXPECT_FALSE(model->standIn) << kind;
    looks.insert(ShapeSignature(*model));
  }
  EXPECT_EQ(looks.size(), std::size(kinds)) << "pick-ups should not share one shape";
}

}  // namespace
