#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Static.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

// Shapes this close count as touching, so resting contacts don't flicker in and out.
constexpr btScalar kContactOffset = 0.01f;

using Key = std::pair<std::uint64_t, std::uint64_t>;

// Contact of a touching pair, the pair ordered by id: one point, or (point null) every close
// point of a manifold between two objects that are one collider each.
struct Hit {
  Key key;
  std::uint32_t order;  // in Bullet's order, which breaks ties of the sort
  ColliderState* first;
  ColliderState* second;
  const btPersistentManifold* manifold;
  const btManifoldPoint* point;
  bool swapped;  // first is Bullet's body 1
};

bool Close(const btManifoldPoint& point) { return point.getDistance() <= kContactOffset; }

void Add(std::vector<Hit>& hits, Hit hit) {
  hit.order = static_cast<std::uint32_t>(hits.size());
  hits.push_back(hit);
}

// One side of a pair that started touching, held by reference so that a handler switching
// things off is noticed by the handlers after it.
struct Side {
  Ref<Collider> collider;
  Ref<Rigidbody> body;
  glm::vec3 velocity{0.0f};
};

struct ContactEvent {
  Side first;
  Side second;
  bool trigger = false;
  std::size_t firstPoint = 0;  // its points in the step's point list, normals toward first
  std::size_t endPoint = 0;
};

Side SideOf(const ColliderState& collider) {
  if (!collider.body) return {collider.component, nullptr, glm::vec3(0.0f)};
  return {collider.component, collider.body->component, collider.body->velocityBeforeStep};
}

ContactPoint PointOf(const Hit& hit, const btManifoldPoint& point) {
  // Bullet's normal points from body 1 toward body 0.
  const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
  return {(ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f,
          hit.swapped ? -normal : normal, point.getDistance(), hit.first->component,
          hit.second->component};
}

void AddPoints(const Hit& hit, std::vector<ContactPoint>& points) {
  if (hit.point) {
    points.push_back(PointOf(hit, *hit.point));
    return;
  }
  for (int i = 0; i < hit.manifold->getNumContacts(); ++i)
    if (Close(hit.manifold->getContactPoint(i)))
      points.push_back(PointOf(hit, hit.manifold->getContactPoint(i)));
}

Hit Ordered(ColliderState* a, ColliderState* b, const btPersistentManifold& manifold,
            const btManifoldPoint* point) {
  if (a->id < b->id) return {{a->id, b->id}, 0, a, b, &manifold, point, false};
  return {{b->id, a->id}, 0, b, a, &manifold, point, true};
}

void TellTrigger(const Side& self, const Side& other) {
  Collider* own = self.collider.get();
  Collider* entering = other.collider.get();
  if (!own || !entering) return;
  Engine& engine = Engine::Current();
  engine.DispatchTriggerEnter(own->gameObject(), *entering);
  Rigidbody* body = self.body.get();
  if (body && &body->gameObject() != &own->gameObject() && other.collider)
    engine.DispatchTriggerEnter(body->gameObject(), *other.collider.get());
}

// The collision is filled in place: its contact list keeps its room from step to step.
void TellCollision(const Side& self, const Side& other, Collision& collision) {
  Collider* own = self.collider.get();
  Collider* hit = other.collider.get();
  if (!own || !hit) return;
  collision.collider = hit;
  collision.rigidbody = other.body.get();
  collision.gameObject =
      collision.rigidbody ? &collision.rigidbody->gameObject() : &hit->gameObject();
  collision.relativeVelocity = other.velocity - self.velocity;
  Engine& engine = Engine::Current();
  engine.DispatchCollisionEnter(own->gameObject(), collision);
  Rigidbody* body = self.body.get();
  if (body && &body->gameObject() != &own->gameObject())
    engine.DispatchCollisionEnter(body->gameObject(), collision);
}

void Mirror(std::vector<ContactPoint>& points) {
  for (ContactPoint& point : points) {
    point.normal = -point.normal;
    std::swap(point.thisCollider, point.otherCollider);
  }
}

// Kept from step to step, so a steady world reports without allocating.
Static<std::vector<Hit>> hitsSeen;
Static<std::vector<ContactEvent>> eventsSeen;
Static<std::vector<ContactPoint>> pointsSeen;
Static<Collision> told;

}  // namespace

void PhysicsWorld::ReportContacts() {
  std::vector<Hit>& hits = hitsSeen.get();
  hits.clear();
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
    if (manifold.getNumContacts() == 0) continue;  // most pairs the broadphase keeps
    const btCollisionObject& body0 = *manifold.getBody0();
    const btCollisionObject& body1 = *manifold.getBody1();
    if (!IsCompound(body0) && !IsCompound(body1)) {
      ColliderState* a = ColliderAt(body0, -1);
      ColliderState* b = ColliderAt(body1, -1);
      const int count = manifold.getNumContacts();
      bool touching = false;
      for (int j = 0; j < count && !touching; ++j) touching = Close(manifold.getContactPoint(j));
      if (touching && a && b && a != b) Add(hits, Ordered(a, b, manifold, nullptr));
      continue;
    }
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold.getContactPoint(j);
      if (!Close(point)) continue;
      ColliderState* a = ColliderAt(body0, point.m_index0);
      ColliderState* b = ColliderAt(body1, point.m_index1);
      if (a && b && a != b) Add(hits, Ordered(a, b, manifold, &point));
    }
  }
  // Ties in Bullet's order, so the points of a pair keep it and every run reports alike.
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });
  std::vector<ContactEvent>& events = eventsSeen.get();
  std::vector<ContactPoint>& points = pointsSeen.get();
  events.clear();
  points.clear();
  std::vector<Key>& touching = touchingNext_;
  touching.clear();
  // Both lists are sorted, so one walk along the last step's pairs finds the new ones.
  auto before = touching_.begin();
  for (std::size_t i = 0; i < hits.size();) {
    const Hit& head = hits[i];
    std::size_t end = i + 1;
    while (end < hits.size() && hits[end].key == head.key) ++end;
    touching.push_back(head.key);
    before = std::lower_bound(before, touching_.end(), head.key);
    if (before == touching_.end() || *before != head.key) {
      ContactEvent event{SideOf(*head.first), SideOf(*head.second),
                         head.first->trigger || head.second->trigger, points.size(), 0};
      if (!event.trigger)
        for (std::size_t k = i; k < end; ++k) AddPoints(hits[k], points);
      event.endPoint = points.size();
      events.push_back(std::move(event));
    }
    i = end;
  }
  std::swap(touching_, touching);

  // Handlers may switch things on and off; the world settles that after the last one.
  dispatching_ = true;
  for (const ContactEvent& event : events) {
    if (event.trigger) {
      TellTrigger(event.first, event.second);
      TellTrigger(event.second, event.first);
    } else {
      Collision& collision = told.get();
      collision.contacts.assign(points.begin() + static_cast<std::ptrdiff_t>(event.firstPoint),
                                points.begin() + static_cast<std::ptrdiff_t>(event.endPoint));
      TellCollision(event.first, event.second, collision);
      Mirror(collision.contacts);
      TellCollision(event.second, event.first, collision);
    }
  }
  dispatching_ = false;
}

}  // namespace engine::detail
