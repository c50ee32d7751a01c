/*
 * Turns a ModelData into a binary glTF file, with the textures as separate PNGs beside it.
 * WriteGlb walks the parts once; a part with indices gives one material and one primitive of a
 * single mesh, which one node and one scene then hold. Vertex and index data pass through
 * GltfBuffer, which appends them to one shared buffer and hands back accessor numbers. Objects
 * refer to each other by their place in the model's lists, so the order of the appends matters.
 */
#include <tiny_gltf.h>

#include <cstring>
#include <fstream>
#include <glm/common.hpp>
#include <sstream>

#include "engine/model/ModelFile.h"

namespace engine {
namespace {

// The model's one buffer, and the views and accessors over it.
class GltfBuffer {
 public:
  // Adds the buffer that Add later addresses as number 0, so this must be made once per model,
  // while its buffer list is still empty.
  explicit GltfBuffer(tinygltf::Model& gltf) : gltf_(gltf) { gltf_.buffers.emplace_back(); }

  // Appends the values as a buffer view and an accessor over them; returns the accessor.
  template <typename T>
  int Add(const std::vector<T>& values, int componentType, int type, int target) {
    std::vector<unsigned char>& bin = gltf_.buffers[0].data;
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bin.size();
    // Taken before the padding below, so the view covers only real data. The padding keeps the
    // next byteOffset a multiple of 4, as floats and 32-bit indices need.
    view.byteLength = values.size() * sizeof(T);
    view.target = target;
    bin.resize(bin.size() + view.byteLength);
    std::memcpy(bin.data() + view.byteOffset, values.data(), view.byteLength);
    while (bin.size() % 4) bin.push_back(0);
    gltf_.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = static_cast<int>(gltf_.bufferViews.size() - 1);
    accessor.componentType = componentType;
    accessor.type = type;
    // Values are single components, not vertices: 12 floats as VEC3 give a count of 4.
    accessor.count = values.size() / static_cast<std::size_t>(tinygltf::GetNumComponentsInType(
                                         static_cast<std::uint32_t>(type)));
    gltf_.accessors.push_back(accessor);
    return static_cast<int>(gltf_.accessors.size() - 1);
  }

