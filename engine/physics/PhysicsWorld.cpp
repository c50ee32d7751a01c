/*
 * Runs a Bullet world that mirrors the engine's bodies and colliders and carries the results back
 * to their transforms. Component changes only mark states dirty; Flush later settles them, bodies
 * before colliders, and rebuilds the bodies whose set of solid shapes or settings changed. Step
 * then reads transforms moved from outside, applies drag, ticks Bullet once, writes awake bodies
 * back and reports contacts. PoseStamp lets the two directions share one transform without
 * mistaking physics' own writes for moves. Each Bullet object carries a tag and a state pointer,
 * from which the pair filter and the lookups find layer, trigger flag and owner.
 */
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/epsilon.hpp>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Static.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

// Held by shared_ptr so that the fixed-step hook can keep a weak_ptr to it.
Static<std::shared_ptr<PhysicsWorld>> current;

// Bullet makes and drops small blocks all through a step (contact algorithms for new pairs,
// islands, pair caches); they come from the engine's block pool instead of the heap. Bullet
// frees by address alone, so each block carries its size in front of it.
constexpr std::size_t kSizeHeader = 16;  // keeps the block's 16-byte alignment

// A request for 100 bytes takes 116 from the pool: 100 is written at the front and Bullet gets the
// address 16 bytes further on. The pool's block must itself be 16-byte aligned for the result to
// be.
void* BulletAllocate(std::size_t bytes) {
  auto* block = static_cast<std::byte*>(PoolAllocate(bytes + kSizeHeader));
  *reinterpret_cast<std::size_t*>(block) = bytes;
  return block + kSizeHeader;
}

void BulletFree(void* memory) {
  if (!memory) return;
  std::byte* block = static_cast<std::byte*>(memory) - kSizeHeader;
  // The pool is given the same total it was asked for, here 100 + 16 = 116 again.
  PoolFree(block, *reinterpret_cast<std::size_t*>(block) + kSizeHeader);
}

// Set before main, ahead of any Bullet object: a block must be freed by the allocator that
// made it.
const bool bulletUsesThePool = [] {
  btAlignedAllocSetCustom(BulletAllocate, BulletFree);
  return true;
}();

// The user index tells what the user pointer points at: a BodyState under kBodyTag, else a
// ColliderState. OwnerOf and ColliderAt cast on the strength of it, so both must be set together.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
constexpr btScalar kFriction = 0.8f;
// Far below Bullet's defaults, so a slowly rolling car is not frozen mid-hill.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;
const btVector3 kGravity(0.0f, -9.81f, 0.0f);

// Position and rotation only: a Bullet transform has no place for scale, which is built into the
// shapes instead.
btTransform ObjectPose(const Transform& transform) {
  return ToBt(transform.position(), transform.rotation());
}

// Bullet puts a body's origin at its centre of mass, the engine at the object's origin. With the
// centre at (0, -0.5, 0), an unrotated object at height 2 has its Bullet body at 1.5;
// BodyObjectPose undoes the shift and gives 2 again.
btTransform ComShift(const Rigidbody& component) {
  return btTransform(btQuaternion::getIdentity(), ToBt(component.centerOfMass()));
}

btTransform BodyObjectPose(const BodyState& body) {
  return body.body->getWorldTransform() * ComShift(*body.component).inverse();
}

// The collider's shape seen from the body's object. With both unrotated, a body at x = 10 and a
// collider at x = 12 with no shape offset give x = 2.
btTransform Relative(const btTransform& bodyObjectPose, const ColliderState& collider) {
  return bodyObjectPose.inverse() * ObjectPose(collider.component->transform()) *
         collider.shape.offset;
}

// The shortest path matters because q and -q are the same rotation, and a plain angle could call
// them far apart.
bool IsIdentity(const btTransform& transform) {
  return transform.getOrigin().length() < 1e-5f &&
         transform.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f;
}

