/*
 * Loads a glTF file into a ModelData, with the node transforms worked into the vertices.
 * ModelFile::Read checks that the file exists, Parse runs tinygltf over its bytes with callbacks
 * that limit which files it opens and decode its pictures, and SceneReader walks the nodes and
 * adds each mesh's triangles to the part of their material. Accessors pass through Checked before
 * their bytes are read, which lets the later loops index without tests of their own. A failed
 * check throws Broken, which Read turns into a log line and an empty result.
 */
#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/model/ModelFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A reason the file cannot be drawn; Read turns it into the log line.
struct Broken {
  std::string reason;
};

// A model reaches only files in its own folder (buffers and pictures it names by uri).
struct Folder {
  fs::path root;
  // Stays set once a name was turned down, so Parse can warn after the loader is done.
  bool refused = false;

  bool Holds(const std::string& file) {
    // Works on the path's text: with root /m, "/m/tex/a.png" becomes "tex/a.png" and is held,
    // while "/m/../b.bin" becomes "../b.bin" and is refused. An empty result means the two have no
    // common base, such as a relative name against an absolute root.
    const fs::path relative = fs::path(file).lexically_normal().lexically_relative(root);
    const bool inside = !relative.empty() && *relative.begin() != "..";
    refused = refused || !inside;
    return inside;
  }
};

bool FileExists(const std::string& file, void* folder) {
  std::error_code error;
  // Holds comes first, so the disk is not asked about a file outside the folder. The error_code
  // form answers false instead of throwing.
  return static_cast<Folder*>(folder)->Holds(file) && fs::is_regular_file(file, error);
}

// The loader's hook for expanding paths; the name goes back unchanged, so a ~ or a variable in it
// stays plain text.
std::string SamePath(const std::string& file, void*) { return file; }

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                   void* folder) {
  if (!static_cast<Folder*>(folder)->Holds(file)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    *err += "cannot read " + file + "\n";
    return false;
  }
  out->assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

// Fills the writer's place in the callback set; loading has nothing to write, so a write is
// answered with failure.
bool WriteNothing(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}

// Pictures always come as RGBA. One that cannot be decoded leaves its image empty, so the model
// still loads and Read says which texture it went without.
bool DecodePicture(tinygltf::Image* image, int, std::string*, std::string*, int, int,
                   const unsigned char* bytes, int size, void*) {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb convert to four channels whatever the picture holds; `channels` receives
  // the file's own count and is not used for the size.
  stbi_uc* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, 4);
  if (!pixels) return true;
  image->width = width;
  image->height = height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // Widening the width first makes the whole product size_t, where int could overflow on a large
  // picture.
  image->image.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

// An accessor's elements, checked to lie inside its buffer.
struct Elements {
  // Points into the glTF model's own buffer, so the model must outlive this.
  const unsigned char* first = nullptr;
  // Bytes from one element to the next; more than components * size when attributes are
  // interleaved.
  std::size_t stride = 0;
  std::size_t count = 0;
  int components = 0;
  int size = 0;
  int type = 0;
  bool normalized = false;

  // With a stride of 24 and floats, element 2, component 1 lies at 2 * 24 + 1 * 4 = 52 bytes from
  // the first. The caller keeps both numbers in range.
  const unsigned char* At(std::size_t element, int component) const {
    return first + element * stride + static_cast<std::size_t>(component * size);
  }
};

// The one way from an accessor's index to its bytes. It follows accessor, view and buffer, testing
// each index before use, and throws Broken at the first that fails.
Elements Checked(const tinygltf::Model& gltf, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size())
    throw Broken{"an accessor is missing"};
  const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(index)];
  Elements elements;
  elements.count = accessor.count;
  elements.type = accessor.componentType;
  elements.normalized = accessor.normalized;
  elements.components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
  elements.size =
      tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
  // Sparse accessors, and those without a buffer view, are valid glTF but not supported here, so
  // they are refused rather than read as something else.
  if (accessor.sparse.isSparse || accessor.bufferView < 0 ||
      static_cast<std::size_t>(accessor.bufferView) >= gltf.bufferViews.size() ||
      elements.components <= 0 || elements.size <= 0)
    throw Broken{"an accessor has no data of its own"};
  const tinygltf::BufferView& view =
      gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  // The view's own stride, or the packed element size when it names none; tinygltf answers -1 for
  // a layout it finds invalid.
  const int stride = accessor.ByteStride(view);
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf.buffers.size() ||
      stride <= 0)
    throw Broken{"an accessor's buffer view is broken"};
  elements.stride = static_cast<std::size_t>(stride);
  const std::vector<unsigned char>& data = gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t bytes = static_cast<std::size_t>(elements.components * elements.size);
  const std::size_t end = view.byteOffset + view.byteLength;
  const std::size_t start = view.byteOffset + accessor.byteOffset;
  // The comparisons with byteOffset catch sums that wrapped round. The count is tested by division
  // first so that the product after it cannot overflow. The last element needs only its own bytes,
  // not a full stride: three 12-byte elements at stride 24 take 2 * 24 + 12 = 60 bytes, not 72.
  if (end < view.byteOffset || end > data.size() || start < view.byteOffset || start > end ||
      (elements.count > 0 && ((elements.count - 1) > (end - start) / elements.stride ||
                              (elements.count - 1) * elements.stride + bytes > end - start)))
    throw Broken{"an accessor reaches past its buffer"};
  elements.first = data.data() + start;
  return elements;
}

