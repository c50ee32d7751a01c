/*
 * Hands out switched-off copies by bucket, one bucket per template. Get and Prewarm find or add
 * the bucket and let MakeCopy fill it; switching a copy off makes its PooledObject call Returned,
 * which puts its position on the free list. That list is only a hint: IsFree decides whether an
 * entry still counts. Buckets and copies are never erased, because each marker refers to them by
 * position.
 */
#include "packages/weapons/ObjectPool.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Static.h"
#include "packages/weapons/PooledObject.h"

namespace weapons {
namespace {
engine::Static<engine::Ref<ObjectPool>> global;
}  // namespace

ObjectPool* ObjectPool::Global() { return global.get().get(); }

ObjectPool& ObjectPool::GetOrCreateGlobal() {
  if (ObjectPool* existing = Global()) return *existing;
  // Off while the pool is added, so it wakes already marked global.
  engine::GameObject& object = engine::GameObject::Create("ObjectPool");
  object.SetActive(false);
  auto& pool = object.AddComponent<ObjectPool>();
  pool.isGlobal = true;
  object.SetActive(true);
  return pool;
}

void ObjectPool::Awake() {
  if (!isGlobal) return;
  if (Global()) {
    engine::Log::Warning("A second global object pool on '" + gameObject().name + "' was ignored");
    return;
  }
  global = engine::Ref<ObjectPool>(this);
}

void ObjectPool::OnDestroy() {
  // A second pool that was refused in Awake must not clear the registration of the first.
  if (Global() == this) global = engine::Ref<ObjectPool>();
  // Copies in use go when they are released.
  for (auto& bucket : buckets_)
    for (auto& copy : bucket.copies)
      if (IsFree(copy)) engine::Destroy(*copy);
  engine::Destroy(staging_.get());
}

void ObjectPool::Prewarm(const engine::GameObject& original, int count) {
  const std::size_t index = BucketFor(original);
  Bucket& bucket = buckets_[index];
  // Copies in use count too: with 4 alive and a count of 10, this makes 6. Destroyed ones do not
  // count and are replaced.
  for (int made = CountAll(original); made < count; ++made) {
    MakeCopy(index);
    // The new copy was never awake, so no switching off reports it to Returned; it has to be
    // listed here by its position, the last in copies.
    bucket.free.push(bucket.copies.size() - 1);
  }
}

engine::GameObject& ObjectPool::Get(const engine::GameObject& original, glm::vec3 position,
                                    glm::quat rotation) {
  const std::size_t index = BucketFor(original);
  Bucket& bucket = buckets_[index];
  while (!bucket.free.empty() && !IsFree(bucket.copies[bucket.free.top()])) bucket.free.pop();
  engine::GameObject* reused = nullptr;
  // With positions 3, 1 and 2 handed back, 1 goes out first. When nothing is free, the copy made
  // below stays off the list until it is first switched off.
  if (!bucket.free.empty()) {
    reused = bucket.copies[bucket.free.top()].get();
    bucket.free.pop();
  }
  engine::GameObject& copy = reused ? *reused : MakeCopy(index);
  // Placed before it wakes, so a body joins physics where it starts.
  copy.transform().SetPosition(position);
  copy.transform().SetRotation(rotation);
  copy.SetActive(true);
  return copy;
}

void ObjectPool::Release(engine::GameObject& copy) {
  const PooledObject* marker = copy.GetComponent<PooledObject>();
  if (!marker || marker->pool() != this) {
    engine::Log::Warning("'" + copy.name + "' was not taken from the pool on '" +
                         gameObject().name + "' and stays as it is");
    return;
  }
  // Nothing is pushed here: the marker's OnDisable does it, so a copy switched off directly takes
  // the same path.
  copy.SetActive(false);
}

void ObjectPool::Returned(std::size_t bucket, std::size_t copy) {
  if (bucket < buckets_.size()) buckets_[bucket].free.push(copy);
}

int ObjectPool::CountAll(const engine::GameObject& original) const {
  const Bucket* bucket = FindBucket(original);
  if (!bucket) return 0;
  return static_cast<int>(std::count_if(bucket->copies.begin(), bucket->copies.end(),
                                        [](const auto& copy) { return copy.get() != nullptr; }));
}

int ObjectPool::CountFree(const engine::GameObject& original) const {
  const Bucket* bucket = FindBucket(original);
  if (!bucket) return 0;
  // Counts the copies themselves, since the free list may hold entries that are out of date.
  return static_cast<int>(std::count_if(bucket->copies.begin(), bucket->copies.end(), IsFree));
}

bool ObjectPool::IsFree(const engine::Ref<engine::GameObject>& copy) {
  return copy && !copy->activeSelf() && !copy->IsDestroying();
}

std::size_t ObjectPool::BucketFor(const engine::GameObject& original) {
  if (const Bucket* found = FindBucket(original))
    return static_cast<std::size_t>(found - buckets_.data());
  // This may move the buckets in memory, so callers take an index and form their reference only
  // afterwards.
  buckets_.push_back(
      {engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&original)), {}, {}});
  return buckets_.size() - 1;
}

const ObjectPool::Bucket* ObjectPool::FindBucket(const engine::GameObject& original) const {
  // A destroyed template reads as null and matches nothing, so a new object at the same address
  // gets its own bucket.
  for (const Bucket& bucket : buckets_)
    if (bucket.original.get() == &original) return &bucket;
  return nullptr;
}

engine::GameObject& ObjectPool::MakeCopy(std::size_t index) {
  Bucket& bucket = buckets_[index];
  // Copied under a switched-off object so that nothing of it wakes before its first use.
  engine::GameObject& copy = engine::Instantiate(*bucket.original, &Staging());
  // Its own switch must be off before it leaves the inactive parent, or becoming a root object
  // would wake it.
  copy.SetActive(false);
  copy.SetParent(nullptr, false);
  auto* marker = copy.GetComponent<PooledObject>();
  if (!marker) marker = &copy.AddComponent<PooledObject>();
  marker->pool_ = engine::Ref<ObjectPool>(this);
  marker->bucket_ = index;
  // Read before the copy is added, so the size is the position it is about to get.
  marker->copy_ = bucket.copies.size();
  bucket.copies.emplace_back(&copy);
  return copy;
}

engine::GameObject& ObjectPool::Staging() {
  if (!staging_) {
    engine::GameObject& staging = engine::GameObject::Create("PoolStaging", &gameObject());
    staging.SetActive(false);
    staging_ = engine::Ref<engine::GameObject>(&staging);
  }
  return *staging_;
}

}  // namespace weapons