// One convex collider centred on the centre of mass is used as it is: Bullet sweeps only
// convex bodies between steps, and a bare shape collides faster.
btCollisionShape* ShapeOf(const BodyState& body) {
  // Bullet needs some shape on every body, so one without solid colliders gets the empty shape and
  // touches nothing.
  if (body.solids.empty()) return body.empty.get();
  if (body.solids.size() == 1 && IsIdentity(body.compound->getChildTransform(0)))
    return body.solids.front()->shape.shape.get();
  return body.compound.get();
}

}  // namespace

bool PoseStamp::Take(const Transform& transform) {
  const std::uint64_t now = transform.poseVersion();
  if (now == version) return false;
  // The version is kept even if the matrix proves equal, so the next ask stops at the cheap test
  // above.
  version = now;
  const glm::mat4 moved = transform.localToWorldMatrix();
  if (moved == matrix) return false;
  matrix = moved;
  return true;
}

namespace {

bool SameScale(glm::vec3 a, glm::vec3 b) {
  // The tolerance grows with the first scale but never falls below 1e-4: for (3, 4, 0), whose
  // length is 5, each axis may differ by 5e-4. Without it, rounding in the matrices of rotated
  // objects would rebuild shapes again and again.
  return glm::all(glm::epsilonEqual(a, b, 1e-4f * glm::max(1.0f, glm::length(a))));
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject* object) {
  for (; object; object = object->parent())
    if (object == &ancestor) return true;
  return false;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  auto& slot = current.get();
  if (!slot) {
    slot = std::make_shared<PhysicsWorld>();
    std::weak_ptr<PhysicsWorld> world = slot;
    // The hook must not own the world: once the slot lets go of it, the lock fails and the hook
    // does nothing.
    Engine::Current().AddFixedStepHook([world](float seconds) {
      if (auto alive = world.lock()) alive->Step(seconds);
    });
  }
  return *slot;
}

// Null until Get has made the world; asking here never makes one.
PhysicsWorld* PhysicsWorld::Existing() { return current.get().get(); }

// The world keeps plain pointers to the other four parts and to filter_. They are declared before
// world_, so they are built first and destroyed last; keep that order.
PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
  world_->setGravity(kGravity);
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  // Static colliders only get new bounds when they are moved.
  world_->setForceUpdateAllAabbs(false);
  // The last argument asks for the call before each tick rather than after it, and this comes back
  // to RunActions as the world's user info.
  world_->setInternalTickCallback(&PhysicsWorld::RunActions, this, true);
}

PhysicsWorld::~PhysicsWorld() {
  // The states are declared after world_ and so die before it; everything must leave the world
  // first or it would be torn down holding dead pointers. Components may outlive the world, so
  // their state pointers are cleared too.
  for (auto& body : bodies_) {
    if (body->inWorld) world_->removeRigidBody(body->body.get());
    body->component->state_ = nullptr;
  }
  for (auto& collider : colliders_) {
    if (collider->inWorld) world_->removeCollisionObject(collider->object.get());
    collider->component->state_ = nullptr;
  }
}

BodyState* PhysicsWorld::FindOwner(const Collider& collider) {
  // The nearest enabled body decides, starting at the collider's own object; disabled ones are
  // passed over. If that body has not settled yet the search still ends with null, and SettleBody
  // marks the colliders again once it becomes active.
  for (const GameObject* object = &collider.gameObject(); object; object = object->parent())
    if (auto* body = object->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled())
      return body->state_ && body->state_->active ? body->state_ : nullptr;
  return nullptr;
}

// ---- joining and leaving ----

void PhysicsWorld::Join(Rigidbody& component) {
  // Joining again keeps the existing state and only marks it. A new body starts on its empty shape
  // and takes the velocities stored in the component, which Forget saves there.
  if (!component.state_) {
    auto state = std::make_unique<BodyState>();
    state->component = &component;
    state->id = nextId_++;
    btRigidBody::btRigidBodyConstructionInfo info(component.mass(), nullptr, state->empty.get());
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(state.get());
    state->body->setUserIndex(kBodyTag);
    state->body->setLinearVelocity(ToBt(component.velocity_));
    state->body->setAngularVelocity(ToBt(component.angularVelocity_));
    component.state_ = state.get();
    bodies_.push_back(std::move(state));
  }
  MarkDirty(*component.state_);
}

