#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/model/ModelBuilder.h"
#include "engine/model/ModelFile.h"
#include "engine/model/ModelLibrary.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class ModelFileTest : public EngineTest {
 protected:
  // The engine comes up first, then the folder exists before the library is pointed at it.
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's files.
    // Tests within one process share the path, which works because TearDown empties it between
    // them.
    dir_ = fs::temp_directory_path() / ("carcombat-models-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    engine::ModelLibrary::SetDirectory(dir_);
  }
  // The folder goes first and the base fixture last, the reverse of SetUp.
  void TearDown() override {
    fs::remove_all(dir_);
    EngineTest::TearDown();
  }
  // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
  // statement, so the file is complete on disk when the caller goes on to load it.
  void WriteText(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / file, std::ios::binary) << text;
  }

  fs::path dir_;
};

// Two materials, one box off to the model's right and forward, so a mirrored axis shows.
engine::ModelData TwoPartModel() {
  // The boxes are given as centre and size. The first spans x -1..1 and z -2..2, the second x 1..2
  // and z 2..3, so together they reach from -1 to 2 in x and from -2 to 3 in z. Neither range is
  // symmetric, which is what exposes a flipped axis.
  engine::ModelBuilder builder("Sample");
  builder.Material("Paint", {1.0f, 1.0f, 1.0f, 1.0f});
  builder.Box({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 4.0f});
  builder.Material("Glass", {0.1f, 0.2f, 0.3f, 1.0f});
  builder.Box({1.5f, 0.5f, 2.5f}, {1.0f, 1.0f, 1.0f});
  return builder.Take();
}

TEST_F(ModelFileTest, AWrittenModelReadsBackWithItsPartsColoursAndShape) {
  // Kept so that the triangle count can be compared with the source model rather than with a fixed
  // number.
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
  // With x mirrored the extremes would be -2 and 1 instead of -1 and 2.
  EXPECT_NEAR(read->Low().x, -1.0f, 1e-4f);
  // The front of the small box, 2.5 + 0.5. With z mirrored the highest z would be 2.
  EXPECT_NEAR(read->High().z, 3.0f, 1e-4f);
  // Indexed, with normals pointing out of the faces.
  const engine::ModelPart& body = read->parts[0];
  // Three indices make a triangle. Testing i + 2 keeps the last read inside the list and, unlike
  // size() - 2, cannot wrap round when the list is empty.
  for (std::size_t i = 0; i + 2 < body.indices.size(); i += 3) {
    const engine::ModelVertex& a = body.vertices[body.indices[i]];
    const glm::vec3 centre = (a.position + body.vertices[body.indices[i + 1]].position +
                              body.vertices[body.indices[i + 2]].position) /
                             3.0f;
    // (0, 0.5, 0) is the middle of the first box, so the line from there to a triangle's centre
    // leads outwards. On the +x face the centre has x = 1 and the normal is (1, 0, 0), giving 1;
    // an inward normal would give -1.
    EXPECT_GT(glm::dot(a.normal, centre - glm::vec3(0.0f, 0.5f, 0.0f)), 0.0f);
  }
}

// The model is built afresh for each file, so anything that varies between two builds or two
// writes, such as a time or an unstable order, would show up here.
TEST_F(ModelFileTest, WritingTheSameModelTwiceGivesTheSameBytes) {
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "a.glb", TwoPartModel()));
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "b.glb", TwoPartModel()));
  std::ifstream a(dir_ / "a.glb", std::ios::binary), b(dir_ / "b.glb", std::ios::binary);
  // The empty braces are a default iterator, which marks the end of the stream, so the whole file
  // is taken.
  const std::string first{std::istreambuf_iterator<char>(a), {}};
  const std::string second{std::istreambuf_iterator<char>(b), {}};
  EXPECT_EQ(first, second);
}

// The JSON chunk of a .glb.
nlohmann::json GlbJson(const fs::path& file) {
  // A .glb opens with a 12-byte header. The first chunk follows with its length at byte 12, its
  // type at 16 and its data at 20, and the format puts the JSON chunk first. The file must
  // therefore hold at least those 20 bytes.
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  return nlohmann::json::parse(bytes.substr(20, length));
}

