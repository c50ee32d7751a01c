/*
 * Renders the 3D world into the window, one camera at a time. Draw clears the window, collects the
 * frame's items once and has Place pair them with cached GPU models and bounds; DrawFrom then runs
 * per camera through shadows, solid models nearest first, the ground plane, sky, see-through
 * models and billboards. The passes lean on shared state: inView points into placed, which points
 * into items, and each pass leaves the depth, cull and blend settings as the next one expects.
 * Uniforms common to a view go out in UseLit before DrawLit sends those of a single model.
 */
#include "engine/render/WorldRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/model/ModelBuilder.h"
#include "engine/model/ModelLibrary.h"
#include "engine/platform/Application.h"
#include "engine/render/BillboardRenderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuModel.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/SurfaceLibrary.h"
#include "engine/render/WorldShaders.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RenderSettings.h"

namespace engine {
namespace {

constexpr float kPlaneSize = 4000.0f;
constexpr float kShadowReach = 55.0f;  // metres either side of what the camera looks at
// Shadows are centred this far ahead of the eye rather than on it, so less of the shadow map is
// spent behind the camera.
constexpr float kFocusAhead = 25.0f;
// Farther than this many times its size, a model with a distant look is drawn with that: its
// fine detail would be a pixel or two.
constexpr float kDistantRatio = 30.0f;

// Rotates first, then moves. DrawFrom inverts the result to get from world space to camera space.
glm::mat4 PoseMatrix(glm::vec3 position, glm::quat rotation) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

// The main camera, else the first enabled one, then the rest in scene order.
std::vector<const Camera*> CamerasInDrawOrder() {
  std::vector<const Camera*> order;
  if (const Camera* main = Camera::main()) order.push_back(main);
  // Comparing with the front entry keeps the main camera from being listed twice. Without a main
  // camera the first enabled one lands in front, and Draw then treats it as the main view.
  for (const Camera* camera : FindObjectsOfType<Camera>())
    if (camera->enabled() && (order.empty() || camera != order.front())) order.push_back(camera);
  return order;
}

void SetVec3(GLint at, glm::vec3 v) { glUniform3f(at, v.x, v.y, v.z); }

// The lit shader with its uniform locations, looked up once at construction. A name the linked
// program does not use gives -1, which glUniform calls silently ignore.
struct LitProgram {
  GLuint id = 0;
  GLint model, normalMatrix, viewProjection, sunViewProjection, paint, textured, albedo, shadowMap,
      shadows, toSun, sunColour, skyAmbient, groundAmbient, fogColour, fogRange, cameraPosition,
      shadowTaps, shadowTexel, surfaced, normalMaps, surfaceAlbedo, surfaceNormal, tileMetres,
      exposure;

  LitProgram() {
    id = BuildGlProgram(shaders::kLitVertex, shaders::kLitFragment, "WorldRenderer");
    const auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    model = at("model");
    normalMatrix = at("normalMatrix");
    viewProjection = at("viewProjection");
    sunViewProjection = at("sunViewProjection");
    paint = at("paint");
    textured = at("textured");
    albedo = at("albedo");
    shadowMap = at("shadowMap");
    shadows = at("shadows");
    toSun = at("toSun");
    sunColour = at("sunColour");
    skyAmbient = at("skyAmbient");
    groundAmbient = at("groundAmbient");
    fogColour = at("fogColour");
    fogRange = at("fogRange");
    cameraPosition = at("cameraPosition");
    shadowTaps = at("shadowTaps");
    shadowTexel = at("shadowTexel");
    surfaced = at("surfaced");
    normalMaps = at("normalMaps");
    surfaceAlbedo = at("surfaceAlbedo");
    surfaceNormal = at("surfaceNormal");
    tileMetres = at("tileMetres");
    exposure = at("exposure");
  }
  ~LitProgram() { glDeleteProgram(id); }
};

}  // namespace

// Owns the GL objects and the per-frame lists. A GL context has to be current both when it is
// built and when it is destroyed.
struct WorldRenderer::Impl {
  LitProgram lit;
  GLuint depthProgram = 0, skyProgram = 0, skyVao = 0;
  GLint depthModel = -1, depthSun = -1, skyInverse = -1, skyZenith = -1, skyHorizon = -1,
        skyToSun = -1, skySunColour = -1, skyExposure = -1;
  SurfaceLibrary surfaces;
  // Made by the first shadow pass and remade when the quality setting asks for another size; null
  // until then.
  std::unique_ptr<ShadowMap> shadowMap;
  BillboardRenderer billboards;
  // Filled on first use, by model name. Each GpuModel sits behind its own pointer, so the
  // addresses kept in Placed stay good while the map grows.
  std::map<std::string, std::unique_ptr<GpuModel>> models;
  std::map<std::string, std::unique_ptr<GpuModel>> distantModels;  // null: none
  GpuModel plane{StandInModel("Plane")};
  // This frame's draw list with each item's model and bounds, and the main view's share of it
  // nearest first, so hidden pixels fail the depth test before they are shaded.
  struct Placed {
    // Points into items, so it holds only until the next Place.
    const DrawItem* item;
    const GpuModel* model;
    const GpuModel* distant;                 // its cheaper look, if it has one
    const SurfaceLibrary::Surface* surface;  // its generated material, if it has one
    BoundingSphere bounds;