void PhysicsWorld::Changed(Rigidbody& component) {
  if (component.state_) MarkDirty(*component.state_);
}

void PhysicsWorld::Forget(Rigidbody& component) {
  BodyState* body = component.state_;
  if (!body) return;
  RemoveBody(*body);
  body->actions.clear();
  for (ColliderState* collider : body->solids) {
    // The link is cut by hand because Detach would erase from the very list being walked. Marked
    // dirty, the collider looks for another owner at the next flush or becomes static.
    collider->body = nullptr;
    MarkDirty(*collider);
  }
  for (ColliderState* collider : body->triggers) {
    collider->body = nullptr;
    MarkDirty(*collider);
  }
  component.velocity_ = ToGlm(body->body->getLinearVelocity());
  component.angularVelocity_ = ToGlm(body->body->getAngularVelocity());
  component.state_ = nullptr;
  // The dirty list holds plain pointers, so the state must leave it before it is destroyed.
  std::erase(dirtyBodies_, body);
  std::erase_if(bodies_, [body](const auto& owned) { return owned.get() == body; });
}

void PhysicsWorld::Join(Collider& component) {
  if (!component.state_) {
    auto state = std::make_unique<ColliderState>();
    state->component = &component;
    state->id = nextId_++;
    component.state_ = state.get();
    colliders_.push_back(std::move(state));
  }
  MarkDirty(*component.state_);
}

void PhysicsWorld::Changed(Collider& component) {
  if (component.state_) MarkDirty(*component.state_);
}

void PhysicsWorld::ShapeChanged(Collider& component) {
  if (!component.state_) return;
  component.state_->shapeStale = true;
  MarkDirty(*component.state_);
}

void PhysicsWorld::Forget(Collider& component) {
  ColliderState* collider = component.state_;
  if (!collider) return;
  // The body's compound points at the dying shape: take the body out until it is rebuilt.
  if (BodyState* body = collider->body; body && !collider->trigger && body->inWorld) {
    world_->removeRigidBody(body->body.get());
    body->inWorld = false;
  }
  // For a solid collider this also asks for a rebuild, which puts the body back in the world at
  // the next flush with the remaining shapes.
  Detach(*collider);
  component.state_ = nullptr;
  std::erase(dirtyColliders_, collider);
  std::erase_if(colliders_, [collider](const auto& owned) { return owned.get() == collider; });
}

void PhysicsWorld::MarkDirty(BodyState& body) {
  // The flag keeps a state in the list at most once, however many changes arrive before the flush.
  if (body.dirty) return;
  body.dirty = true;
  dirtyBodies_.push_back(&body);
}

void PhysicsWorld::MarkDirty(ColliderState& collider) {
  if (collider.dirty) return;
  collider.dirty = true;
  dirtyColliders_.push_back(&collider);
}

void PhysicsWorld::MarkTreeDirty(GameObject& root) {
  root.ForEachComponentInChildren<Collider>(
      [this](Collider& collider) {
        if (collider.state_) MarkDirty(*collider.state_);
      },
      true);
}

// ---- applying changes ----