 private:
  tinygltf::Model& gltf_;
};

tinygltf::Primitive Primitive(const ModelPart& part, int material, GltfBuffer& buffer,
                              tinygltf::Model& gltf) {
  std::vector<float> positions, normals, colours, uvs;
  // Starts inside out, so the first vertex sets both bounds.
  glm::vec3 low(1e30f), high(-1e30f);
  for (const ModelVertex& v : part.vertices) {
    const glm::vec3 p{-v.position.x, v.position.y, v.position.z};  // back to glTF's axes
    low = glm::min(low, p);
    high = glm::max(high, p);
    positions.insert(positions.end(), {p.x, p.y, p.z});
    normals.insert(normals.end(), {-v.normal.x, v.normal.y, v.normal.z});
    colours.insert(colours.end(), {v.colour.r, v.colour.g, v.colour.b, v.colour.a});
    uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
  }
  // Mirrored axes flip the winding; glTF wants counter-clockwise fronts.
  std::vector<std::uint32_t> indices;
  // Corners 0, 1, 2 become 0, 2, 1. Testing i + 2 drops an incomplete last triangle and, unlike
  // size() - 2, can't wrap round on a short list.
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3)
    indices.insert(indices.end(), {part.indices[i], part.indices[i + 2], part.indices[i + 1]});
  constexpr int kFloat = TINYGLTF_COMPONENT_TYPE_FLOAT;
  constexpr int kVertices = TINYGLTF_TARGET_ARRAY_BUFFER;
  tinygltf::Primitive primitive;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  primitive.material = material;
  primitive.attributes["POSITION"] = buffer.Add(positions, kFloat, TINYGLTF_TYPE_VEC3, kVertices);
  // glTF requires bounds on POSITION. back() is that accessor only until the next Add, so these
  // lines must stay right after it.
  gltf.accessors.back().minValues = {low.x, low.y, low.z};
  gltf.accessors.back().maxValues = {high.x, high.y, high.z};
  primitive.attributes["NORMAL"] = buffer.Add(normals, kFloat, TINYGLTF_TYPE_VEC3, kVertices);
  primitive.attributes["COLOR_0"] = buffer.Add(colours, kFloat, TINYGLTF_TYPE_VEC4, kVertices);
  if (part.texture)
    primitive.attributes["TEXCOORD_0"] = buffer.Add(uvs, kFloat, TINYGLTF_TYPE_VEC2, kVertices);
  primitive.indices = buffer.Add(indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                                 TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  return primitive;
}

// glTF's factors lie in 0..1.
template <typename Vec>
std::vector<double> Factor(const Vec& value) {
  // A colour of (2, 0.5, 0) is held to (1, 0.5, 0).
  const Vec held = glm::clamp(value, 0.0f, 1.0f);
  return std::vector<double>(&held[0], &held[0] + Vec::length());
}

tinygltf::Material Material(const ModelPart& part) {
  tinygltf::Material material;
  material.name = part.material;
  material.pbrMetallicRoughness.baseColorFactor = Factor(part.baseColour);
  material.pbrMetallicRoughness.metallicFactor = 0.0;
  material.pbrMetallicRoughness.roughnessFactor = 0.9;
  if (part.emissive != glm::vec3(0.0f)) material.emissiveFactor = Factor(part.emissive);
  return material;
}

}  // namespace

bool ModelFile::WriteGlb(const std::filesystem::path& file, const ModelData& model) {
  tinygltf::Model gltf;
  gltf.asset.version = "2.0";
  gltf.asset.generator = "carcombat modelgen";
  GltfBuffer buffer(gltf);
  tinygltf::Mesh mesh;
  mesh.name = model.name;
  for (const ModelPart& part : model.parts) {
    // Skipped before its material is added, so material and primitive numbers stay in step.
    if (part.indices.empty()) continue;
    gltf.materials.push_back(Material(part));
    // A texture goes beside the model as a PNG, named after the model and its material.
    if (part.texture) {
      tinygltf::Image image;
      image.uri = model.name + "_" + part.material + ".png";
      const RgbaImage& picture = *part.texture;
      if (!PngFile::Write(file.parent_path() / image.uri, picture.width, picture.height,
                          picture.rgba))
        return false;
      // The sizes are read before the push_backs below, so they are the numbers the new texture
      // and image will get.
      gltf.materials.back().pbrMetallicRoughness.baseColorTexture.index =
          static_cast<int>(gltf.textures.size());
      tinygltf::Texture texture;
      texture.source = static_cast<int>(gltf.images.size());
      // Refers ahead to the one sampler, added after the loop.
      texture.sampler = 0;
      gltf.textures.push_back(texture);
      gltf.images.push_back(image);
    }
    mesh.primitives.push_back(
        Primitive(part, static_cast<int>(gltf.materials.size() - 1), buffer, gltf));
  }
  // A sampler only with the textures that use it.
  if (!gltf.textures.empty()) {
    tinygltf::Sampler repeat;
    repeat.wrapS = repeat.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
    gltf.samplers.push_back(repeat);
  }
  gltf.meshes.push_back(mesh);
  tinygltf::Node node;
  node.mesh = 0;
  node.name = model.name;
  gltf.nodes.push_back(node);
  tinygltf::Scene scene;
  scene.nodes = {0};
  gltf.scenes.push_back(scene);
  gltf.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  writer.SetImageWriter(nullptr, nullptr);  // the pictures are written above, kept by uri
  std::ostringstream bytes;
  // Serialising to memory first means a failure here leaves an existing .glb untouched.
  if (!writer.WriteGltfSceneToStream(&gltf, bytes, false, true)) return false;
  std::ofstream out(file, std::ios::binary);
  out << bytes.view();
  // Flushing brings out write errors still waiting in the stream's buffer; a file that didn't open
  // also gives false here.
  return static_cast<bool>(out.flush());
}

}  // namespace engine