    // The distance is measured to the surface of the bounding sphere. With a radius of 2 the
    // cheaper look takes over beyond 2 * 30 = 60; inside the sphere the distance is negative, so
    // the full model is used.
    const GpuModel& SeenFrom(float distance) const {
      return distant && distance > bounds.radius * kDistantRatio ? *distant : *model;
    }
    // Decides which pass an item belongs to: alpha 0.99 and up is drawn solid, anything lower is
    // blended and casts no shadow.
    bool SeeThrough() const { return item->paint.a < 0.99f; }
  };
  std::vector<DrawItem> items;
  std::vector<Placed> placed;
  // Distance from the eye to each bounding sphere, with a pointer into placed. Rebuilt for each
  // camera by NearestFirst and read again by DrawSeeThrough.
  std::vector<std::pair<float, const Placed*>> inView;
  const RenderQuality* quality = &RenderQuality::Current();
  glm::mat4 sunViewProjection{1.0f};
  bool shadowsOn = false;
  // When set, replaces the pose of the main view only; field of view, clip planes and screen area
  // still come from the camera.
  std::optional<Transform::Pose> watcherEye;

  Transform::Pose EyeOf(const Camera& camera, bool main) const {
    return main && watcherEye ? *watcherEye : camera.transform().WorldPose();
  }

  Impl() {
    depthProgram = BuildGlProgram(shaders::kDepthVertex, shaders::kDepthFragment, "Shadows");
    depthModel = glGetUniformLocation(depthProgram, "model");
    depthSun = glGetUniformLocation(depthProgram, "sunViewProjection");
    skyProgram = BuildGlProgram(shaders::kSkyVertex, shaders::kSkyFragment, "Sky");
    skyInverse = glGetUniformLocation(skyProgram, "inverseViewRotationProjection");
    skyZenith = glGetUniformLocation(skyProgram, "zenith");
    skyHorizon = glGetUniformLocation(skyProgram, "horizon");
    skyToSun = glGetUniformLocation(skyProgram, "toSun");
    skySunColour = glGetUniformLocation(skyProgram, "sunColour");
    skyExposure = glGetUniformLocation(skyProgram, "exposure");
    // The core profile refuses to draw without a vertex array bound, even for the sky, which has
    // no vertex attributes.
    glGenVertexArrays(1, &skyVao);
  }
  ~Impl() {
    glDeleteProgram(depthProgram);
    glDeleteProgram(skyProgram);
    glDeleteVertexArrays(1, &skyVao);
  }

  const GpuModel& Model(const std::string& name) {
    auto found = models.find(name);
    if (found == models.end())
      found = models.emplace(name, std::make_unique<GpuModel>(*ModelLibrary::Get(name))).first;
    return *found->second;
  }

  // A missing distant look is stored as null too, so the library is asked once per name and not on
  // each frame.
  const GpuModel* DistantModel(const std::string& name) {
    auto found = distantModels.find(name);
    if (found == distantModels.end()) {
      const auto distant = ModelLibrary::Distant(name);
      found = distantModels.emplace(name, distant ? std::make_unique<GpuModel>(*distant) : nullptr)
                  .first;
    }
    return found->second.get();
  }