void PhysicsWorld::Flush() {
  // Vehicles cast rays from inside the step; nothing may change under Bullet's feet.
  if (dispatching_ || stepping_) return;
  // Settling may mark more states, so the rounds go on until both lists are empty. Colliders
  // marked by a body are taken in the same round, since their list is swapped only after the
  // bodies are done.
  while (!dirtyBodies_.empty() || !dirtyColliders_.empty()) {
    // Settling a body can move colliders to or from it, so bodies go first. The lists swap
    // with kept ones, so flushing allocates nothing once they have grown.
    std::swap(settlingBodies_, dirtyBodies_);
    // After the swap this holds the pointers of the previous round; clearing drops them but keeps
    // the capacity.
    dirtyBodies_.clear();
    for (BodyState* body : settlingBodies_) {
      // Cleared before settling, so that a mark made meanwhile is queued for the next round
      // instead of being lost.
      body->dirty = false;
      SettleBody(*body);
    }
    std::swap(settlingColliders_, dirtyColliders_);
    dirtyColliders_.clear();
    for (ColliderState* collider : settlingColliders_) {
      collider->dirty = false;
      SettleCollider(*collider);
    }
  }
  // In joining order, but only when some body waits: queries flush, and they are many.
  if (std::exchange(rebuildsPending_, false))
    for (auto& body : bodies_)
      if (body->needsRebuild) Rebuild(*body);
  // Only now may the old shapes go: the rebuilds above have given the waiting bodies new compounds
  // that no longer point at them.
  retiredShapes_.clear();
  retiredCompounds_.clear();
}

void PhysicsWorld::SettleBody(BodyState& body) {
  Rigidbody& component = *body.component;
  const bool wanted = component.isActiveAndEnabled();
  const bool changedHands = wanted != body.active;
  const bool kinematicChanged = body.kinematic != component.isKinematic();
  // Must be set before the colliders settle, because FindOwner accepts only active bodies.
  body.active = wanted;
  if (!wanted) RemoveBody(body);
  // Colliders below may change hands; meshes may switch between exact and hull.
  if (changedHands || kinematicChanged) MarkTreeDirty(component.gameObject());
  if (wanted)
    NeedsRebuild(body);
  else
    body.needsRebuild = false;
}

void PhysicsWorld::NeedsRebuild(BodyState& body) {
  // Both flags are needed: Flush looks at the bodies only when the world-wide one is set, then
  // picks them by their own.
  body.needsRebuild = true;
  rebuildsPending_ = true;
}

void PhysicsWorld::SettleCollider(ColliderState& collider) {
  // A collider is taken out and placed afresh whatever changed, since its owner, its trigger flag
  // or its shape may all be different now. A disabled one simply stays out.
  Detach(collider);
  Collider& component = *collider.component;
  if (!component.isActiveAndEnabled()) return;
  BodyState* owner = FindOwner(component);
  const glm::vec3 scale = LossyScale(component.transform().localToWorldMatrix());
  // Bullet's triangle meshes suit only objects the solver does not move, so a collider under a
  // dynamic body must do without them. Switching a body to or from kinematic therefore rebuilds
  // such shapes.
  const bool concaveAllowed = !owner || owner->component->isKinematic();
  if (collider.shapeStale || !SameScale(scale, collider.scale) ||
      concaveAllowed != collider.concaveAllowed)
    RebuildShape(collider, scale, concaveAllowed);
  // The component may build no shape at all; the collider then stays detached until something
  // marks it again.
  if (!collider.shape.shape) return;
  collider.layer = ValidLayer(component.gameObject().layer);
  collider.trigger = component.isTrigger();
  collider.body = owner;
  if (!owner) {
    PlaceOwnObject(collider);
    return;
  }
  (collider.trigger ? owner->triggers : owner->solids).push_back(&collider);
  NeedsRebuild(*owner);
}

void PhysicsWorld::Detach(ColliderState& collider) {
  if (collider.inWorld) {
    world_->removeCollisionObject(collider.object.get());
    collider.inWorld = false;
  }
  BodyState* body = std::exchange(collider.body, nullptr);
  if (!body) return;
  // Only solids are children of the compound, so only their leaving calls for a rebuild. Triggers
  // are separate objects and can go without disturbing the body.
  if (std::erase(body->solids, &collider) > 0) NeedsRebuild(*body);
  std::erase(body->triggers, &collider);
}

void PhysicsWorld::RebuildShape(ColliderState& collider, glm::vec3 scale, bool concaveAllowed) {
  // A body's compound may still point at the old shape until the body is rebuilt.
  retiredShapes_.push_back(std::move(collider.shape));
  ShapeBuilder builder(scale, concaveAllowed, collider.component->gameObject().name);
  collider.component->BuildShape(builder);
  collider.shape = builder.Take();
  if (collider.shape.shape) collider.shape.shape->setUserPointer(&collider);
  // Scale and the concave choice are kept as the shape was built with them; SettleCollider
  // compares against them to skip needless builds.
  collider.scale = scale;
  collider.concaveAllowed = concaveAllowed;
  collider.shapeStale = false;
}

