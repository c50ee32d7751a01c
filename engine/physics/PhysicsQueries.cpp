/*
 * Answers ray casts, static sphere sweeps and sphere overlaps against the Bullet world and turns
 * what Bullet finds into Colliders. A query checks its input, calls Flush before touching the
 * world, then passes Bullet a callback whose QueryFilter weighs layer, trigger and enabled state.
 * A ray takes its candidates from the broadphase, or from a list gathered earlier by ObjectsInBox,
 * and keeps the closest shape it strikes. Rays and sweeps work in fractions of the capped length,
 * which are scaled to a distance only at the end.
 */
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

// Bullet needs finite rays; nothing in a level is farther than this.
constexpr float kLongestRay = 100000.0f;

// Tests the layer's bit: a mask of 5 has bits 0 and 2 set, so layers 0 and 2 pass and layer 1 does
// not. The layer must be 0 to 31, since a wider shift is undefined.
bool InMask(int layerMask, int layer) {
  return (static_cast<std::uint32_t>(layerMask) & (1u << layer)) != 0;
}

// What a query counts, in two stages: Objects drops whole Bullet objects early, Accepts judges a
// single collider, which for a compound is done per child.
struct QueryFilter {
  int layerMask;
  bool includeTriggers;
  const Rigidbody* ignore;

  bool Objects(const btCollisionObject& object) const {
    const Owner owner = PhysicsWorld::OwnerOf(object);
    if (ignore && owner.body && owner.body->component == ignore) return false;
    // An object without one owning collider passes here; its colliders are judged one by one
    // later.
    return !owner.collider || Accepts(*owner.collider);
  }
  bool Accepts(const ColliderState& collider) const {
    // The enabled state is asked at query time, so a collider that was just switched off is left
    // out even if its shape is still in the world.
    return InMask(layerMask, collider.layer) && (includeTriggers || !collider.trigger) &&
           collider.component->isActiveAndEnabled();
  }
};

