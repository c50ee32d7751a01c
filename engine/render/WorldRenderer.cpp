#include "engine/render/WorldRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/Camera.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec3 worldPosition;
void main() {
  vec4 world = model * vec4(position, 1.0);
  worldPosition = world.xyz;
  worldNormal = mat3(transpose(inverse(model))) * normal;
  gl_Position = viewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPosition;
uniform vec4 color;
uniform vec3 cameraPosition;
uniform vec3 skyColor;
uniform float hazeDistance;
out vec4 fragment;
const vec3 toLight = normalize(vec3(0.35, 0.9, -0.25));
void main() {
  float diffuse = max(dot(normalize(worldNormal), toLight), 0.0);
  vec3 lit = color.rgb * (0.38 + 0.7 * diffuse);
  // Distance haze hides the far clip and gives depth to flat colours.
  float haze = clamp(length(worldPosition - cameraPosition) / hazeDistance, 0.0, 0.7);
  fragment = vec4(mix(lit, skyColor, haze), color.a);
}
)";

const glm::vec3 kSky{0.55f, 0.72f, 0.86f};
const Color kWheelColor{0.12f, 0.12f, 0.13f, 1.0f};
const Color kPlaneColor{0.42f, 0.50f, 0.36f, 1.0f};
constexpr float kPlaneSize = 4000.0f;
constexpr int kCylinderSides = 16;
// Above 1 so the shader's lighting still leaves shots and blasts glowing.
const Color kMissileColor{1.6f, 1.3f, 0.7f, 1.0f};
const Color kBulletColor{1.7f, 1.6f, 0.9f, 1.0f};
const glm::vec3 kMissileSize{0.25f, 0.25f, 0.9f};
const glm::vec3 kBulletSize{0.08f, 0.08f, 1.2f};
// Fixed directions keep a cluster's shape the same frame to frame.
const glm::vec3 kPuffDirections[] = {{1, 0.6f, 0.2f},   {-0.8f, 0.9f, 0.5f}, {0.3f, 1.2f, -0.9f},
                                     {-0.4f, 0.3f, -1}, {0.9f, 0.2f, -0.6f}, {-1, 0.4f, -0.2f},
                                     {0.1f, 0.5f, 1},   {0.0f, 1.4f, 0.0f}};

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

void AddQuad(std::vector<Vertex>& out, glm::vec3 normal, glm::vec3 a, glm::vec3 b, glm::vec3 c,
             glm::vec3 d) {
  for (glm::vec3 p : {a, b, c, a, c, d}) out.push_back({p, normal});
}

// A unit cube about the origin.
std::vector<Vertex> CubeVertices() {
  std::vector<Vertex> out;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-0.5f, 0.5f}) {
      glm::vec3 n(0.0f);
      n[axis] = side * 2.0f;
      glm::vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const glm::vec3 centre = n * 0.5f;
      AddQuad(out, n, centre - u - v, centre + u - v, centre + u + v, centre - u + v);
    }
  }
  return out;
}

// A cylinder of diameter and width 1 about the x axis, as a wheel on its axle.
std::vector<Vertex> CylinderVertices() {
  std::vector<Vertex> out;
  const auto rim = [](int i) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCylinderSides;
    return glm::vec3(0.0f, 0.5f * std::cos(angle), 0.5f * std::sin(angle));
  };
  for (int i = 0; i < kCylinderSides; ++i) {
    const glm::vec3 a = rim(i), b = rim(i + 1);
    const glm::vec3 left(-0.5f, 0, 0), right(0.5f, 0, 0);
    AddQuad(out, glm::normalize(a + b), a + left, b + left, b + right, a + right);
    for (Vertex v :
         {Vertex{right, {1, 0, 0}}, Vertex{a + right, {1, 0, 0}}, Vertex{b + right, {1, 0, 0}},
          Vertex{left, {-1, 0, 0}}, Vertex{b + left, {-1, 0, 0}}, Vertex{a + left, {-1, 0, 0}}})
      out.push_back(v);
  }
  return out;
}

struct Mesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLsizei count = 0;

  void Upload(const std::vector<Vertex>& vertices) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    count = static_cast<GLsizei>(vertices.size());
  }
  void Release() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
  }
};

// Object size before its pose's scale: the box collider's, else the named mesh's bounds.
struct Extent {
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
};

