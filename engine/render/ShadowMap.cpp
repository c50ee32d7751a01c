/*
 * Owns a depth texture and framebuffer that the scene is drawn into from the sun's side. A frame
 * calls Begin, draws the casters with the returned matrix, then calls End; ok() tells beforehand
 * whether the framebuffer exists. Construction, use and destruction need the OpenGL context
 * current.
 */
#include "engine/render/ShadowMap.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"

namespace engine {

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Hardware comparison gives a filtered edge from one lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  // There is no colour attachment to draw to or read from.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("Shadows are off: the shadow map's framebuffer is not complete");
    glDeleteFramebuffers(1, &framebuffer_);
    // Zero makes ok() false; the texture stays owned until the destructor.
    framebuffer_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

glm::mat4 ShadowMap::Begin(glm::vec3 focus, glm::vec3 toSun, float reach) {
  const glm::vec3 sun = glm::normalize(toSun);
  // Snapped to whole texels so shadow edges hold still while the camera moves.
  const float texel = 2.0f * reach / static_cast<float>(size_);
  // With reach 64 and size 2048 a texel is 0.0625, so 10.1 becomes 10.0625.
  focus = glm::floor(focus / texel) * texel;
  // lookAt needs an up vector that is not parallel to the view, which a sun overhead would make
  // it.
  const glm::vec3 up = std::abs(sun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(focus + sun * 150.0f, focus, up);
  const glm::mat4 projection = glm::ortho(-reach, reach, -reach, reach, 1.0f, 300.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away so that lit surfaces do not shadow themselves.
  glPolygonOffset(2.0f, 4.0f);
  return projection * view;
}

// The viewport keeps the map's size, so the next pass must set its own.
void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