// Boxes and spheres, most of a level, are hit exactly; Bullet's own ray against a convex
// shape is approximate and misses a large ground box from a few centimetres above it.
bool RayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
            const btVector3& to, btScalar& fraction, btVector3& normal) {
  // In its own frame the box is axis-aligned, and a rigid pose keeps fractions along the ray, so
  // the result needs no conversion back.
  const btVector3 start = pose.invXform(from);
  const btVector3 path = pose.invXform(to) - start;
  const btVector3 half = box.getHalfExtentsWithMargin();
  // The ray is inside the box from its last entry into a pair of faces to its first exit from one.
  // With half extents of 0.5 and a ray from x = -2 to x = 2 through the middle, t0 is 1.5 / 4 =
  // 0.375 and t1 is 2.5 / 4 = 0.625, so it hits at 0.375, 1.5 units along, with normal -x. Since
  // leave starts at 1, a box beyond the ray's end is a miss.
  btScalar enter = -1.0f;
  btScalar leave = 1.0f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces would divide by almost zero. It misses if it starts outside
    // them; otherwise this axis sets no limit.
    if (std::abs(path[i]) < 1e-12f) {
      if (std::abs(start[i]) > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - start[i]) / path[i];
    btScalar t1 = (half[i] - start[i]) / path[i];
    // A ray running the negative way meets the high face first.
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0 || enter < 0.0f) return false;  // a ray from inside hits nothing
  btVector3 local(0.0f, 0.0f, 0.0f);
  // The normal looks back against the ray, along the axis entered last.
  local[axis] = path[axis] > 0.0f ? -1.0f : 1.0f;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

// Solves |offset + path * t| = r for the nearer root, with b as half the usual linear term. From 3
// units before the centre of a sphere of radius 1, along a path of 4 through it, a = 16, b = -12,
// c = 8 and the discriminant is 16, so t = (12 - 4) / 16 = 0.5, 2 units along.
bool RaySphere(const btSphereShape& sphere, const btTransform& pose, const btVector3& from,
               const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btVector3 path = to - from;
  const btVector3 offset = from - pose.getOrigin();
  const btScalar r = sphere.getRadius();
  const btScalar a = path.length2();
  const btScalar b = offset.dot(path);
  const btScalar c = offset.length2() - r * r;
  const btScalar discriminant = b * b - a * c;
  // A negative c means the ray starts inside, a miss just as for a box. A path of no length would
  // divide by zero.
  if (c < 0.0f || discriminant < 0.0f || a <= 0.0f) return false;
  const btScalar t = (-b - std::sqrt(discriminant)) / a;
  if (t < 0.0f || t > 1.0f) return false;
  fraction = t;
  normal = (offset + path * t) / r;
  return true;
}

// Bullet's test for the other shapes (capsules, hulls, triangle meshes).
class SingleShape : public btCollisionWorld::RayResultCallback {
 public:
  // Starting from the closest hit so far makes Bullet drop anything farther, so hasHit tells
  // whether this shape beat it.
  explicit SingleShape(btScalar closest) {
    m_closestHitFraction = closest;
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace
                 ? result.m_hitNormalLocal
                 : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
  btVector3 normal{0.0f, 0.0f, 0.0f};
};

// The closest accepted collider along a ray, each candidate object from the broadphase.
class ClosestRay : public btBroadphaseRayCallback {
 public:
  ClosestRay(const QueryFilter& filter, const btVector3& from, const btVector3& to)
      : filter_(filter), from_(from), to_(to) {
    // The broadphase walk reads these base members besides the two end points, so they must be set
    // before it starts. The direction has unit length, which makes m_lambda_max the ray's length
    // in world units.
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter_.Objects(object)) return true;
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!shape.isCompound()) {
      // Index -1 asks for the object's own collider rather than a compound child's.
      Test(object, shape, object.getWorldTransform(), PhysicsWorld::ColliderAt(object, -1));
      return true;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    // One compound can carry several colliders, so each child is tested in its own world pose and
    // the hit names the collider of that child.
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      Test(object, *compound.getChildShape(i),
           object.getWorldTransform() * compound.getChildTransform(i),
           PhysicsWorld::ColliderAt(object, i));
    return true;
  }

  // The broadphase's ray walk over a list gathered before: each object whose tree bounds the
  // ray meets, tested as the tree walk tests them (its bounds are looser than the object's, and
  // the object may have moved since they were set).
  void Visit(const std::vector<const btCollisionObject*>& objects) {
    for (const btCollisionObject* object : objects) {
      // The cast holds only while the world's broadphase is a btDbvtBroadphase. An object without
      // a proxy is not in the broadphase and is skipped.
      const auto* proxy = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle());
      if (!proxy || !proxy->leaf) continue;
      const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
      btScalar enter = 1.0f;
      if (btRayAabb2(from_, m_rayDirectionInverse, m_signs, bounds, enter, 0.0f, m_lambda_max))
        process(proxy);
    }
  }

  ColliderState* hit = nullptr;
  btScalar closest = 1.0f;
  btVector3 normal{0.0f, 0.0f, 0.0f};

 private:
  void Test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& pose,
            ColliderState* collider) {
    if (!collider || !filter_.Accepts(*collider)) return;
    btScalar fraction = 1.0f;
    btVector3 found;
    bool struck = false;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      struck = RayBox(static_cast<const btBoxShape&>(shape), pose, from_, to_, fraction, found);
    } else if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      struck =
          RaySphere(static_cast<const btSphereShape&>(shape), pose, from_, to_, fraction, found);
    } else if (AabbAhead(shape, pose)) {
      SingleShape single(closest);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                      btTransform(btQuaternion::getIdentity(), to_),
                                      const_cast<btCollisionObject*>(&object), &shape, pose,
                                      single);
      struck = single.hasHit();
      fraction = single.m_closestHitFraction;
      found = single.normal;
    }
    // Equal fractions keep the hit found first. Since closest starts at 1, a surface exactly at
    // the ray's end is not reported.
    if (!struck || fraction >= closest) return;
    closest = fraction;
    hit = collider;
    normal = found;
  }

  // The cheap test before Bullet's convex cast: the ray meets the shape's bounds before the
  // closest hit so far.
  bool AabbAhead(const btCollisionShape& shape, const btTransform& pose) const {
    btVector3 low;
    btVector3 high;
    shape.getAabb(pose, low, high);
    btScalar enter = closest;  // Bullet's test counts entries up to this fraction only
    btVector3 facing;
    return btRayAabb(from_, to_, low, high, enter, facing);
  }

  QueryFilter filter_;
  btVector3 from_;
  btVector3 to_;
};

class BoxCandidates : public btBroadphaseAabbCallback {
 public:
  explicit BoxCandidates(std::vector<const btCollisionObject*>& found) : found_(found) {}
  bool process(const btBroadphaseProxy* proxy) override {
    found_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

 private:
  std::vector<const btCollisionObject*>& found_;
};

class Overlaps : public btCollisionWorld::ContactResultCallback {
 public:
  Overlaps(const QueryFilter& filter, const btCollisionObject& probe, std::vector<Collider*>& found)
      : found_(found), first_(found.size()), filter_(filter), probe_(&probe) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.Objects(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                           int index0, const btCollisionObjectWrapper* wrap1, int,
                           int index1) override {
    // A positive distance is a gap between the shapes, not a touch.
    if (point.getDistance() > 0.0f) return 0.0f;
    // The probe may arrive as either side, so the other wrapper and its child index have to be
    // picked together.
    const bool probeFirst = wrap0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = probeFirst ? wrap1 : wrap0;
    ColliderState* collider =
        PhysicsWorld::ColliderAt(*other->getCollisionObject(), probeFirst ? index1 : index0);
    // One collider can report several points, hence the search for it. The iterator is made anew
    // on each call because push_back may move the vector's storage.
    const auto mine = found_.begin() + static_cast<std::ptrdiff_t>(first_);
    if (collider && filter_.Accepts(*collider) &&
        std::find(mine, found_.end(), collider->component) == found_.end())
      found_.push_back(collider->component);
    return 0.0f;
  }

