#include "engine/render/GpuModel.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

namespace engine {
namespace {

GLuint UploadTexture(const RgbaImage& image) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

void Attribute(GLuint index, GLint size, std::size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(ModelVertex),
                        reinterpret_cast<const void*>(offset));
}

}  // namespace

GpuModel::GpuModel(const ModelData& model) : low_(model.Low()), high_(model.High()) {
  for (const ModelPart& source : model.parts) {
    if (source.indices.empty()) continue;
    Part part;
    part.indexCount = static_cast<int>(source.indices.size());
    part.baseColour = source.baseColour;
    part.painted = source.Painted();
    glGenVertexArrays(1, &part.vao);
    glGenBuffers(1, &part.vbo);
    glGenBuffers(1, &part.ebo);
    glBindVertexArray(part.vao);
    glBindBuffer(GL_ARRAY_BUFFER, part.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(source.vertices.size() * sizeof(ModelVertex)),
                 source.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(source.indices.size() * sizeof(std::uint32_t)),
                 source.indices.data(), GL_STATIC_DRAW);
    Attribute(0, 3, offsetof(ModelVertex, position));
    Attribute(1, 3, offsetof(ModelVertex, normal));
    Attribute(2, 4, offsetof(ModelVertex, colour));
    Attribute(3, 2, offsetof(ModelVertex, uv));
    if (source.texture) part.texture = UploadTexture(*source.texture);
    parts_.push_back(part);
  }
  glBindVertexArray(0);
}

GpuModel::~GpuModel() {
  for (Part& part : parts_) {
    glDeleteBuffers(1, &part.vbo);
    glDeleteBuffers(1, &part.ebo);
    glDeleteVertexArrays(1, &part.vao);
    if (part.texture) glDeleteTextures(1, &part.texture);
  }
}

}  // namespace engine
