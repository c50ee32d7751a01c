#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/ModelBuilder.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelLibrary.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class ModelFileTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = fs::temp_directory_path() / ("carcombat-models-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    engine::ModelLibrary::SetDirectory(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  void WriteText(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }

  fs::path dir_;
};

// Two materials, one box off to the model's right and forward, so a mirrored axis shows.
engine::ModelData TwoPartModel() {
  engine::ModelBuilder builder("Sample");
  builder.Material("Paint", {1.0f, 1.0f, 1.0f, 1.0f});
  builder.Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 4.0f});
  builder.Material("Glass", {0.1f, 0.2f, 0.3f, 1.0f});
  builder.Box({1.5f, 0.5f, 2.5f}, {1.0f, 1.0f, 1.0f});
  return builder.Take();
}

TEST_F(ModelFileTest, AWrittenModelReadsBackWithItsPartsColoursAndShape) {
  const engine::ModelData written = TwoPartModel();
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "Sample.glb", written));
  const auto read = engine::ModelFile::Read(dir_ / "Sample.glb");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->parts.size(), 2u);
  EXPECT_EQ(read->parts[0].material, "Paint");
  EXPECT_TRUE(read->parts[0].Painted());
  EXPECT_EQ(read->parts[1].material, "Glass");
  EXPECT_NEAR(read->parts[1].baseColour.b, 0.3f, 1e-5f);
  EXPECT_EQ(read->TriangleCount(), written.TriangleCount());
  // Still on the right (+x) and in front (+z) after glTF's axes and back.
  EXPECT_NEAR(read->High().x, 2.0f, 1e-4f);
  EXPECT_NEAR(read->Low().x, -1.0f, 1e-4f);
  EXPECT_NEAR(read->High().z, 3.0f, 1e-4f);
  // Indexed, with normals pointing out of the faces.
  const engine::ModelPart& body = read->parts[0];
  for (std::size_t i = 0; i + 2 < body.indices.size(); i += 3) {
    const engine::ModelVertex& a = body.vertices[body.indices[i]];
    const glm::vec3 centre = (a.position + body.vertices[body.indices[i + 1]].position +
                              body.vertices[body.indices[i + 2]].position) /
                             3.0f;
    EXPECT_GT(glm::dot(a.normal, centre - glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f);
  }
}

TEST_F(ModelFileTest, WritingTheSameModelTwiceGivesTheSameBytes) {
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "a.glb", TwoPartModel()));
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "b.glb", TwoPartModel()));
  std::ifstream a(dir_ / "a.glb", std::ios::binary), b(dir_ / "b.glb", std::ios::binary);
  const std::string first{std::istreambuf_iterator<char>(a), {}};
  const std::string second{std::istreambuf_iterator<char>(b), {}};
  EXPECT_EQ(first, second);
}

// The JSON chunk of a .glb.
nlohmann::json GlbJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  return nlohmann::json::parse(bytes.substr(20, length));
}

// A lamp brighter than white: glTF holds factors to 0..1, so its glow goes in emissiveFactor.
TEST_F(ModelFileTest, GlowIsWrittenAsEmissiveAndFactorsStayInRange) {
  engine::ModelBuilder builder("Lamp");
  builder.Material("Body", {0.2f, 0.2f, 0.2f, 1.0f});
  builder.Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  builder.Material("Lens", {1.6f, 1.0f, 0.5f, 1.0f}, {0.6f, 0.5f, 0.3f});
  builder.Box({0.0f, 0.0f, 0.6f}, {0.5f, 0.5f, 0.1f});
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "Lamp.glb", builder.Take()));

  const nlohmann::json document = GlbJson(dir_ / "Lamp.glb");
  const nlohmann::json& materials = document["materials"];
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_FALSE(materials[0].contains("emissiveFactor"));
  EXPECT_EQ(materials[1]["pbrMetallicRoughness"]["baseColorFactor"][0], 1.0);
  const nlohmann::json& glow = materials[1]["emissiveFactor"];
  ASSERT_EQ(glow.size(), 3u);
  EXPECT_NEAR(glow[1].get<double>(), 0.5, 1e-6);
  EXPECT_FALSE(document.contains("samplers")) << "no sampler without a texture to use it";

  const auto read = engine::ModelFile::Read(dir_ / "Lamp.glb");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->parts.size(), 2u);
  EXPECT_EQ(read->parts[0].emissive, glm::vec3(0.0f));
  EXPECT_NEAR(read->parts[1].emissive.r, 0.6f, 1e-5f);
  EXPECT_NEAR(read->parts[1].emissive.b, 0.3f, 1e-5f);
}