  // The items must be in their final home before the loop, because placed stores their addresses.
  // Likewise placed must be complete before NearestFirst takes pointers into it.
  void Place(std::vector<DrawItem> collected) {
    items = std::move(collected);
    placed.clear();
    placed.reserve(items.size());
    for (const DrawItem& item : items) {
      const GpuModel& model = Model(item.model);
      placed.push_back({&item, &model, DistantModel(item.model), surfaces.ForModel(item.model),
                        BoundingSphere::Of(model.low(), model.high(), item.matrix)});
    }
  }

  glm::mat4 PlaneMatrix() const {
    // Below the arenas' own ground so the two never fight for depth.
    return glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, -0.07f, 0.0f}),
                      {kPlaneSize, 0.02f, kPlaneSize});
  }

  // Expects depthProgram to be in use with the sun's matrix already set, as RenderShadows does.
  void DrawDepth(const GpuModel& model, const glm::mat4& matrix) const {
    glUniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(matrix));
    for (const GpuModel::Batch& batch : model.batches()) {
      glBindVertexArray(batch.vao);
      glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
    }
  }

  void RenderShadows(const Camera& camera) {
    const int wanted = quality->shadowSize;
    if (!shadowMap || shadowMap->size() != wanted) shadowMap = std::make_unique<ShadowMap>(wanted);
    // If the map or the program could not be made, the frame goes on without shadows: UseLit
    // passes this flag to the shader.
    shadowsOn = shadowMap->ok() && depthProgram;
    if (!shadowsOn) return;
    const Transform::Pose eye = EyeOf(camera, true);
    // An eye at (0, 10, 0) looking level along +z gives (0, 10, 25), and flattening y then puts
    // the focus on the ground at (0, 0, 25).
    glm::vec3 focus = eye.position + eye.rotation * glm::vec3(0.0f, 0.0f, kFocusAhead);
    focus.y = 0.0f;
    // A scissor box left on would clip what is drawn into the shadow map; DrawFrom turns it on
    // again afterwards.
    glDisable(GL_SCISSOR_TEST);
    sunViewProjection = shadowMap->Begin(focus, RenderSettings::Current().toSun, kShadowReach);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(depthSun, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
    // Casters are culled against the sun's volume and not the camera's view, since something off
    // screen can still throw a shadow into it.
    const Frustum sunBox(sunViewProjection);
    // The cheaper look is used here at whatever distance, when there is one: a shadow shows just
    // the outline.
    for (const Placed& p : placed)
      if (p.item->castsShadow && !p.SeeThrough() &&
          sunBox.Touches(p.bounds.centre, p.bounds.radius))
        DrawDepth(p.distant ? *p.distant : *p.model, p.item->matrix);
    shadowMap->End();
  }

  // Needs UseLit first, for the program, the view's uniforms and the sampler units. Without a
  // surface the shader is told so and units 2 and 3 keep their old textures.
  void DrawLit(const GpuModel& model, const glm::mat4& matrix, glm::vec4 paint,
               const SurfaceLibrary::Surface* surface = nullptr) const {
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(lit.surfaced, surface ? 1 : 0);
    if (surface) {
      glUniform1f(lit.tileMetres, surface->metres);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, surface->albedo);
      glActiveTexture(GL_TEXTURE3);
      glBindTexture(GL_TEXTURE_2D, surface->normal);
      glActiveTexture(GL_TEXTURE0);
    }
    // The view mirrors z, so fronts wind clockwise on screen, unless the model is mirrored too.
    glFrontFace(glm::determinant(glm::mat3(matrix)) < 0.0f ? GL_CCW : GL_CW);
    // Under uneven scale, normals need the inverse transpose to stay perpendicular. Scaling x by 2
    // turns the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0),
    // whose dot product is still 0.
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(matrix));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
    glUniform4f(lit.paint, paint.r, paint.g, paint.b, paint.a);
    for (const GpuModel::Batch& batch : model.batches()) {
      glUniform1i(lit.textured, batch.texture ? 1 : 0);
      if (batch.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
      }
      glBindVertexArray(batch.vao);
      glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
    }
  }

  void DrawSky(const glm::mat4& projection, const glm::mat4& view) const {
    const RenderSettings& air = RenderSettings::Current();
    glm::mat4 rotationOnly = view;
    // Dropping the translation leaves just the view's rotation, so the sky does not shift as the
    // eye moves.
    rotationOnly[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    // Last of the opaque things and on the far plane: only pixels nothing covers are shaded.
    glDepthMask(GL_FALSE);
    // Depth is cleared to 1 and the sky lies at exactly that depth, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glUseProgram(skyProgram);
    glUniformMatrix4fv(skyInverse, 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(projection * rotationOnly)));
    SetVec3(skyZenith, air.skyZenith);
    SetVec3(skyHorizon, air.skyHorizon);
    SetVec3(skyToSun, glm::normalize(air.toSun));
    SetVec3(skySunColour, air.sunColour);
    glUniform1f(skyExposure, air.exposure);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Both settings must go back: the models rely on GL_LESS, and glClear obeys the depth mask, so
    // with it left off the next camera's depth clear would do nothing.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
  }

  // Run this after RenderShadows has settled shadowsOn and sunViewProjection, and again whenever
  // another program has been in use.
  void UseLit(const glm::mat4& viewProjection, glm::vec3 eye) const {
    const RenderSettings& air = RenderSettings::Current();
    glUseProgram(lit.id);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(lit.sunViewProjection, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
    // Texture units are fixed: 0 for a batch's own texture, 1 for the shadow map, 2 and 3 for a
    // surface's albedo and normal map.
    glUniform1i(lit.albedo, 0);
    glUniform1i(lit.shadowMap, 1);
    glUniform1i(lit.shadows, shadowsOn ? 1 : 0);
    glUniform1i(lit.shadowTaps, quality->shadowTaps);
    // One texel in texture coordinates, for example 1 / 2048. The check matters because shadowMap
    // can still be null when shadows are off.
    glUniform1f(lit.shadowTexel, shadowsOn ? 1.0f / static_cast<float>(shadowMap->size()) : 0.0f);
    glUniform1i(lit.surfaceAlbedo, 2);
    glUniform1i(lit.surfaceNormal, 3);
    glUniform1i(lit.normalMaps, quality->normalMaps ? 1 : 0);
    glUniform1f(lit.exposure, air.exposure);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowMap->texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    SetVec3(lit.toSun, glm::normalize(air.toSun));
    SetVec3(lit.sunColour, air.sunColour);
    SetVec3(lit.skyAmbient, air.skyAmbient);
    SetVec3(lit.groundAmbient, air.groundAmbient);
    // Fog takes the horizon's colour so that distant models fade into the sky behind them.
    SetVec3(lit.fogColour, air.skyHorizon);
    // Fog is pulled in to hide the edge of the draw distance. With a draw distance of 200, a fog
    // range of 150 to 400 becomes 100 to 200. The end is kept at least 1 past the start so the
    // range cannot be zero or negative.
    const float fogStart = std::min(air.fogStart, quality->drawDistance * 0.5f);
    const float fogEnd = std::min(air.fogEnd, quality->drawDistance);
    glUniform2f(lit.fogRange, fogStart, std::max(fogEnd, fogStart + 1.0f));
    SetVec3(lit.cameraPosition, eye);
  }

  // Returns the shared inView list, not a copy, so the next call overwrites it.
  const std::vector<std::pair<float, const Placed*>>& NearestFirst(const glm::mat4& viewProjection,
                                                                   glm::vec3 eye) {
    const Frustum view(viewProjection);
    inView.clear();
    // Sorting by the sphere's near side, a model 10 away with radius 3 counts as 7, which lets
    // large nearby models go first and hide more.
    for (const Placed& p : placed)
      if (view.Touches(p.bounds.centre, p.bounds.radius))
        inView.emplace_back(glm::distance(eye, p.bounds.centre) - p.bounds.radius, &p);
    std::sort(inView.begin(), inView.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return inView;
  }

  // Over everything solid, farthest first, blended, leaving depth alone; only the near
  // side of each shell shows.
  void DrawSeeThrough(const glm::mat4& viewProjection, glm::vec3 eye) {
    // Most frames have none: the lit program's set-up is not sent again for nothing.
    if (std::none_of(inView.begin(), inView.end(),
                     [](const auto& seen) { return seen.second->SeeThrough(); }))
      return;
    // The sky pass switched programs, so the lit one has to be selected again.
    UseLit(viewProjection, eye);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    // Walking the nearest-first list backwards gives the far-to-near order that blending needs,
    // without a second sort.
    for (auto p = inView.rbegin(); p != inView.rend(); ++p)
      if (p->second->SeeThrough())
        DrawLit(*p->second->model, p->second->item->matrix, p->second->item->paint);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  // withShadows also marks the main view, so it decides whether the eye set through SetEye
  // applies.
  void DrawFrom(const Camera& camera, bool withShadows) {
    const Rect pixels = camera.pixelRect();
    // Skips a camera with practically no area, which also keeps the aspect ratio below from
    // dividing by zero.
    if (pixels.width < 1.0f || pixels.height < 1.0f) return;
    // Clears what an earlier camera left, so a view without its own shadow pass does not sample
    // that camera's map.
    shadowsOn = false;
    if (withShadows) RenderShadows(camera);
    const auto x = static_cast<GLint>(pixels.x), y = static_cast<GLint>(pixels.y);
    const auto w = static_cast<GLsizei>(pixels.width), h = static_cast<GLsizei>(pixels.height);
    // The viewport does not limit glClear, the scissor box does. With it, a small view laid over
    // the main one resets depth in its own rectangle alone.
    glEnable(GL_SCISSOR_TEST);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    const Transform::Pose eye = EyeOf(camera, withShadows);
    // The camera looks along +z with +x to the right; GL views along -z.
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f}) *
                           glm::inverse(PoseMatrix(eye.position, eye.rotation));
    // The limits keep the projection usable: a field of view of 0 becomes 1 degree, and near and
    // far planes of 0 become 0.01 and 0.02. A far plane of 1000 with a draw distance of 300 ends
    // at 300.
    const glm::mat4 projection =
        glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)),
                         pixels.width / pixels.height, std::max(camera.nearClipPlane, 0.01f),
                         std::max(std::min(camera.farClipPlane, quality->drawDistance), 0.02f));
    const glm::mat4 viewProjection = projection * view;
    UseLit(viewProjection, eye.position);
    // Models are closed: faces turned away are hidden behind the near ones.
    glEnable(GL_CULL_FACE);
    for (const auto& [distance, p] : NearestFirst(viewProjection, eye.position))
      if (!p->SeeThrough())
        DrawLit(p->SeenFrom(distance), p->item->matrix, p->item->paint, p->surface);
    // The plane lies under the arena's own ground: drawn after it, it costs only what shows.
    DrawLit(plane, PlaneMatrix(), glm::vec4(RenderSettings::Current().groundAmbient * 1.6f, 1.0f));
    // The sky triangle must show whichever way it winds, and the last DrawLit may have left either
    // front-face setting.
    glDisable(GL_CULL_FACE);
    DrawSky(projection, view);
    DrawSeeThrough(viewProjection, eye.position);
    // The camera's right and up directions in world space let the billboards be turned towards the
    // viewer.
    billboards.Draw(viewProjection, eye.rotation * glm::vec3(1, 0, 0),
                    eye.rotation * glm::vec3(0, 1, 0), eye.position, quality->particleDensity);
  }
};

