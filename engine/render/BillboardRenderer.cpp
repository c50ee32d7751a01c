/*
 * Draws particle quads with one buffer upload and two draw calls. The constructor builds the
 * shader program, the vertex layout and a generated puff texture. Each Draw collects the
 * billboards, expands them into one corner array with the blended ones first, and draws the two
 * ranges under different blend functions. The OpenGL context that owns these objects has to be
 * current in the constructor, in Draw and in the destructor.
 */
#include "engine/render/BillboardRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/Noise.h"
#include "engine/render/Particles.h"
#include "engine/render/WorldShaders.h"

namespace engine {
namespace {

constexpr int kPuffSize = 64;

// One vertex as it lies in the buffer. The attribute pointers in the constructor follow this
// layout, so a field changed here has to be changed there.
struct Corner {
  glm::vec3 position;
  glm::vec2 corner;
  glm::vec4 colour;
};

// White with a soft, slightly lumpy round edge in alpha.
std::vector<std::uint8_t> PuffPixels() {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(kPuffSize * kPuffSize * 4);
  for (int y = 0; y < kPuffSize; ++y)
    for (int x = 0; x < kPuffSize; ++x) {
      // Samples lie at texel centres: texel 0 gives 0.5 / 64 = 0.0078 and texel 63 gives 0.9922,
      // so the round shape is symmetric about 0.5.
      const float u = (static_cast<float>(x) + 0.5f) / kPuffSize,
                  v = (static_cast<float>(y) + 0.5f) / kPuffSize;
      // 0 in the middle and 1 at the middle of a side; near the corners it approaches 1.41, where
      // the clamp below brings alpha to 0.
      const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
      const float lumps = 0.8f + 0.4f * TilingFractal(u, v, 4, 3);
      // Before the noise, the core is solid up to r = 0.375, since (1 - 0.375) * 1.6 = 1, and
      // fades to 0 at r = 1. Squaring then softens the edge: 0.5 is stored as 63, not 127.
      const float alpha = std::clamp((1.0f - r) * 1.6f, 0.0f, 1.0f) * std::clamp(lumps, 0.0f, 1.0f);
      rgba.insert(rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(alpha * alpha * 255.0f)});
    }
  return rgba;
}

// The right and up vectors are half extents, as each is added on both sides of the centre: a right
// of length 1 makes a quad 2 wide.
void Append(std::vector<Corner>& out, const Billboard& b) {
  const glm::vec3 c = b.centre;
  const Corner k[4] = {{c - b.right - b.up, {-1, -1}, b.colour},
                       {c + b.right - b.up, {1, -1}, b.colour},
                       {c + b.right + b.up, {1, 1}, b.colour},
                       {c - b.right + b.up, {-1, 1}, b.colour}};
  // Two triangles share the diagonal from corner 0 to corner 2. There is no index buffer, so a
  // billboard costs six vertices, the number Draw reserves for.
  for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(k[i]);
}

}  // namespace

BillboardRenderer::BillboardRenderer() {
  program_ = BuildGlProgram(shaders::kBillboardVertex, shaders::kBillboardFragment, "Particles");
  viewProjectionAt_ = glGetUniformLocation(program_, "viewProjection");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Corner), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                        reinterpret_cast<const void*>(offsetof(Corner, corner)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Corner),
                        reinterpret_cast<const void*>(offsetof(Corner, colour)));
  glBindVertexArray(0);
  const std::vector<std::uint8_t> pixels = PuffPixels();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPuffSize, kPuffSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  // The texture has no mipmaps, and the default minifying filter wants them; without this line the
  // texture would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

BillboardRenderer::~BillboardRenderer() {
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void BillboardRenderer::Draw(const glm::mat4& viewProjection, glm::vec3 cameraRight,
                             glm::vec3 cameraUp, glm::vec3 cameraPosition, float density) {
  const BillboardBatch batch = CollectBillboards(cameraRight, cameraUp, cameraPosition, density);
  if ((batch.blended.empty() && batch.additive.empty()) || !program_) return;
  std::vector<Corner> corners;
  corners.reserve((batch.blended.size() + batch.additive.size()) * 6);
  for (const Billboard& b : batch.blended) Append(corners, b);
  // Also the first vertex of the additive range: 10 blended billboards make 60 vertices, so the
  // second draw starts at vertex 60.
  const auto blendedCount = static_cast<GLsizei>(corners.size());
  for (const Billboard& b : batch.additive) Append(corners, b);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Gives the buffer new storage of the size needed now, so the number of billboards may change
  // freely between calls.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(Corner)),
               corners.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // With depth writes on, a near quad would cut out the ones behind it that are drawn later, even
  // where it is transparent.
  glDepthMask(GL_FALSE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, blendedCount);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDrawArrays(GL_TRIANGLES, blendedCount, static_cast<GLsizei>(corners.size()) - blendedCount);
  // The depth mask also governs glClear, so leaving it off would stop the next clear of the depth
  // buffer from working.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