// A lamp brighter than white: glTF holds factors to 0..1, so its glow goes in emissiveFactor.
TEST_F(ModelFileTest, GlowIsWrittenAsEmissiveAndFactorsStayInRange) {
  engine::ModelBuilder builder("Lamp");
  // No glow is passed for this material, so it serves as the plain counterpart to the lens.
  builder.Material("Body", {0.2f, 0.2f, 0.2f, 1.0f});
  builder.Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
  builder.Material("Lens", {1.6f, 1.0f, 0.5f, 1.0f}, {0.6f, 0.5f, 0.3f});
  builder.Box({0.0f, 0.0f, 0.6f}, {0.5f, 0.5f, 0.1f});
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "Lamp.glb", builder.Take()));

  const nlohmann::json document = GlbJson(dir_ / "Lamp.glb");
  const nlohmann::json& materials = document["materials"];
  ASSERT_EQ(materials.size(), 2u);
  // A material without glow leaves the key out altogether instead of writing three zeros.
  EXPECT_FALSE(materials[0].contains("emissiveFactor"));
  // The lens was built with a red of 1.6, which has to be cut to 1.0 in the file.
  EXPECT_EQ(materials[1]["pbrMetallicRoughness"]["baseColorFactor"][0], 1.0);
  const nlohmann::json& glow = materials[1]["emissiveFactor"];
  ASSERT_EQ(glow.size(), 3u);
  EXPECT_NEAR(glow[1].get<double>(), 0.5, 1e-6);
  EXPECT_FALSE(document.contains("samplers")) << "no sampler without a texture to use it";

  const auto read = engine::ModelFile::Read(dir_ / "Lamp.glb");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->parts.size(), 2u);
  // The missing key must read back as no glow, so the two halves of the trip agree on what its
  // absence means.
  EXPECT_EQ(read->parts[0].emissive, glm::vec3(0.0f));
  EXPECT_NEAR(read->parts[1].emissive.r, 0.6f, 1e-5f);
  EXPECT_NEAR(read->parts[1].emissive.b, 0.3f, 1e-5f);
}

// A model as a modelling tool writes it (text glTF, data in the file): its lens glows.
TEST_F(ModelFileTest, AToolMadeModelsGlowIsRead) {
  // The fixture folder is compiled in as a macro, so this file comes from the source tree and not
  // from the temporary folder.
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

// A text glTF written by hand, its data in a .bin beside it, as a modelling tool might.
class HandMadeGltf {
 public:
  // Appends the values to the binary data, describes them with one buffer view and one accessor,
  // and returns the accessor's index for use in a primitive. `count` is in elements, not in
  // numbers: nine floats read as VEC3 have a count of 3. `componentType` has to match T, as 5126
  // does for float and 5121 for std::uint8_t here.
  template <typename T>
  int Accessor(const std::vector<T>& values, int componentType, const char* type, std::size_t count,
               bool normalized = false) {
    // A multiple of four, because the padding below runs after each append. Positions of 36 bytes
    // put the next data at 36, and 12 colour bytes after 48 bytes of positions put the indices at
    // 60.
    const std::size_t offset = bin_.size();
    bin_.resize(offset + values.size() * sizeof(T));
    std::memcpy(bin_.data() + offset, values.data(), values.size() * sizeof(T));
    while (bin_.size() % 4) bin_.push_back(0);
    // The length leaves the padding out. The view has to be added before the accessor, which
    // refers to it as the last one in the list.
    doc_["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    doc_["accessors"].push_back({{"bufferView", doc_["bufferViews"].size() - 1},
                                 {"componentType", componentType},
                                 {"count", count},
                                 {"type", type},
                                 {"normalized", normalized}});
    return static_cast<int>(doc_["accessors"].size() - 1);
  }
  // One triangle facing +z in glTF's axes; returns its primitive.
  nlohmann::json Triangle(bool withNormals = true) {
    // The corners (0,0,0), (1,0,0), (0,1,0) run counter-clockwise seen from +z, so their cross
    // product is (0,0,1), the same as the normals written below.
    nlohmann::json attributes = {
        {"POSITION", Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, 5126, "VEC3", 3)}};
    // Without this attribute the reader has to work the normals out for itself.
    if (withNormals)
      attributes["NORMAL"] =
          Accessor(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}, 5126, "VEC3", 3);
    return {{"attributes", attributes}};
  }
  // Lets a test add materials, textures or images before Save. Meshes, nodes and scenes set
  // through it are lost, since Save replaces them.
  nlohmann::json& doc() { return doc_; }
  // name.gltf and name.bin in `dir`, the scene's nodes as given.
  void Save(const fs::path& dir, const std::string& name, const nlohmann::json& meshes,
            const nlohmann::json& nodes, const nlohmann::json& roots = {0}) {
    doc_["meshes"] = meshes;
    doc_["nodes"] = nodes;
    doc_["scenes"] = {{{"nodes", roots}}};
    doc_["scene"] = 0;
    // Buffers that a test has put in through doc() are kept; otherwise the one buffer names the
    // .bin relative to the .gltf, so the two must stay in the same folder.
    if (!doc_.contains("buffers"))
      doc_["buffers"] = {{{"uri", name + ".bin"}, {"byteLength", bin_.size()}}};
    std::ofstream(dir / (name + ".gltf")) << doc_.dump();
    std::ofstream(dir / (name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bin_.data()),
               static_cast<std::streamsize>(bin_.size()));
  }

 private:
  // The members shared by the documents made here; Save adds the rest.
  nlohmann::json doc_ = {{"asset", {{"version", "2.0"}}},
                         {"accessors", nlohmann::json::array()},
                         {"bufferViews", nlohmann::json::array()}};
  std::vector<unsigned char> bin_;
};