 private:
  std::vector<Collider*>& found_;
  // Where this query's own results begin: with 3 colliders already in the caller's list it is 3,
  // and duplicates are looked for only from there on.
  std::size_t first_;
  QueryFilter filter_;
  const btCollisionObject* probe_;
};

// The closest hit of a swept sphere on colliders that stand still.
class ClosestStatic : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  ClosestStatic(const QueryFilter& filter, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), filter_(filter) {}

  // Stands in for Bullet's group and mask test. Requiring an owning collider here is what lets
  // SphereCastStatic use the collider of the struck object directly.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Owner owner =
        PhysicsWorld::OwnerOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return !owner.body && owner.collider && filter_.Accepts(*owner.collider);
  }

 private:
  QueryFilter filter_;
};

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, int layerMask, bool includeTriggers,
                           const Rigidbody* ignore) {
  return CastRay(origin, direction, maxDistance, hit, layerMask, includeTriggers, ignore, nullptr);
}

// Casts only against the listed objects. The box they were gathered from must cover the whole ray,
// or colliders outside it are missed, and the objects must still exist.
bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, int layerMask, bool includeTriggers,
                           const Rigidbody* ignore,
                           const std::vector<const btCollisionObject*>& among) {
  return CastRay(origin, direction, maxDistance, hit, layerMask, includeTriggers, ignore, &among);
}

// Replaces the contents of found with the objects whose broadphase bounds meet the box. Nothing is
// filtered yet, so one list can serve rays with different masks.
void PhysicsWorld::ObjectsInBox(const btVector3& low, const btVector3& high,
                                std::vector<const btCollisionObject*>& found) {
  Flush();
  found.clear();
  BoxCandidates gather(found);
  world_->getBroadphase()->aabbTest(low, high, gather);
}

bool PhysicsWorld::CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& hit, int layerMask, bool includeTriggers,
                           const Rigidbody* ignore,
                           const std::vector<const btCollisionObject*>* among) {
  // A NaN distance would come through std::min below as the length, so it is turned away here; an
  // infinite one is fine and is capped.
  if (!Finite(origin) || !Finite(direction) || glm::length(direction) < 1e-6f ||
      std::isnan(maxDistance)) {
    Log::Warning("Physics.Raycast: the ray needs a finite origin and a non-zero direction");
    return false;
  }
  // A ray with no length is a plain miss without a warning, and hit stays untouched.
  if (maxDistance <= 0.0f) return false;
  Flush();
  const float length = std::min(maxDistance, kLongestRay);
  const glm::vec3 unit = glm::normalize(direction);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  ClosestRay ray({layerMask, includeTriggers, ignore}, from, to);
  if (among)
    ray.Visit(*among);
  else
    world_->getBroadphase()->rayTest(from, to, ray);
  if (!ray.hit) return false;
  // The fraction belongs to the capped length, not to maxDistance: asked for 250000 with a hit at
  // 0.5, the distance is 50000.
  hit.distance = ray.closest * length;
  hit.point = origin + unit * hit.distance;
  hit.normal = glm::normalize(ToGlm(ray.normal));
  hit.collider = ray.hit->component;
  return true;
}

bool PhysicsWorld::SphereCastStatic(glm::vec3 origin, float radius, glm::vec3 direction,
                                    float maxDistance, RaycastHit& hit, int layerMask) {
  if (!Finite(origin) || !Finite(direction) || glm::length(direction) < 1e-6f ||
      !std::isfinite(radius) || radius <= 0.0f || std::isnan(maxDistance)) {
    Log::Warning(
        "Physics.SphereCastStatic: the sphere needs a finite origin, a non-zero direction and a "
        "positive radius");
    return false;
  }
  if (maxDistance <= 0.0f) return false;
  Flush();
  const float length = std::min(maxDistance, kLongestRay);
  const glm::vec3 unit = glm::normalize(direction);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  btSphereShape sphere(radius);
  ClosestStatic sweep({layerMask, false, nullptr}, from.getOrigin(), to.getOrigin());
  world_->convexSweepTest(&sphere, from, to, sweep);
  if (!sweep.hasHit()) return false;
  // This is the travel of the sphere's centre, while hit.point lies where the surfaces meet. With
  // radius 0.5, length 10 and a wall 3 units straight ahead, the fraction is 0.25 and the distance
  // 2.5.
  hit.distance = sweep.m_closestHitFraction * length;
  hit.point = ToGlm(sweep.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(sweep.m_hitNormalWorld));
  hit.collider = PhysicsWorld::ColliderAt(*sweep.m_hitCollisionObject, -1)->component;
  return true;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found,
                                 int layerMask, bool includeTriggers) {
  // A bad sphere leaves found as it was. Unlike the sweep, a radius of zero is allowed.
  if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
    Log::Warning("Physics.OverlapSphere: the sphere needs a finite centre and radius");
    return;
  }
  Flush();
  btSphereShape sphere(radius);
  // The probe is never added to the world, so steps and other queries do not meet it. It points to
  // the sphere above, which must outlive the contact test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  Overlaps overlaps({layerMask, includeTriggers, nullptr}, probe, found);
  world_->contactTest(&probe, overlaps);
}

}  // namespace engine::detail