Extent ExtentOf(const MeshRenderer& renderer) {
  if (const auto* box = renderer.GetComponent<BoxCollider>()) return {box->center(), box->size()};
  const auto mesh = MeshLibrary::Find(renderer.mesh);
  if (!mesh || mesh->vertices.empty()) return {};
  glm::vec3 low = mesh->vertices.front(), high = low;
  for (const glm::vec3& v : mesh->vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  return {(low + high) * 0.5f, high - low};
}

glm::mat4 PoseMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation), scale);
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

Color EffectColor(const std::string& name) {
  if (Contains(name, "xplosion") || Contains(name, "Effect")) return {1.5f, 0.75f, 0.2f, 1.0f};
  if (Contains(name, "moke")) return {0.55f, 0.55f, 0.57f, 1.0f};
  return {1.3f, 1.3f, 1.3f, 1.0f};
}

// Faces along the velocity; a body at rest keeps its own facing.
glm::quat HeadingOf(const Rigidbody& body, glm::quat fallback) {
  const glm::vec3 velocity = body.velocity();
  if (glm::length(velocity) < 1e-3f) return fallback;
  const glm::vec3 direction = glm::normalize(velocity);
  const glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(direction, up);
}

// The whole bounding sphere of the unit cube that `matrix` places lies past the draw distance.
bool BeyondDrawDistance(const glm::mat4& matrix, float radius, glm::vec3 eye,
                        const RenderQuality& quality) {
  const glm::vec3 centre(matrix * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  return glm::distance(centre, eye) - radius > quality.drawDistance;
}

// The main camera, else the first enabled one, then the rest in scene order.
std::vector<const Camera*> CamerasInDrawOrder() {
  std::vector<const Camera*> order;
  if (const Camera* main = Camera::main()) order.push_back(main);
  for (const Camera* camera : FindObjectsOfType<Camera>())
    if (camera->enabled() && (order.empty() || camera != order.front())) order.push_back(camera);
  return order;
}

}  // namespace

struct WorldRenderer::Impl {
  GLuint program = 0;
  GLint model = -1, viewProjection = -1, color = -1, cameraPosition = -1, skyColor = -1,
        hazeDistance = -1;
  Mesh cube;
  Mesh cylinder;

  Impl() {
    program = BuildGlProgram(kVertexShader, kFragmentShader, "WorldRenderer");
    model = glGetUniformLocation(program, "model");
    viewProjection = glGetUniformLocation(program, "viewProjection");
    color = glGetUniformLocation(program, "color");
    cameraPosition = glGetUniformLocation(program, "cameraPosition");
    skyColor = glGetUniformLocation(program, "skyColor");
    hazeDistance = glGetUniformLocation(program, "hazeDistance");
    cube.Upload(CubeVertices());
    cylinder.Upload(CylinderVertices());
  }
  ~Impl() {
    cube.Release();
    cylinder.Release();
    glDeleteProgram(program);
  }

  void DrawMesh(const Mesh& mesh, const glm::mat4& matrix, const Color& tint) const {
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform4f(color, tint.r, tint.g, tint.b, tint.a);
    glBindVertexArray(mesh.vao);
    glDrawArrays(GL_TRIANGLES, 0, mesh.count);
  }