void PhysicsWorld::PlaceOwnObject(ColliderState& collider) {
  // The object is made once and reused, so everything that depends on the owner or the trigger
  // flag is set anew below. It must be out of the world on entry.
  if (!collider.object) {
    collider.object = std::make_unique<btCollisionObject>();
    collider.object->setUserPointer(&collider);
    collider.object->setUserIndex(kColliderTag);
    collider.object->setFriction(kFriction);
  }
  btCollisionObject& object = *collider.object;
  object.setCollisionShape(collider.shape.shape.get());
  int flags = object.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (collider.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger riding on a body moves with it, like a kinematic object.
  flags |=
      collider.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object.setCollisionFlags(flags);
  object.forceActivationState(collider.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const Transform& transform = collider.component->transform();
  // A riding trigger is placed from the Bullet body, not from its own transform, so relative must
  // already have been worked out by Rebuild.
  object.setWorldTransform(collider.body ? BodyObjectPose(*collider.body) * collider.relative
                                         : ObjectPose(transform) * collider.shape.offset);
  // Stamped so that the next SyncCollider does not take this placement for a move.
  collider.placed.Take(transform);
  world_->addCollisionObject(&object);
  collider.inWorld = true;
}

// The btRigidBody itself is kept and only its shape and settings are replaced, so its velocity
// carries over. It leaves the world meanwhile because Bullet sorts bodies by their flags and
// bounds when they are added.
void PhysicsWorld::Rebuild(BodyState& body) {
  body.needsRebuild = false;
  if (body.inWorld) {
    world_->removeRigidBody(body.body.get());
    body.inWorld = false;
  }
  if (!body.active) return;
  Rigidbody& component = *body.component;
  const Transform& transform = component.transform();
  const btTransform objectPose = ObjectPose(transform);
  const btTransform com = ComShift(component);
  auto compound = std::make_unique<btCompoundShape>();
  for (ColliderState* collider : body.solids) {
    collider->relative = Relative(objectPose, *collider);
    // Children are placed relative to the centre of mass. With the centre at (0, -0.5, 0), a
    // collider at the object's origin becomes a child at (0, 0.5, 0).
    compound->addChildShape(com.inverse() * collider->relative, collider->shape.shape.get());
  }
  for (ColliderState* collider : body.triggers)
    collider->relative = Relative(objectPose, *collider);
  // The rigid body still points at the old compound until the new shape is set, so it is retired
  // rather than destroyed here.
  if (body.compound) retiredCompounds_.push_back(std::move(body.compound));
  body.compound = std::move(compound);
  body.body->setCollisionShape(ShapeOf(body));
  body.layer = ValidLayer(component.gameObject().layer);
  // Comes after the shape is set, since inertia and sweep sizes are measured from it, and before
  // the body is added, since Bullet reads the static and kinematic flags then.
  ConfigureBody(body);
  body.body->setCenterOfMassTransform(objectPose * com);
  world_->addRigidBody(body.body.get());
  body.inWorld = true;
  body.written.Take(transform);
  // Both poses start equal, so the pair shows no movement across a rebuild.
  body.previousPosition = body.currentPosition = transform.position();
  body.previousRotation = body.currentRotation = transform.rotation();
  PlaceTriggers(body);
}

void PhysicsWorld::ConfigureBody(BodyState& body) {
  const Rigidbody& component = *body.component;
  btRigidBody& rigid = *body.body;
  body.kinematic = component.isKinematic();
  int flags = rigid.getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (body.kinematic) {
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // A solid ball has inertia 2/5 · m · r², which for a radius of 0.5 is 0.1 · m: a mass of 10
    // gives 1 on each axis.
    btVector3 inertia(1.0f, 1.0f, 1.0f);
    inertia *= 0.1f * component.mass();  // a ball of 1 m until it has a shape
    if (!body.solids.empty())
      rigid.getCollisionShape()->calculateLocalInertia(component.mass(), inertia);
    rigid.setMassProps(component.mass(), inertia);
    // The body may have lost its support or gained a shape, so it starts awake with its sleep
    // timer at zero.
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0.0f);
  }
  // setMassProps marks a massless body static; a kinematic one must not be.
  rigid.setCollisionFlags(flags);
  // Without this flag, adding the body to the world would overwrite its own gravity with the
  // world's, and useGravity would have no effect.
  rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid.setGravity(component.useGravity() && !body.kinematic ? kGravity
                                                             : btVector3(0.0f, 0.0f, 0.0f));
  rigid.setDamping(0.0f, 0.0f);  // drag is applied per step, as a rate
  rigid.setSleepingThresholds(kSleepLinear, kSleepAngular);
  rigid.setFriction(kFriction);
  // A threshold of zero leaves Bullet's sweep between steps switched off.
  btScalar threshold = 0.0f;
  btScalar radius = 0.0f;
  if (component.collisionDetectionMode() != CollisionDetectionMode::Discrete &&
      !body.solids.empty()) {
    btVector3 low;
    btVector3 high;
    rigid.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    // Bounds of 2 by 1 by 4 have half sizes 1, 0.5 and 2, so the smallest is 0.5. The swept sphere
    // gets radius 0.45, and sweeping begins when one step moves the body more than 0.5 in
    // Continuous mode, or 0.25 in the remaining modes.
    const btScalar smallest = half[half.minAxis()];
    radius = smallest * 0.9f;
    threshold = component.collisionDetectionMode() == CollisionDetectionMode::Continuous
                    ? smallest
                    : smallest * 0.5f;
  }
  rigid.setCcdMotionThreshold(threshold);
  rigid.setCcdSweptSphereRadius(radius);
  rigid.updateInertiaTensor();
}

void PhysicsWorld::RemoveBody(BodyState& body) {
  if (body.inWorld) {
    world_->removeRigidBody(body.body.get());
    body.inWorld = false;
  }
  // The triggers stay in the body's list with only their objects removed; PlaceTriggers adds them
  // again if the body returns.
  for (ColliderState* collider : body.triggers)
    if (collider->inWorld) {
      world_->removeCollisionObject(collider->object.get());
      collider->inWorld = false;
    }
}

void PhysicsWorld::RefreshProxy(btCollisionObject& object) {
  if (!object.getBroadphaseHandle()) return;
  // Bullet asks the filter only when a pair forms. Making the proxy anew drops the old pairs, so
  // they are judged again by the present layers.
  world_->refreshBroadphaseProxy(&object);
  object.activate();  // a sleeping body would hang where its old contacts held it
}

// ---- the step ----

void PhysicsWorld::Step(float seconds) {
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0.0f)) return;
  Flush();
  SyncTransforms();
  // SyncTransforms marks colliders that were rescaled or moved to another parent; they must be
  // settled before Bullet runs.
  Flush();
  BeforeStep(seconds);
  stepping_ = true;
  // With zero substeps Bullet uses no time accumulator and makes a single tick of exactly this
  // length.
  world_->stepSimulation(seconds, 0, seconds);
  stepping_ = false;
  AfterStep();
  ReportContacts();
  Flush();
}