// A model as a modelling tool writes it (text glTF, data in the file): its lens glows.
TEST_F(ModelFileTest, AToolMadeModelsGlowIsRead) {
  const auto read = engine::ModelFile::Read(fs::path(CARCOMBAT_FIXTURES_DIR) / "models/Lamp.gltf");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->parts.size(), 2u);
  EXPECT_EQ(read->parts[0].material, "Housing");
  EXPECT_EQ(read->parts[0].emissive, glm::vec3(0.0f));
  EXPECT_EQ(read->parts[1].material, "Lens");
  EXPECT_NEAR(read->parts[1].emissive.g, 0.8f, 1e-5f);
  EXPECT_NEAR(read->parts[1].baseColour.b, 0.8f, 1e-5f);
  EXPECT_EQ(read->TriangleCount(), 4u);
}

struct BadModel {
  const char* label;
  const char* file;
  const char* contents;  // null: no file at all
  const char* logged;
};

class BadModelTest : public ModelFileTest, public ::testing::WithParamInterface<BadModel> {};

TEST_P(BadModelTest, IsLoggedAndDrawnAsAStandInBox) {
  const BadModel& bad = GetParam();
  if (bad.contents) WriteText(bad.file, bad.contents);
  const auto model = engine::ModelLibrary::Get("Broken");
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->standIn);
  EXPECT_EQ(model->TriangleCount(), 12u);
  EXPECT_TRUE(engine::Log::CapturedContains(bad.logged)) << bad.label;
  EXPECT_TRUE(engine::Log::CapturedContains("'Broken' is drawn as a box"));
  // Logged once: the next look-up is the same stand-in.
  engine::Log::ClearCaptured();
  EXPECT_EQ(engine::ModelLibrary::Get("Broken"), model);
  EXPECT_FALSE(engine::Log::CapturedContains("Broken"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadModelTest,
    ::testing::Values(BadModel{"Missing", "Broken.glb", nullptr, "there is no such file"},
                      BadModel{"Garbage", "Broken.glb", "glTF\x02not a model at all",
                               "cannot be loaded"},
                      BadModel{"TruncatedJson", "Broken.gltf", "{\"asset\": {\"version\": \"2.0\"",
                               "cannot be loaded"},
                      BadModel{"NoTriangles", "Broken.gltf", "{\"asset\": {\"version\": \"2.0\"}}",
                               "cannot be loaded"}),
    [](const ::testing::TestParamInfo<BadModel>& param) { return std::string(param.param.label); });

TEST_F(ModelFileTest, ANameThatLeavesTheFolderIsRefused) {
  WriteText("Inside.glb", "x");
  const auto model = engine::ModelLibrary::Get("../" + dir_.filename().string() + "/Inside");
  EXPECT_TRUE(model->standIn);
  EXPECT_TRUE(engine::Log::CapturedContains("is not a plain name"));
}

// A distant look is optional: most models have none, and asking for it must not complain.
TEST_F(ModelFileTest, ADistantLookIsUsedOnlyWhenTheFolderHasOne) {
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "Sample.glb", TwoPartModel()));
  EXPECT_EQ(engine::ModelLibrary::Distant("Sample"), nullptr);
  EXPECT_TRUE(engine::Log::Captured().empty());

  engine::ModelBuilder coarse("Sample_Far");
  coarse.Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 4.0f});
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "Sample_Far.glb", coarse.Take()));
  engine::ModelLibrary::SetDirectory(dir_);
  const auto distant = engine::ModelLibrary::Distant("Sample");
  ASSERT_NE(distant, nullptr);
  EXPECT_FALSE(distant->standIn);
  EXPECT_EQ(distant->parts.size(), 1u);
  EXPECT_EQ(engine::ModelLibrary::Distant("../Sample"), nullptr);
}

}  // namespace
