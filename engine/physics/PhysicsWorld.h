#pragma once

// The running engine's physics world behind Rigidbody and the colliders. Bullet inside:
// include only from .cpp files of engine/ and packages/.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {
class Collider;
class Transform;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

struct BodyState;

// An object's pose when physics last read or wrote it. The pose version answers most asks
// without building the matrix; the matrix tells a real move from a write of the same pose.
struct PoseStamp {
  glm::mat4 matrix{0.0f};
  std::uint64_t version = 0;
  // Takes the transform's pose; true when it differs from the one held.
  bool Take(const Transform& transform);
};

struct ColliderState {
  Collider* component = nullptr;
  std::uint64_t id = 0;  // orders contact pairs the same way on every run
  BuiltShape shape;
  glm::vec3 scale{0.0f};
  bool concaveAllowed = false;
  bool shapeStale = true;
  BodyState* body = nullptr;  // the body it belongs to; null when static
  bool trigger = false;
  // Static colliders and triggers are objects of their own; a body's solid colliders are
  // children of its compound shape.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  btTransform relative = btTransform::getIdentity();  // in the body object's frame
  PoseStamp placed;
  int layer = 0;
  bool dirty = false;
};

struct BodyState {
  Rigidbody* component = nullptr;
  std::uint64_t id = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty = std::make_unique<btEmptyShape>();
  std::vector<ColliderState*> solids;       // in the compound, in child order
  std::vector<ColliderState*> triggers;     // following the body
  std::vector<btActionInterface*> actions;  // run at the start of each step while awake
  PoseStamp written;                        // the object's pose when physics last placed it
  glm::vec3 previousPosition{0.0f};
  glm::vec3 currentPosition{0.0f};
  glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 velocityBeforeStep{0.0f};
  int layer = 0;
  bool active = false;  // wanted in the world
  bool inWorld = false;
  bool kinematic = false;
  bool dirty = false;
  bool needsRebuild = false;
};

// Who owns a Bullet collision object.
struct Owner {
  BodyState* body = nullptr;
  ColliderState* collider = nullptr;  // null for a body's compound
  int layer = 0;
  bool trigger = false;
};

int ValidLayer(int layer);
bool LayersCollide(int layer1, int layer2);
int LayersCollidingWith(int layer);

class PhysicsWorld {
 public:
  // The running engine's world, made and hooked to its fixed step on first use.
  static PhysicsWorld& Get();
  static PhysicsWorld* Existing();

  PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  ~PhysicsWorld();

  // Components join when enabled; changes are applied before the next step or query,
  // never while contacts are being dispatched. Forget is immediate (the component dies).
  void Join(Rigidbody& component);
  void Changed(Rigidbody& component);
  void Forget(Rigidbody& component);
  void Join(Collider& component);
  void Changed(Collider& component);
  void ShapeChanged(Collider& component);
  void Forget(Collider& component);
  void LayerMatrixChanged() { refreshAllProxies_ = true; }

  void Step(float seconds);
  void Flush();

  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
               int layerMask, bool includeTriggers, const Rigidbody* ignore = nullptr);
  // For many short rays inside one box (a car's wheels): the broadphase is asked once for the
  // objects whose bounds meet the box, then each ray is tested against that list only. A ray
  // must lie inside the box for the answer to equal the plain Raycast's.
  void ObjectsInBox(const btVector3& low, const btVector3& high,
                    std::vector<const btCollisionObject*>& found);
  bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
               int layerMask, bool includeTriggers, const Rigidbody* ignore,
               const std::vector<const btCollisionObject*>& among);
  // The first static collider the swept sphere meets.
  bool SphereCastStatic(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                        RaycastHit& hit, int layerMask);
  // Adds the colliders touching the sphere to the end of found.
  void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& found, int layerMask,
                     bool includeTriggers);

  // For packages that drive Bullet themselves (the vehicle).
  // The Bullet body of an enabled Rigidbody, pending changes applied; else null.
  btRigidBody* BulletBody(Rigidbody& component);
  // The action runs at the start of every step (before gravity and contacts) while the
  // owner's body is in the world and awake.
  void AddAction(Rigidbody& owner, btActionInterface& action);
  void RemoveAction(btActionInterface& action);

  static Owner OwnerOf(const btCollisionObject& object);
  static ColliderState* ColliderAt(const btCollisionObject& object, int childIndex);

 private:
  class PairFilter : public btOverlapFilterCallback {
   public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
  };

  static bool ShouldCollide(const Owner& a, const Owner& b);
  // A body of several solid colliders, told apart by the child index of each contact.
  static bool IsCompound(const btCollisionObject& object);
  static BodyState* FindOwner(const Collider& collider);
  void MarkDirty(BodyState& body);
  void MarkDirty(ColliderState& collider);
  void MarkTreeDirty(GameObject& root);
  void SettleBody(BodyState& body);
  void SettleCollider(ColliderState& collider);
  void Detach(ColliderState& collider);
  void RebuildShape(ColliderState& collider, glm::vec3 scale, bool concaveAllowed);
  void PlaceOwnObject(ColliderState& collider);
  void NeedsRebuild(BodyState& body);
  void Rebuild(BodyState& body);
  void ConfigureBody(BodyState& body);
  void RemoveBody(BodyState& body);
  static void RunActions(btDynamicsWorld* world, btScalar seconds);
  bool CastRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& hit,
               int layerMask, bool includeTriggers, const Rigidbody* ignore,
               const std::vector<const btCollisionObject*>* among);
  void RefreshProxy(btCollisionObject& object);
  void SyncTransforms();
  void SyncBody(BodyState& body);
  void SyncCollider(ColliderState& collider);
  void PlaceTriggers(BodyState& body);
  void BeforeStep(float seconds);
  void AfterStep();
  void WriteBack(BodyState& body);
  // Finds the pairs that started touching in this step and tells both sides.
  void ReportContacts();

  PairFilter filter_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<std::unique_ptr<BodyState>> bodies_;         // in joining order
  std::vector<std::unique_ptr<ColliderState>> colliders_;  // in joining order
  std::vector<BodyState*> dirtyBodies_;
  std::vector<ColliderState*> dirtyColliders_;
  // Shapes replaced during a flush; a body's old compound may point at them until rebuilt.
  std::vector<BuiltShape> retiredShapes_;
  std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;      // sorted
  std::vector<std::pair<std::uint64_t, std::uint64_t>> touchingNext_;  // filled each step
  std::vector<BodyState*> settlingBodies_;                             // kept for the flush
  std::vector<ColliderState*> settlingColliders_;
  std::uint64_t nextId_ = 1;
  bool dispatching_ = false;
  bool stepping_ = false;
  bool refreshAllProxies_ = false;
  bool rebuildsPending_ = false;  // some body's needsRebuild is set
};

}  // namespace engine::detail
