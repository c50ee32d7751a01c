/*
 * Writes ModelData as a binary glTF file, with textures as PNG files beside it. WriteGlb turns
 * each part that has triangles into a material and a primitive, while GlbBuffer gathers the raw
 * vertex and index bytes along with the JSON that describes them. The JSON document is put
 * together only after the last part, when the buffer's size is final. Header, JSON chunk and
 * binary chunk then go out in that order.
 */
#include <cstring>
#include <fstream>
#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/ModelFile.h"

namespace engine {
namespace {

using nlohmann::json;

// glTF takes its component type and buffer target codes from OpenGL's enums.
constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementBuffer = 34963;

// Each Add makes one view and one accessor, so the two lists stay in step and an accessor's view
// has the same index as the accessor.
class GlbBuffer {
 public:
  // Appends the bytes as a buffer view and an accessor over them; returns the accessor.
  int Add(const void* data, std::size_t bytes, int componentType, const char* type,
          std::size_t count, int target, json extra = json::object()) {
    // Taken before the buffer grows. Add pads the end to a multiple of 4, so this start is aligned
    // too: after 6 bytes, 2 zeros follow and the next block starts at 8. The view's byteLength
    // leaves the padding out.
    const std::size_t offset = bin_.size();
    bin_.resize(offset + bytes);
    std::memcpy(bin_.data() + offset, data, bytes);
    while (bin_.size() % 4) bin_.push_back(0);
    views_.push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}});
    json accessor = {{"bufferView", views_.size() - 1},
                     {"componentType", componentType},
                     {"count", count},
                     {"type", type}};
    // Merges in keys that only some accessors need, such as the min and max of positions.
    accessor.update(extra);
    accessors_.push_back(accessor);
    return static_cast<int>(accessors_.size() - 1);
  }
  const std::vector<char>& bin() const { return bin_; }
  const json& views() const { return views_; }
  const json& accessors() const { return accessors_; }

 private:
  std::vector<char> bin_;
  json views_ = json::array();
  json accessors_ = json::array();
};

json Primitive(const ModelPart& part, int material, GlbBuffer& buffer) {
  std::vector<float> positions, normals, colours, uvs;
  // Starts inside out so that the first vertex sets both corners. glTF requires these bounds on
  // positions, and they are taken after the x flip: x values 1 and -3 give a low of -3 negated to
  // 3 as the high, and -1 as the low.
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
  // Stops before an incomplete last triangle: 7 indices give two triangles and the seventh is
  // dropped.
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3)
    indices.insert(indices.end(), {part.indices[i], part.indices[i + 2], part.indices[i + 1]});
  const std::size_t count = part.vertices.size();
  const json bounds = {{"min", {low.x, low.y, low.z}}, {"max", {high.x, high.y, high.z}}};
  json attributes = {{"POSITION", buffer.Add(positions.data(), positions.size() * 4, kFloat, "VEC3",
                                             count, kArrayBuffer, bounds)},
                     {"NORMAL", buffer.Add(normals.data(), normals.size() * 4, kFloat, "VEC3",
                                           count, kArrayBuffer)},
                     {"COLOR_0", buffer.Add(colours.data(), colours.size() * 4, kFloat, "VEC4",
                                            count, kArrayBuffer)}};
  // Texture coordinates are written only for a part with a texture; without one nothing in the
  // file would use them.
  if (part.texture)
    attributes["TEXCOORD_0"] =
        buffer.Add(uvs.data(), uvs.size() * 4, kFloat, "VEC2", count, kArrayBuffer);
  const int indexAccessor = buffer.Add(indices.data(), indices.size() * 4, kUnsignedInt, "SCALAR",
                                       indices.size(), kElementBuffer);
  return {{"attributes", attributes}, {"indices", indexAccessor}, {"material", material}};
}

// Puts the lowest byte first, so 0x46546C67 lands in the file as 67 6C 54 46, which reads "glTF".
void PutWord(std::ofstream& out, std::uint32_t word) {
  out.write(reinterpret_cast<const char*>(&word), 4);  // glb is little-endian, as we are
}

}  // namespace