// +1 when every triangle's winding agrees with its normals as the game's own models do, -1
// when every one disagrees, 0 when they are mixed.
int Winding(const engine::ModelData& model) {
  // A triangle counts as agreeing when the cross product of its edges points to the same side as
  // its first corner's normal. A dot product of exactly zero, as from a triangle without area,
  // counts against it.
  int agree = 0, total = 0;
  for (const engine::ModelPart& part : model.parts)
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
      const glm::vec3 a = part.vertices[part.indices[i]].position;
      const glm::vec3 face = glm::cross(part.vertices[part.indices[i + 1]].position - a,
                                        part.vertices[part.indices[i + 2]].position - a);
      agree += glm::dot(face, part.vertices[part.indices[i]].normal) > 0.0f ? 1 : 0;
      ++total;
    }
  const int builder = 1;  // ModelBuilder's boxes wind counter-clockwise round their normals
  // With two triangles, 2 agreeing give 1, none gives -1 and one gives 0. A model without
  // triangles also gives 1, so callers that could get an empty one should check the count as well.
  return agree == total ? builder : agree == 0 ? -builder : 0;
}

TEST_F(ModelFileTest, TheGamesOwnModelsWindRoundTheirNormals) {
  ASSERT_TRUE(engine::ModelFile::WriteGlb(dir_ / "Sample.glb", TwoPartModel()));
  // Checked before the file as well, so that a failure tells a wrong builder from a wrong round
  // trip.
  EXPECT_EQ(Winding(TwoPartModel()), 1);
  EXPECT_EQ(Winding(*engine::ModelFile::Read(dir_ / "Sample.glb")), 1);
}

