/*
 * Packs a model's parts into vertex and index arrays and uploads them as batches. Untextured parts
 * are gathered into one Geometry, each textured part gets its own, and both go through the same
 * Upload. The GpuVertex layout, the attribute numbers 0 to 5 and the shaders' inputs have to
 * change together. The batches hold raw OpenGL names, so the context must be current both when a
 * model is made and when it is destroyed.
 */
#include "engine/render/GpuModel.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

namespace engine {
namespace {

// What the lit and depth shaders read per vertex.
struct GpuVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 colour;  // the vertex's colour times its part's base colour
  glm::vec2 uv;
  float painted;       // 1: takes the colour the renderer is given
  glm::vec3 emissive;  // the part's own light
};

struct Geometry {
  std::vector<GpuVertex> vertices;
  std::vector<std::uint32_t> indices;

  void Add(const ModelPart& part) {
    // Taken before the part's vertices are appended, because its indices count from its own first
    // vertex. With 4 vertices already held, the part's index 0 becomes 4.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const float painted = part.Painted() ? 1.0f : 0.0f;
    for (const ModelVertex& v : part.vertices)
      vertices.push_back(
          {v.position, v.normal, v.colour * part.baseColour, v.uv, painted, part.emissive});
    for (const std::uint32_t index : part.indices) indices.push_back(first + index);
  }
};

// OpenGL reads the pointer as a byte offset into the buffer bound to GL_ARRAY_BUFFER, so the
// vertex buffer must be bound before this call.
void Attribute(GLuint index, GLint size, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offset));
}

GpuModel::Batch Upload(const Geometry& geometry) {
  GpuModel::Batch batch;
  // Kept for the draw call, as the geometry itself is gone after the upload.
  batch.indexCount = static_cast<int>(geometry.indices.size());
  glGenVertexArrays(1, &batch.vao);
  glGenBuffers(1, &batch.vbo);
  glGenBuffers(1, &batch.ebo);
  // Bound before the rest because the vertex array records the index buffer and the attributes set
  // while it is bound.
  glBindVertexArray(batch.vao);
  glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
  // glBufferData copies the data, so the geometry may be dropped afterwards.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(GpuVertex)),
               geometry.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint32_t)),
               geometry.indices.data(), GL_STATIC_DRAW);
  Attribute(0, 3, offsetof(GpuVertex, position));
  Attribute(1, 3, offsetof(GpuVertex, normal));
  Attribute(2, 4, offsetof(GpuVertex, colour));
  Attribute(3, 2, offsetof(GpuVertex, uv));
  Attribute(4, 1, offsetof(GpuVertex, painted));
  Attribute(5, 3, offsetof(GpuVertex, emissive));
  return batch;
}

}  // namespace

GpuModel::GpuModel(const ModelData& model) : low_(model.Low()), high_(model.High()) {
  Geometry plain;
  for (const ModelPart& part : model.parts) {
    // A part without indices draws nothing, so neither a batch nor its texture is made.
    if (part.indices.empty()) continue;
    if (!part.texture) {
      plain.Add(part);
      continue;
    }
    Geometry textured;
    textured.Add(part);
    batches_.push_back(Upload(textured));
    // Set on the stored batch, since push_back has already copied it. From here the destructor
    // frees the texture.
    batches_.back().texture = UploadRepeatingTexture(*part.texture);
  }
  // The shared batch goes to the front. Three plain and two textured parts make three batches, the
  // plain one first; with no plain parts there is none.
  if (!plain.indices.empty()) batches_.insert(batches_.begin(), Upload(plain));
  // Otherwise a later index buffer binding would change the last batch's vertex array.
  glBindVertexArray(0);
}

GpuModel::~GpuModel() {
  for (Batch& batch : batches_) {
    glDeleteBuffers(1, &batch.vbo);
    glDeleteBuffers(1, &batch.ebo);
    glDeleteVertexArrays(1, &batch.vao);
    if (batch.texture) glDeleteTextures(1, &batch.texture);
  }
}

// The caller owns the texture and must delete it. `image.rgba` must hold width * height * 4 bytes,
// and the texture is left bound.
unsigned int UploadRepeatingTexture(const RgbaImage& image) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows of four-byte pixels are aligned to 4 already, so no padding is read, whatever alignment
  // was set before.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  // The minifying filter below reads mip levels; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  // Nearest between mip levels: a software rasteriser halves the cost of each lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

}  // namespace engine