// Copies the bytes because an element may sit at an address not aligned for T, where a plain cast
// would be undefined.
template <typename T>
T Load(const unsigned char* at) {
  T value;
  std::memcpy(&value, at, sizeof(T));
  return value;
}

// Normalized integers are scaled to 0..1 or -1..1: an unsigned byte of 51 gives 51 / 255 = 0.2.
// The signed lower limit is needed because -128 / 127 falls just below -1.
float Component(const unsigned char* at, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return Load<float>(at);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return Load<std::uint8_t>(at) / (normalized ? 255.0f : 1.0f);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return Load<std::uint16_t>(at) / (normalized ? 65535.0f : 1.0f);
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return normalized ? std::max(Load<std::int8_t>(at) / 127.0f, -1.0f) : Load<std::int8_t>(at);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return normalized ? std::max(Load<std::int16_t>(at) / 32767.0f, -1.0f)
                        : Load<std::int16_t>(at);
    default:
      throw Broken{"a vertex attribute is neither float nor a small integer"};
  }
}

// An accessor's elements as floats, `width` a row; missing components are 0.
std::vector<float> Floats(const tinygltf::Model& gltf, int index, int width) {
  const Elements elements = Checked(gltf, index);
  // A wider element would spill into the next row, so it is an error and not cut short.
  if (elements.components > width) throw Broken{"a vertex attribute has too many components"};
  std::vector<float> values(elements.count * static_cast<std::size_t>(width), 0.0f);
  for (std::size_t i = 0; i < elements.count; ++i)
    for (int c = 0; c < elements.components; ++c)
      values[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] =
          Component(elements.At(i, c), elements.type, elements.normalized);
  return values;
}

// Widens the three index sizes glTF allows to 32 bits. Whether a value fits the vertices is left
// to Triangles, which knows their count.
std::vector<std::uint32_t> Indices(const tinygltf::Model& gltf, int index) {
  const Elements elements = Checked(gltf, index);
  std::vector<std::uint32_t> indices(elements.count);
  for (std::size_t i = 0; i < elements.count; ++i) {
    const unsigned char* at = elements.At(i, 0);
    switch (elements.type) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        indices[i] = Load<std::uint8_t>(at);
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        indices[i] = Load<std::uint16_t>(at);
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        indices[i] = Load<std::uint32_t>(at);
        break;
      default:
        throw Broken{"its indices are not unsigned integers"};
    }
  }
  return indices;
}

// The primitive's triangles as vertex numbers, in glTF's winding.
std::vector<std::uint32_t> Triangles(const tinygltf::Model& gltf,
                                     const tinygltf::Primitive& primitive,
                                     std::size_t vertexCount) {
  std::vector<std::uint32_t> order;
  if (primitive.indices >= 0) {
    order = Indices(gltf, primitive.indices);
  } else {
    // Without an index list the vertices are taken in the order they are stored.
    for (std::size_t i = 0; i < vertexCount; ++i) order.push_back(static_cast<std::uint32_t>(i));
  }
  // Has to come before the list is used: FaceNormals and AddPrimitive look vertices up by these
  // numbers without a test.
  for (const std::uint32_t i : order)
    if (i >= vertexCount) throw Broken{"an index points past its vertices"};
  std::vector<std::uint32_t> triangles;
  // A mode below zero means the file gave none, and glTF's default is triangles.
  const int mode = primitive.mode < 0 ? TINYGLTF_MODE_TRIANGLES : primitive.mode;
  // Separate triangles step by three, strips and fans by one; a leftover of one or two indices is
  // ignored. For the order 0, 1, 2, 3 a strip gives (0, 1, 2) and (1, 3, 2), a fan (0, 1, 2) and
  // (0, 2, 3).
  for (std::size_t i = 0; i + 2 < order.size(); i += (mode == TINYGLTF_MODE_TRIANGLES ? 3 : 1)) {
    if (mode == TINYGLTF_MODE_TRIANGLES)
      triangles.insert(triangles.end(), {order[i], order[i + 1], order[i + 2]});
    else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP)  // every other one turns the other way
      triangles.insert(triangles.end(), {order[i], order[i + 1 + i % 2], order[i + 2 - i % 2]});
    else if (mode == TINYGLTF_MODE_TRIANGLE_FAN)
      triangles.insert(triangles.end(), {order[0], order[i + 1], order[i + 2]});
  }
  return triangles;  // points and lines are not drawn
}