// Nodes move, turn and scale their meshes; a node that mirrors keeps the fronts outside.
TEST_F(ModelFileTest, NodeTransformsPlaceTheMeshesOfAToolMadeModel) {
  HandMadeGltf gltf;
  const nlohmann::json triangle = gltf.Triangle();
  // Node 0 is the root, has no mesh and moves its two children by 5 along z. Both children draw
  // mesh 0, one at double size, the other mirrored in x and moved by 10.
  gltf.Save(dir_, "Nodes", {{{"primitives", {triangle}}}},
            {{{"translation", {0, 0, 5}}, {"children", {1, 2}}},
             {{"mesh", 0}, {"scale", {2, 2, 2}}},
             {{"mesh", 0}, {"scale", {-1, 1, 1}}, {"translation", {10, 0, 0}}}});
  const auto read = engine::ModelFile::Read(dir_ / "Nodes.gltf");
  ASSERT_TRUE(read);
  // The two uses of the mesh share their material, so they end up in one part: vertices 0 to 2
  // come from the first child, 3 to 5 from the second.
  ASSERT_EQ(read->parts.size(), 1u);
  EXPECT_EQ(read->TriangleCount(), 2u);
  const auto& v = read->parts[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  // glTF's +x is the game's -x.
  EXPECT_EQ(v[1].position, glm::vec3(-2.0f, 0.0f, 5.0f));
  // (0, 1, 0) doubled and moved by 5 along z. The numbers are small and whole, so floats hold them
  // exactly and the comparison needs no tolerance.
  EXPECT_EQ(v[2].position, glm::vec3(0.0f, 2.0f, 5.0f));
  // The mirrored child turns x = 1 into -1, its translation makes that 9, and the change of axes
  // -9.
  EXPECT_EQ(v[4].position, glm::vec3(-9.0f, 0.0f, 5.0f));
  EXPECT_EQ(v[3].normal, glm::vec3(0.0f, 0.0f, 1.0f));
  // Mirroring reverses the way a triangle winds, and so does the change of axes. The first child
  // is reversed once and the second twice, so one fixed order of corners for both would come out
  // mixed, as 0.
  EXPECT_EQ(Winding(*read), 1);
}

TEST_F(ModelFileTest, NormalsAreMadeFromTheFacesWhenAModelHasNone) {
  HandMadeGltf gltf;
  gltf.Save(dir_, "Bare", {{{"primitives", {gltf.Triangle(false)}}}}, {{{"mesh", 0}}});
  const auto read = engine::ModelFile::Read(dir_ / "Bare.gltf");
  ASSERT_TRUE(read);
  // In the game's axes the corners become (0,0,0), (-1,0,0), (0,1,0), whose cross product in that
  // order points to -z. The normal is +z only if the turned winding is taken into account.
  for (const engine::ModelVertex& vertex : read->parts[0].vertices)
    EXPECT_EQ(vertex.normal, glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Winding(*read), 1);
}

// A strip of two triangles with small indices and byte colours, as exporters save space.
TEST_F(ModelFileTest, StripsByteIndicesAndByteColoursAreRead) {
  HandMadeGltf gltf;
  // Mode 5 is a triangle strip: indices 0, 1, 2, 3 stand for the triangles 0-1-2 and 1-2-3. Taken
  // in that order the second would face the other way, so by glTF's rule every other triangle has
  // two corners swapped.
  nlohmann::json strip = {
      {"attributes",
       {{"POSITION",
         gltf.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 5126, "VEC3", 4)},
        {"COLOR_0",
         gltf.Accessor(std::vector<std::uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255},
                       5121, "VEC3", 4, true)}}},
      {"indices", gltf.Accessor(std::vector<std::uint8_t>{0, 1, 2, 3}, 5121, "SCALAR", 4)},
      {"mode", 5}};
  gltf.Save(dir_, "Strip", {{{"primitives", {strip}}}}, {{{"mesh", 0}}});
  const auto read = engine::ModelFile::Read(dir_ / "Strip.gltf");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->TriangleCount(), 2u);
  EXPECT_EQ(Winding(*read), 1);
  // Normalised bytes are divided by 255, so 255 becomes 1. The colours have three components here,
  // and the missing alpha has to come out as 1.
  EXPECT_EQ(read->parts[0].vertices[1].colour, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

// A picture named beside the model's folder is not read: the model loads untextured.
TEST_F(ModelFileTest, ATextureOutsideTheModelsFolderIsNotRead) {
  // A real picture at the place the model names, so the refusal cannot be put down to a missing
  // file.
  ASSERT_TRUE(engine::PngFile::Write(dir_ / "Picture.png", 1, 1, {255, 0, 0, 255}));
  fs::create_directories(dir_ / "inner");
  HandMadeGltf gltf;
  nlohmann::json triangle = gltf.Triangle();
  // The chain runs from the primitive to material 0, texture 0 and image 0, whose address climbs
  // out of `inner` to the picture.
  triangle["material"] = 0;
  gltf.doc()["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
  gltf.doc()["textures"] = {{{"source", 0}}};
  gltf.doc()["images"] = {{{"uri", "../Picture.png"}}};
  gltf.Save(dir_ / "inner", "Outside", {{{"primitives", {triangle}}}}, {{{"mesh", 0}}});
  const auto read = engine::ModelFile::Read(dir_ / "inner" / "Outside.gltf");
  ASSERT_TRUE(read);
  // The part itself survives; just its texture is left empty.
  EXPECT_FALSE(read->parts[0].texture);
  EXPECT_TRUE(engine::Log::CapturedContains("a file outside its folder is ignored"));
  EXPECT_TRUE(engine::Log::CapturedContains("a texture cannot be read"));
}

// One way for a model to fail. The label names the test, and `logged` is a fragment that the
// captured log must contain. The contents end at their first zero byte, since they are passed on
// as a C string.
struct BadModel {
  const char* label;
  const char* file;
  const char* contents;  // null: no file at all
  const char* logged;
};

// One triangle's positions, and three indices 0, 1, 7, in a buffer of its own.
#define TRIANGLE_BUFFER                                                                  \
  R"("buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,)"      \
  R"(AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAcAAAA="}],)"                  \
  R"("bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, )" \
  R"("byteLength": 6}],)"