bool ModelFile::WriteGlb(const std::filesystem::path& file, const ModelData& model) {
  GlbBuffer buffer;
  json materials = json::array();
  json primitives = json::array();
  json images = json::array();
  for (const ModelPart& part : model.parts) {
    // Parts without triangles get no material either, so material numbers come from the list's
    // size and not from the part's position: if part 0 is skipped, part 1 uses material 0.
    if (part.indices.empty()) continue;
    // glTF's factors lie in 0..1.
    const glm::vec4 c = glm::clamp(part.baseColour, 0.0f, 1.0f);
    json pbr = {{"baseColorFactor", {c.r, c.g, c.b, c.a}},
                {"metallicFactor", 0.0},
                {"roughnessFactor", 0.9}};
    // A texture goes beside the model as a PNG, named after the model and its material.
    if (part.texture) {
      const std::string picture = model.name + "_" + part.material + ".png";
      const RgbaImage& image = *part.texture;
      // A picture that fails to write ends the export before the model file is opened; pictures
      // written earlier stay on disk.
      if (!PngFile::Write(file.parent_path() / picture, image.width, image.height, image.rgba))
        return false;
      // The size before the push is the new picture's index. It also serves as the texture index,
      // because the textures made further down match the images one to one.
      pbr["baseColorTexture"] = {{"index", images.size()}};
      images.push_back({{"uri", picture}});
    }
    json material = {{"name", part.material}, {"pbrMetallicRoughness", pbr}};
    // Left out when black, which is glTF's default for a missing factor.
    if (part.emissive != glm::vec3(0.0f)) {
      const glm::vec3 e = glm::clamp(part.emissive, 0.0f, 1.0f);
      material["emissiveFactor"] = {e.r, e.g, e.b};
    }
    materials.push_back(material);
    primitives.push_back(Primitive(part, static_cast<int>(materials.size() - 1), buffer));
  }
  // One scene holds one node with one mesh, and every part written is a primitive of that mesh.
  json document = {{"asset", {{"version", "2.0"}, {"generator", "carcombat modelgen"}}},
                   {"scene", 0},
                   {"scenes", {{{"nodes", {0}}}}},
                   {"nodes", {{{"mesh", 0}, {"name", model.name}}}},
                   {"meshes", {{{"name", model.name}, {"primitives", primitives}}}},
                   {"materials", materials},
                   {"accessors", buffer.accessors()},
                   {"bufferViews", buffer.views()},
                   {"buffers", {{{"byteLength", buffer.bin().size()}}}}};
  // A sampler only with the textures that use it.
  if (!images.empty()) {
    document["samplers"] = {{{"wrapS", 10497}, {"wrapT", 10497}}};
    document["images"] = images;
    json textures = json::array();
    for (std::size_t i = 0; i < images.size(); ++i)
      textures.push_back({{"source", i}, {"sampler", 0}});
    document["textures"] = textures;
  }
  // Chunks must end on a 4-byte boundary, and JSON may be padded with spaces: 1001 bytes become
  // 1004. This has to come before the lengths below are worked out.
  std::string text = document.dump();
  while (text.size() % 4) text.push_back(' ');
  const auto& bin = buffer.bin();
  std::ofstream out(file, std::ios::binary);
  PutWord(out, 0x46546C67);  // "glTF"
  PutWord(out, 2);
  // Whole file: a 12-byte header, then an 8-byte head before each chunk. With 1004 bytes of text
  // and 400 of data that is 1432.
  PutWord(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  PutWord(out, static_cast<std::uint32_t>(text.size()));
  PutWord(out, 0x4E4F534A);  // "JSON"
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  PutWord(out, static_cast<std::uint32_t>(bin.size()));
  PutWord(out, 0x004E4942);  // "BIN"
  out.write(bin.data(), static_cast<std::streamsize>(bin.size()));
  // A failed open or write leaves the stream in a failed state, so an earlier failure still shows
  // here.
  return static_cast<bool>(out);
}

}  // namespace engine