void PhysicsWorld::SyncTransforms() {
  if (std::exchange(refreshAllProxies_, false)) {
    auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) RefreshProxy(*objects[i]);
  }
  // Bodies take their new poses first, so that the triggers placed at the end follow them.
  for (auto& body : bodies_)
    if (body->inWorld) SyncBody(*body);
  for (auto& collider : colliders_) SyncCollider(*collider);
  for (auto& body : bodies_)
    if (body->inWorld) PlaceTriggers(*body);
}

void PhysicsWorld::SyncBody(BodyState& body) {
  Rigidbody& component = *body.component;
  if (const int layer = ValidLayer(component.gameObject().layer); layer != body.layer) {
    body.layer = layer;
    RefreshProxy(*body.body);
  }
  const Transform& transform = component.transform();
  // False after physics' own WriteBack, which stamps the pose it wrote; only a move from outside
  // goes further.
  if (!body.written.Take(transform)) return;
  const btTransform pose = ObjectPose(transform) * ComShift(component);
  if (body.kinematic) {
    body.body->setWorldTransform(pose);  // Bullet derives the push velocity from the move
    return;
  }
  // Unlike the kinematic case this also resets the pose Bullet interpolates from, so the jump is a
  // teleport and adds no velocity. The body is woken, and both poses are set equal so that the
  // jump is not seen as motion.
  body.body->setCenterOfMassTransform(pose);
  body.body->activate(true);
  body.previousPosition = body.currentPosition = transform.position();
  body.previousRotation = body.currentRotation = transform.rotation();
}