// Macros, because only literals standing side by side are joined by the compiler. Both fragments
// end in a comma, so another member has to follow them.
#define ONE_MESH_SCENE R"("scene": 0, "scenes": [{"nodes": [0]}], "asset": {"version": "2.0"},)"
// Four VEC3 floats need 4 x 12 = 48 bytes, but the view holds 36.
const char* const kAccessorPastItsBuffer =
    "{" TRIANGLE_BUFFER ONE_MESH_SCENE
    R"("nodes": [{"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],)"
    R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"}]})";
// Three vertices allow the indices 0 to 2, and the buffer's last index is 7.
const char* const kIndexPastItsVertices =
    "{" TRIANGLE_BUFFER ONE_MESH_SCENE R"("nodes": [{"mesh": 0}],)"
    R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],)"
    R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},)"
    R"({"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
// Node 0 lists itself as a child, so following children without a check would never end.
const char* const kNodeIsItsOwnChild =
    "{" TRIANGLE_BUFFER ONE_MESH_SCENE R"("nodes": [{"mesh": 0, "children": [0]}],)"
    R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],)"
    R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}]})";
// Brings its own buffer in place of the shared one. The test writes no Broken.bin, so the logged
// text is what tells a refused path from a missing file.
const char* const kBufferOutsideItsFolder =
    "{" ONE_MESH_SCENE R"("buffers": [{"byteLength": 36, "uri": "../Broken.bin"}],)"
    R"("bufferViews": [{"buffer": 0, "byteLength": 36}], "nodes": [{"mesh": 0}],)"
    R"("meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],)"
    R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"}]})";
#undef TRIANGLE_BUFFER
#undef ONE_MESH_SCENE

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

// The files are all called Broken because the test asks the library for that name. GoogleTest
// builds the test names from the labels, which must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, BadModelTest,
    ::testing::Values(
        BadModel{"Missing", "Broken.glb", nullptr, "there is no such file"},
        BadModel{"Garbage", "Broken.glb", "glTF\x02not a model at all", "cannot be loaded"},
        BadModel{"TruncatedJson", "Broken.gltf", "{\"asset\": {\"version\": \"2.0\"",
                 "cannot be loaded"},
        BadModel{"NoTriangles", "Broken.gltf", "{\"asset\": {\"version\": \"2.0\"}}",
                 "cannot be loaded"},
        BadModel{"AccessorPastItsBuffer", "Broken.gltf", kAccessorPastItsBuffer,
                 "an accessor reaches past its buffer"},
        BadModel{"IndexPastItsVertices", "Broken.gltf", kIndexPastItsVertices,
                 "an index points past its vertices"},
        BadModel{"NodeIsItsOwnChild", "Broken.gltf", kNodeIsItsOwnChild, "cannot be loaded"},
        BadModel{"BufferOutsideItsFolder", "Broken.gltf", kBufferOutsideItsFolder,
                 "a file outside its folder is ignored"}),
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
  // Nothing at all may have been logged up to here, neither by the look-up nor by writing the
  // model.
  EXPECT_TRUE(engine::Log::Captured().empty());

  // The distant look is found by the suffix _Far. It has one box where Sample has two parts, so
  // the count below tells which file was loaded.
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
