/*
 * Builds Bullet collision shapes from collider descriptions, with the object's scale multiplied
 * into the dimensions. Each build call checks its numbers, then fills built_, which Take hands
 * over. When input is refused, the shape stays null and the collider takes no part. Boxes, spheres
 * and capsules carry their centre in the offset, while meshes keep the identity offset because
 * their vertices already hold the position.
 */
#include "engine/physics/ShapeBuilder.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine::detail {
namespace {

// Bullet misbehaves with zero-sized shapes; this is a millimetre.
constexpr float kSmallest = 0.001f;
// Hulls grow by their margin; keep the gap small.
constexpr btScalar kHullMargin = 0.01f;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool ShapeBuilder::Usable(glm::vec3 center, float dimension, const char* what) {
  if (Finite(center) && std::isfinite(dimension) && Finite(scale_)) return true;
  Log::Error(std::string("Physics: the ") + what + " collider of '" + owner_ +
             "' has a size or centre that is not a number; it is left out");
  return false;
}

void ShapeBuilder::Place(glm::vec3 center) {
  built_.offset = btTransform(btQuaternion::getIdentity(), ToBt(center * scale_));
}

void ShapeBuilder::Box(glm::vec3 center, glm::vec3 size) {
  // One sum tests all three sizes, since a NaN or infinity in any of them leaves the sum
  // non-finite.
  if (!Usable(center, size.x + size.y + size.z, "box")) return;
  // Bullet takes half extents: a size of (2, 4, 1) at scale (1, 1, 3) gives (1, 2, 1.5).
  const glm::vec3 half = glm::max(glm::abs(size) * scale_ * 0.5f, glm::vec3(kSmallest));
  built_.shape = std::make_unique<btBoxShape>(ToBt(half));
  Place(center);
}

void ShapeBuilder::Sphere(glm::vec3 center, float radius) {
  if (!Usable(center, radius, "sphere")) return;
  // A sphere can't be stretched, so the largest scale wins: radius 0.5 at scale (1, 2, 3) becomes
  // 1.5.
  const float biggest = glm::max(scale_.x, glm::max(scale_.y, scale_.z));
  built_.shape = std::make_unique<btSphereShape>(std::max(std::abs(radius) * biggest, kSmallest));
  Place(center);
}

void ShapeBuilder::Capsule(glm::vec3 center, float radius, float height, int axis) {
  if (!Usable(center, radius + height, "capsule")) return;
  // The two axes across the capsule; the larger of their scales sets the radius. The axis must be
  // 0, 1 or 2, as it indexes the scale.
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  const float r = std::max(std::abs(radius) * std::max(scale_[a], scale_[b]), kSmallest);
  // The height includes both round caps, while Bullet wants only the part between them: radius 0.5
  // and height 2 leave 1. A height below two radii leaves 0, which is a sphere.
  const float cylinder = std::max(std::abs(height) * scale_[axis] - 2.0f * r, 0.0f);
  if (axis == 0)
    built_.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (axis == 2)
    built_.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  else
    built_.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  Place(center);
}

void ShapeBuilder::Mesh(const MeshData& mesh, bool convex) {
  if (mesh.vertices.empty()) {
    Log::Warning("Physics: the mesh collider of '" + owner_ + "' has no vertices");
    return;
  }
  for (const glm::vec3& v : mesh.vertices)
    if (!Usable(v, 0.0f, "mesh")) return;
  if (!convex && !allowConcave_) {
    Log::Warning("Physics: the non-convex mesh collider of '" + owner_ +
                 "' moves with a body, so it collides as its convex hull");
    convex = true;
  }
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which then runs once after the loop rather than
    // for every point.
    for (const glm::vec3& v : mesh.vertices) hull->addPoint(ToBt(v * scale_), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    built_.shape = std::move(hull);
    return;
  }
  // The first test is needed for an empty list, since 0 also divides by 3.
  if (mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0) {
    Log::Error("Physics: the mesh collider of '" + owner_ +
               "' needs three indices per triangle; it is left out");
    return;
  }
  auto triangles = std::make_unique<btTriangleMesh>();
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (a >= mesh.vertices.size() || b >= mesh.vertices.size() || c >= mesh.vertices.size()) {
      Log::Error("Physics: the mesh collider of '" + owner_ +
                 "' has an index past its vertices; it is left out");
      return;
    }
    triangles->addTriangle(ToBt(mesh.vertices[a] * scale_), ToBt(mesh.vertices[b] * scale_),
                           ToBt(mesh.vertices[c] * scale_));
  }
  // The shape keeps a plain pointer to the triangles, so they move into built_ along with it and
  // must outlive it.
  built_.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
  built_.triangles = std::move(triangles);
}

}  // namespace engine::detail