void PhysicsWorld::SyncCollider(ColliderState& collider) {
  const GameObject& object = collider.component->gameObject();
  const int layer = ValidLayer(object.layer);
  if (layer != collider.layer) {
    collider.layer = layer;
    if (collider.inWorld) RefreshProxy(*collider.object);
  }
  // A collider with a body gets its place from that body, so the only question here is whether it
  // still sits beneath it. If not, settling finds its new owner.
  if (collider.body) {
    if (!IsAncestorOrSelf(collider.body->component->gameObject(), &object)) MarkDirty(collider);
    return;
  }
  if (!collider.inWorld) return;
  if (!collider.placed.Take(object.transform())) return;
  // Scale is part of the shape, so a change needs a full settle; a plain move needs only the new
  // pose and bounds.
  if (!SameScale(LossyScale(collider.placed.matrix), collider.scale)) {
    MarkDirty(collider);
    return;
  }
  collider.object->setWorldTransform(ObjectPose(object.transform()) * collider.shape.offset);
  // Bullet refreshes bounds by itself only for active objects here, so a moved static collider has
  // to ask.
  world_->updateSingleAabb(collider.object.get());
}

void PhysicsWorld::PlaceTriggers(BodyState& body) {
  for (ColliderState* collider : body.triggers) {
    if (!collider->inWorld) {
      PlaceOwnObject(*collider);
      continue;
    }
    collider->object->setWorldTransform(BodyObjectPose(body) * collider->relative);
    world_->updateSingleAabb(collider->object.get());
  }
}

void PhysicsWorld::BeforeStep(float seconds) {
  for (auto& state : bodies_) {
    BodyState& body = *state;
    if (!body.inWorld) continue;
    btRigidBody& rigid = *body.body;
    body.velocityBeforeStep = ToGlm(rigid.getLinearVelocity());
    body.previousPosition = body.currentPosition;
    body.previousRotation = body.currentRotation;
    if (body.kinematic || !rigid.isActive()) continue;
    const Rigidbody& component = *body.component;
    // Dividing keeps drag stable: at speed 10, drag 2 and a step of 0.02 the result is 10 / 1.04,
    // about 9.62. However large the drag, the velocity shrinks toward zero and never turns round.
    rigid.setLinearVelocity(rigid.getLinearVelocity() / (1.0f + component.drag() * seconds));
    rigid.setAngularVelocity(rigid.getAngularVelocity() /
                             (1.0f + component.angularDrag() * seconds));
  }
}

void PhysicsWorld::AfterStep() {
  for (auto& state : bodies_) {
    BodyState& body = *state;
    if (!body.inWorld) continue;
    // Sleeping bodies have not moved, and kinematic ones are led by their transforms, so neither
    // is written back.
    if (!body.kinematic && body.body->isActive()) {
      const btVector3 spin = body.body->getAngularVelocity();
      const btScalar limit = body.component->maxAngularVelocity();
      if (spin.length() > limit) body.body->setAngularVelocity(spin.normalized() * limit);
      WriteBack(body);
    }
    PlaceTriggers(body);
  }
}

