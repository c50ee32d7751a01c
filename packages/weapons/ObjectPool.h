#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <queue>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace weapons {

// Keeps switched-off copies of templates (GameObject::CreateTemplate) for reuse, so shots and
// effects never instantiate or destroy per use. Copies are root objects of the pool's scene;
// Get switches one on at a pose (making a new copy when all are out), Release switches it
// off again. A copy is free whenever it is switched off, whoever did it: its PooledObject
// hands it back to the free list then. Get takes the oldest free copy, so a run replays the
// same way whatever the timing; taking and returning cost O(log free copies), never a scan.
class ObjectPool : public engine::Component {
 public:
  ObjectPool() = default;
  // A copied pool starts empty: copies belong to exactly one pool.
  ObjectPool(const ObjectPool& other) : Component(other), isGlobal(other.isGlobal) {}

  // The pool of the whole game, registered when it wakes.
  bool isGlobal = false;

  // The global pool, or null when none is awake.
  static ObjectPool* Global();
  // The global pool; without one, makes it in the current scene.
  static ObjectPool& GetOrCreateGlobal();

  // Makes copies of `original` until `count` exist; they stay off and do not wake.
  void Prewarm(const engine::GameObject& original, int count);
  engine::GameObject& Get(const engine::GameObject& original, glm::vec3 position,
                          glm::quat rotation);
  // Switches a copy of this pool off; anything else is refused with a warning.
  void Release(engine::GameObject& copy);

  // Copies of `original` made so far (in use or not), and those free now.
  int CountAll(const engine::GameObject& original) const;
  int CountFree(const engine::GameObject& original) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PooledObject;
  struct Bucket {
    engine::Ref<engine::GameObject> original;             // reads empty once it dies
    std::vector<engine::Ref<engine::GameObject>> copies;  // oldest first
    // Positions in `copies` handed back, oldest on top; one taken or destroyed since is skipped.
    std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> free;
  };

  // Copy `copy` of bucket `bucket` was switched off.
  void Returned(std::size_t bucket, std::size_t copy);
  std::size_t BucketFor(const engine::GameObject& original);
  const Bucket* FindBucket(const engine::GameObject& original) const;
  static bool IsFree(const engine::Ref<engine::GameObject>& copy);
  engine::GameObject& MakeCopy(std::size_t bucket);
  engine::GameObject& Staging();

  std::vector<Bucket> buckets_;
  engine::Ref<engine::GameObject> staging_;
};

}  // namespace weapons