  void DrawScene(glm::vec3 eye, const RenderQuality& quality) const {
    // Below the arenas' own ground so the two never fight for depth.
    const glm::mat4 plane = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, -0.06f, 0.0f}),
                                       {kPlaneSize, 0.02f, kPlaneSize});
    DrawMesh(cube, plane, kPlaneColor);
    for (const MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
      if (!renderer->enabled()) continue;
      const Transform::Pose pose = renderer->transform().WorldPose();
      const Extent extent = ExtentOf(*renderer);
      const glm::mat4 matrix =
          PoseMatrix(pose.position, pose.rotation, pose.scale) *
          glm::scale(glm::translate(glm::mat4(1.0f), extent.centre), extent.size);
      if (BeyondDrawDistance(matrix, 0.5f * glm::length(pose.scale * extent.size), eye, quality))
        continue;
      DrawMesh(cube, matrix, renderer->color);
    }
    for (const WheelCollider* wheel : FindObjectsOfType<WheelCollider>()) {
      if (!wheel->enabled()) continue;
      glm::vec3 position;
      glm::quat rotation;
      wheel->GetWorldPose(position, rotation);
      const float diameter = 2.0f * wheel->effectiveRadius();
      DrawMesh(cylinder, PoseMatrix(position, rotation, {diameter * 0.45f, diameter, diameter}),
               kWheelColor);
    }
    DrawProjectiles();
    DrawEffects(quality.effectPuffs);
  }

  void DrawProjectiles() const {
    for (const Rigidbody* body : FindObjectsOfType<Rigidbody>()) {
      const GameObject& object = body->gameObject();
      if (!object.GetComponent<SphereCollider>() || object.GetComponent<MeshRenderer>()) continue;
      const Transform::Pose pose = object.transform().WorldPose();
      DrawMesh(cube, PoseMatrix(pose.position, HeadingOf(*body, pose.rotation), kMissileSize),
               kMissileColor);
    }
    // Bullets move themselves without a body; the name is all the engine knows of them.
    Engine::Current().ForEachObject(
        [&](GameObject& object) {
          if (!object.name.starts_with("Bullet")) return;
          const Transform::Pose pose = object.transform().WorldPose();
          DrawMesh(cube, PoseMatrix(pose.position, pose.rotation, kBulletSize), kBulletColor);
        },
        false);
  }

  // Blended last and without depth writes so the puffs never hide each other.
  void DrawEffects(int puffs) const {
    if (puffs <= 0) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const ParticleSystem* particles : FindObjectsOfType<ParticleSystem>()) {
      const GameObject& object = particles->gameObject();
      // Effects laid out on a canvas belong to the HUD, not the world.
      if (!particles->isActiveAndEnabled() || !particles->isPlaying() ||
          object.GetComponent<RectTransform>())
        continue;
      DrawPuffs(object, particles->time() / std::max(particles->duration, 0.01f), puffs);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void DrawPuffs(const GameObject& object, float progress, int puffs) const {
    progress = std::clamp(progress, 0.0f, 1.0f);
    const glm::vec3 centre = object.transform().WorldPose().position;
    Color tint = EffectColor(object.name);
    tint.a = 0.85f * (1.0f - progress);
    const float spread = 0.3f + 2.2f * progress;
    const float size = 0.5f + 1.1f * progress;
    const int drawn = std::min(puffs, static_cast<int>(std::size(kPuffDirections)));
    for (const glm::vec3& direction : std::span(kPuffDirections, static_cast<std::size_t>(drawn))) {
      const glm::mat4 matrix =
          glm::scale(glm::translate(glm::mat4(1.0f), centre + glm::normalize(direction) * spread),
                     glm::vec3(size));
      DrawMesh(cube, matrix, tint);
    }
  }

  void DrawFrom(const Camera& camera) const {
    const Rect pixels = camera.pixelRect();
    if (pixels.width < 1.0f || pixels.height < 1.0f) return;
    const auto x = static_cast<GLint>(pixels.x), y = static_cast<GLint>(pixels.y);
    const auto w = static_cast<GLsizei>(pixels.width), h = static_cast<GLsizei>(pixels.height);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Transform::Pose eye = camera.transform().WorldPose();
    // The camera looks along +z with +x to the right; GL views along -z.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) *
                           glm::inverse(PoseMatrix(eye.position, eye.rotation, glm::vec3(1.0f)));
    const RenderQuality& quality = RenderQuality::Current();
    const float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    const float farPlane =
        std::max(std::min(camera.farClipPlane, quality.drawDistance), nearPlane * 2.0f);
    const glm::mat4 projection =
        glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)),
                         pixels.width / pixels.height, nearPlane, farPlane);
    const glm::mat4 viewProjectionMatrix = projection * view;
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjectionMatrix));
    glUniform3f(cameraPosition, eye.position.x, eye.position.y, eye.position.z);
    glUniform1f(hazeDistance, quality.drawDistance);
    DrawScene(eye.position, quality);
  }
};

WorldRenderer::WorldRenderer() : impl_(std::make_unique<Impl>()) {}

WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::Draw(int pixelWidth, int pixelHeight) {
  glViewport(0, 0, pixelWidth, pixelHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(kSky.r, kSky.g, kSky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!Engine::HasCurrent()) return;
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(impl_->program);
  glUniform3f(impl_->skyColor, kSky.r, kSky.g, kSky.b);
  for (const Camera* camera : CamerasInDrawOrder()) impl_->DrawFrom(*camera);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