void PhysicsWorld::WriteBack(BodyState& body) {
  const btTransform pose = BodyObjectPose(body);
  Transform& transform = body.component->transform();
  body.currentPosition = ToGlm(pose.getOrigin());
  body.currentRotation = glm::normalize(ToGlm(pose.getRotation()));
  transform.SetPosition(body.currentPosition);
  transform.SetRotation(body.currentRotation);
  // Stamped after both setters, or the next SyncBody would take this write for a move from outside
  // and teleport the body.
  body.written.Take(transform);
}

// ---- for packages ----

btRigidBody* PhysicsWorld::BulletBody(Rigidbody& component) {
  // Inside a step this flush does nothing. The pointer outlasts rebuilds, which keep the same
  // btRigidBody, but not Forget.
  Flush();
  return component.state_ && component.state_->inWorld ? component.state_->body.get() : nullptr;
}

void PhysicsWorld::AddAction(Rigidbody& owner, btActionInterface& action) {
  Flush();
  BodyState* body = owner.state_;
  if (!body) {
    Log::Warning("Physics: an action was refused because the body of '" + owner.gameObject().name +
                 "' is not enabled");
    return;
  }
  // The action is not owned: it must be removed before it is destroyed. Forget drops the whole
  // list with the body.
  body->actions.push_back(&action);
}

void PhysicsWorld::RemoveAction(btActionInterface& action) {
  // The caller names no owner, so every list is searched; an action that was never added changes
  // nothing.
  for (auto& body : bodies_) std::erase(body->actions, &action);
}

// Before gravity and contacts, so a vehicle resting on its springs shows no speed.
void PhysicsWorld::RunActions(btDynamicsWorld* world, btScalar seconds) {
  auto& self = *static_cast<PhysicsWorld*>(world->getWorldUserInfo());
  for (auto& body : self.bodies_)
    if (body->inWorld && body->body->isActive())
      for (btActionInterface* action : body->actions) action->updateAction(world, seconds);
}

// ---- ownership and filtering ----

Owner PhysicsWorld::OwnerOf(const btCollisionObject& object) {
  if (object.getUserIndex() == kBodyTag) {
    auto* body = static_cast<BodyState*>(object.getUserPointer());
    return {body, nullptr, body->layer, false};
  }
  auto* collider = static_cast<ColliderState*>(object.getUserPointer());
  // A static collider has no body here, while a trigger riding on one names both.
  return {collider->body, collider, collider->layer, collider->trigger};
}

ColliderState* PhysicsWorld::ColliderAt(const btCollisionObject& object, int childIndex) {
  if (object.getUserIndex() != kBodyTag)
    return static_cast<ColliderState*>(object.getUserPointer());
  const auto* body = static_cast<const BodyState*>(object.getUserPointer());
  // A lone solid may be in use as a bare shape, whose contacts carry no child index, so the index
  // is not consulted.
  if (body->solids.size() == 1) return body->solids.front();
  if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return nullptr;
  // Rebuild adds the children in the order of solids, so a child index is also an index into that
  // list.
  return body->solids[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::IsCompound(const btCollisionObject& object) {
  return object.getUserIndex() == kBodyTag &&
         static_cast<const BodyState*>(object.getUserPointer())->solids.size() > 1;
}

bool PhysicsWorld::ShouldCollide(const Owner& a, const Owner& b) {
  // A body never meets its own triggers, nor do two triggers of the same body meet. The next line
  // does the same for two static colliders.
  if (a.body && a.body == b.body) return false;
  if (!a.body && !b.body) return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  // Triggers pass before the test for movement: a kinematic platform makes no pair with static
  // ground, but a trigger on that platform does, if the layers agree.
  if (a.trigger || b.trigger) return true;
  // Solid contacts need something that moves by itself.
  return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                       btBroadphaseProxy* proxy1) const {
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  return ShouldCollide(OwnerOf(*a), OwnerOf(*b));
}

}  // namespace engine::detail
