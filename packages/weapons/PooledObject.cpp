#include "packages/weapons/PooledObject.h"

#include "engine/Engine.h"
#include "packages/weapons/ObjectPool.h"

namespace weapons {

void PooledObject::Release() {
  if (ObjectPool* owner = pool_.get())
    owner->Release(gameObject());
  else
    engine::Destroy(gameObject());
}

void PooledObject::OnEnable() {
  if (lifetime > 0.0f) lifetimeRoutine_ = StartCoroutine(ReleaseAfterLifetime());
}

// Disabling only the component would leave the routine running. Switched off, the copy is
// free again, whoever switched it off.
void PooledObject::OnDisable() {
  lifetimeRoutine_.Stop();
  if (ObjectPool* owner = pool_.get()) owner->Returned(bucket_, copy_);
}

engine::Routine PooledObject::ReleaseAfterLifetime() {
  co_await engine::Wait::Seconds(lifetime);
  Release();
}

}  // namespace weapons