// Smooth normals from the faces, for a primitive that brings none.
std::vector<float> FaceNormals(const std::vector<float>& positions,
                               const std::vector<std::uint32_t>& triangles) {
  auto at = [&positions](std::uint32_t i) { return glm::make_vec3(&positions[i * 3]); };
  std::vector<glm::vec3> sums(positions.size() / 3, glm::vec3(0.0f));
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const glm::vec3 a = at(triangles[t]);
    // Left unnormalized on purpose: its length grows with the face's area, so large faces weigh
    // more in the sum at a shared vertex.
    const glm::vec3 face = glm::cross(at(triangles[t + 1]) - a, at(triangles[t + 2]) - a);
    for (std::size_t k = 0; k < 3; ++k) sums[triangles[t + k]] += face;
  }
  std::vector<float> normals;
  for (const glm::vec3& sum : sums) {
    // A vertex that no face uses, or whose faces cancel out, has no direction to normalize and
    // gets straight up.
    const glm::vec3 n = glm::dot(sum, sum) > 0.0f ? glm::normalize(sum) : glm::vec3(0, 1, 0);
    normals.insert(normals.end(), {n.x, n.y, n.z});
  }
  return normals;
}

glm::mat4 LocalTransform(const tinygltf::Node& node) {
  // A full matrix takes the place of translation, rotation and scale. glTF and glm both store
  // columns first, so the sixteen numbers are copied in order.
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i)
      glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  // Built as translation * rotation * scale, so a point is scaled first and moved last: scale 2
  // and a move of 1 along x take x = 1 to 3. Parts the node doesn't give are skipped.
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3)
    m = glm::translate(m, glm::vec3(glm::make_vec3(node.translation.data())));
  // glTF stores a quaternion as x, y, z, w, while glm's constructor wants w first.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(
        glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(glm::make_vec3(node.scale.data())));
  return m;
}

// Gathers one model from a parsed glTF. It holds references to the glTF and the path, so both must
// outlive it, and it serves for one Read, which moves the model out.
class SceneReader {
 public:
  SceneReader(const tinygltf::Model& gltf, const fs::path& file) : gltf_(gltf), file_(file) {}

  ModelData Read() {
    model_.name = file_.stem().string();
    // With no scene there is no tree to walk, so each mesh is taken once, untransformed.
    if (gltf_.scenes.empty()) {
      for (std::size_t m = 0; m < gltf_.meshes.size(); ++m)
        AddMesh(gltf_.meshes[m], glm::mat4(1.0f));
    } else {
      // A negative number means the file names no default scene; the first is used then.
      const std::size_t scene =
          gltf_.defaultScene >= 0 ? static_cast<std::size_t>(gltf_.defaultScene) : 0;
      if (scene >= gltf_.scenes.size()) throw Broken{"its scene is missing"};
      for (const int node : gltf_.scenes[scene].nodes) AddNode(node, glm::mat4(1.0f), 0);
    }
    return std::move(model_);
  }

 private:
  // Deeper than any tool nests; a node that is its own child ends here.
  static constexpr int kMaxDepth = 64;