WorldRenderer::WorldRenderer() : impl_(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
WorldRenderer::~WorldRenderer() = default;

// Stays in force for later frames until called again; an empty value returns the main view to its
// camera's own pose.
void WorldRenderer::SetEye(std::optional<Transform::Pose> eye) { impl_->watcherEye = eye; }

void WorldRenderer::Draw(int pixelWidth, int pixelHeight) {
  glViewport(0, 0, pixelWidth, pixelHeight);
  // A scissor box still enabled would restrict the clear below to part of the window.
  glDisable(GL_SCISSOR_TEST);
  const glm::vec3 horizon = RenderSettings::Current().skyHorizon;
  glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // With no engine running, the frame is just the horizon colour.
  if (!Engine::HasCurrent()) return;
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Fetched anew each frame, so a changed quality setting takes effect at the next Draw.
  impl_->quality = &RenderQuality::Current();
  // Collected once and shared by the cameras; each does its own culling and sorting on it.
  impl_->Place(CollectDraws());
  bool first = true;
  // Only the main view gets shadows: the small views stay cheap.
  for (const Camera* camera : CamerasInDrawOrder()) {
    impl_->DrawFrom(*camera, first);
    first = false;
  }
  // The last camera left the scissor box on, which would clip whatever is drawn next into this
  // context.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace engine