  // Adds a node and everything below it, depth first. The depth limit is what ends a cycle, as
  // visited nodes are not remembered.
  void AddNode(int index, const glm::mat4& parent, int depth) {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf_.nodes.size() || depth > kMaxDepth)
      throw Broken{"a node is missing or nested too deep"};
    const tinygltf::Node& node = gltf_.nodes[static_cast<std::size_t>(index)];
    // The parent stands on the left, so a vertex goes through the node's own transform before
    // those above it.
    const glm::mat4 world = parent * LocalTransform(node);
    if (node.mesh >= 0) {
      if (static_cast<std::size_t>(node.mesh) >= gltf_.meshes.size())
        throw Broken{"a mesh is missing"};
      AddMesh(gltf_.meshes[static_cast<std::size_t>(node.mesh)], world);
    }
    for (const int child : node.children) AddNode(child, world, depth + 1);
  }

  // A mesh used by several nodes is added once for each, since its vertices are stored already
  // transformed.
  void AddMesh(const tinygltf::Mesh& mesh, const glm::mat4& world) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
      const auto position = primitive.attributes.find("POSITION");
      // Without positions there is nothing to place, so the primitive is passed over and the rest
      // of the mesh still loads.
      if (position == primitive.attributes.end()) continue;
      AddPrimitive(primitive, position->second, world);
    }
  }

  // glTF's right-handed axes face the model along +z with +x on its left; ours put +x right.
  static glm::vec3 GameAxes(const glm::vec3& v) { return {-v.x, v.y, v.z}; }

  // Appends one primitive to the part of its material. Its attributes are all read and checked
  // against the vertex count before the part is touched.
  void AddPrimitive(const tinygltf::Primitive& primitive, int positionAccessor,
                    const glm::mat4& world) {
    const std::vector<float> positions = Floats(gltf_, positionAccessor, 3);
    const std::size_t count = positions.size() / 3;
    const std::vector<std::uint32_t> triangles = Triangles(gltf_, primitive, count);
    const std::vector<float> normals =
        Attribute(primitive, "NORMAL", 3, count).value_or(FaceNormals(positions, triangles));
    const auto colours = Attribute(primitive, "COLOR_0", 4, count);
    const auto uvs = Attribute(primitive, "TEXCOORD_0", 2, count);
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling:
    // with x scaled by 2, the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(world)));
    ModelPart& part = PartOf(primitive.material);
    // The primitive counts its vertices from 0, but the part may already hold some: with 24 there,
    // index 5 is stored as 29.
    const auto first = static_cast<std::uint32_t>(part.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
      ModelVertex vertex;
      vertex.position = GameAxes(world * glm::vec4(glm::make_vec3(&positions[i * 3]), 1.0f));
      const glm::vec3 normal = turn * glm::make_vec3(&normals[i * 3]);
      // A zero normal cannot be normalized; the vertex then keeps its default, straight up.
      if (glm::dot(normal, normal) > 0.0f) vertex.normal = GameAxes(glm::normalize(normal));
      if (colours) {
        vertex.colour = glm::make_vec4(&(*colours)[i * 4]);
        // Floats filled the missing alpha with 0, which would make a colour of three components
        // fully transparent.
        if (ColourWidth(primitive) == 3) vertex.colour.a = 1.0f;
      }
      if (uvs) vertex.uv = glm::make_vec2(&(*uvs)[i * 2]);
      part.vertices.push_back(vertex);
    }
    // Mirroring the x axis turns the winding round; a node that mirrors turns it back.
    const bool turned = glm::determinant(glm::mat3(world)) >= 0.0f;
    // Triangle (0, 1, 2) is stored as (0, 2, 1) under an ordinary node and as (0, 1, 2) under one
    // with a negative determinant, each moved on by `first`.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
      part.indices.insert(part.indices.end(),
                          {first + triangles[t], first + triangles[t + (turned ? 2 : 1)],
                           first + triangles[t + (turned ? 1 : 2)]});
  }

  // Nothing when the primitive lacks the attribute, which is allowed; one that is there but broken
  // throws through Floats.
  std::optional<std::vector<float>> Attribute(const tinygltf::Primitive& primitive,
                                              const char* name, int width,
                                              std::size_t count) const {
    const auto found = primitive.attributes.find(name);
    if (found == primitive.attributes.end()) return std::nullopt;
    std::vector<float> values = Floats(gltf_, found->second, width);
    // AddPrimitive uses one vertex number for positions and attributes alike, so the counts must
    // match exactly.
    if (values.size() != count * static_cast<std::size_t>(width))
      throw Broken{std::string("its ") + name + " and POSITION differ in count"};
    return values;
  }

  // To be called only once Attribute has found COLOR_0; that proves both the name and the accessor
  // index used here.
  int ColourWidth(const tinygltf::Primitive& primitive) const {
    const int accessor = primitive.attributes.at("COLOR_0");
    return tinygltf::GetNumComponentsInType(
        static_cast<std::uint32_t>(gltf_.accessors[static_cast<std::size_t>(accessor)].type));
  }

  // One part a material; primitives without one share a plain white part.
  ModelPart& PartOf(int material) {
    // Parts are told apart by material index, not by name, so two materials with one name stay two
    // parts. The reference returned holds until the next new part, which may move the vector.
    const auto found = partOf_.find(material);
    if (found != partOf_.end()) return model_.parts[found->second];
    // Noted before the push, when the size is still the new part's index.
    partOf_[material] = model_.parts.size();
    model_.parts.push_back(material >= 0 &&
                                   static_cast<std::size_t>(material) < gltf_.materials.size()
                               ? MakePart(gltf_.materials[static_cast<std::size_t>(material)])
                               : ModelPart{});
    return model_.parts.back();
  }

  ModelPart MakePart(const tinygltf::Material& material) const {
    ModelPart part;
    part.material = material.name;
    const std::vector<double>& colour = material.pbrMetallicRoughness.baseColorFactor;
    // Factors of an unexpected length are passed over and leave ModelPart's own white and no glow.
    if (colour.size() == 4) part.baseColour = glm::make_vec4(colour.data());
    if (material.emissiveFactor.size() == 3)
      part.emissive = glm::make_vec3(material.emissiveFactor.data());
    part.texture = Texture(material.pbrMetallicRoughness.baseColorTexture.index);
    return part;
  }

  // Follows texture to image and copies the pixels, so the part doesn't depend on the glTF model
  // afterwards. No texture at all is silent; a broken link or an undecoded picture costs a warning
  // but not the model.
  std::optional<RgbaImage> Texture(int index) const {
    if (index < 0) return std::nullopt;
    const int source = static_cast<std::size_t>(index) < gltf_.textures.size()
                           ? gltf_.textures[static_cast<std::size_t>(index)].source
                           : -1;
    if (source < 0 || static_cast<std::size_t>(source) >= gltf_.images.size() ||
        gltf_.images[static_cast<std::size_t>(source)].image.empty()) {
      Log::Warning("Model '" + Log::ForLine(file_.string()) + "': a texture cannot be read");
      return std::nullopt;
    }
    const tinygltf::Image& image = gltf_.images[static_cast<std::size_t>(source)];
    return RgbaImage{image.width, image.height, image.image};
  }

  const tinygltf::Model& gltf_;
  const fs::path& file_;
  ModelData model_;
  // Material index to position in model_.parts; -1 stands for primitives without a material.
  std::map<int, std::size_t> partOf_;
};

// The parsed glTF, or the loader's reason. Text or binary is told by the file's first bytes.
tinygltf::Model Parse(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  // The loader takes the length as an unsigned int, so a larger size would be cut off by the cast
  // below.
  if (bytes.size() > 0xFFFFFFFFu) throw Broken{"it is too big"};
  // Made absolute and normalized because Holds compares against it as text. The loader gets the
  // same folder as its base, so the names it builds start from this root.
  Folder folder{fs::absolute(file).parent_path().lexically_normal()};
  tinygltf::TinyGLTF loader;
  // Must be set before loading. The callbacks get `folder` back as their last argument, so it has
  // to live until the load is over.
  loader.SetFsCallbacks({&FileExists, &SamePath, &ReadWholeFile, &WriteNothing, &folder});
  loader.SetImageLoader(&DecodePicture, nullptr);
  tinygltf::Model gltf;
  std::string error, warning;
  const auto size = static_cast<unsigned>(bytes.size());
  const bool read =
      bytes.starts_with("glTF")
          ? loader.LoadBinaryFromMemory(&gltf, &error, &warning,
                                        reinterpret_cast<const unsigned char*>(bytes.data()), size,
                                        folder.root.string())
          : loader.LoadASCIIFromString(&gltf, &error, &warning, bytes.data(), size,
                                       folder.root.string());
  // Comes before the throw below, so the refusal is logged even when it made the load fail.
  if (folder.refused)
    Log::Warning("Model '" + Log::ForLine(file.string()) +
                 "': a file outside its folder is ignored");
  if (!read) throw Broken{error.empty() ? "it is not glTF" : error};
  return gltf;
}

}  // namespace

std::optional<ModelData> ModelFile::Read(const std::filesystem::path& file) {
  const std::string shown = Log::ForLine(file.string());
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    Log::Error("Model '" + shown + "' cannot be loaded: there is no such file");
    return std::nullopt;
  }
  // Broken is the only type caught, so a new check in Parse or SceneReader has to throw it for the
  // file to be logged and answered with nothing.
  try {
    const tinygltf::Model gltf = Parse(file);
    ModelData model = SceneReader(gltf, file).Read();
    // Catches files that parse well but hold nothing to draw, such as only points, lines or empty
    // nodes.
    if (model.Empty()) throw Broken{"it has no triangles"};
    return model;
  } catch (const Broken& broken) {
    Log::Error("Model '" + shown + "' cannot be loaded: " + Log::ForLine(broken.reason));
    return std::nullopt;
  }
}

}  // namespace engine
