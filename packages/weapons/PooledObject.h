#pragma once

#include <cstddef>

#include "engine/Component.h"

namespace weapons {

class ObjectPool;

// Marks an object that comes from an ObjectPool; the pool adds one to every copy it makes.
// Release hands the object back, or destroys it once its pool is gone.
class PooledObject : public engine::Component {
 public:
  // Seconds of game time after each activation before it goes back by itself; 0 keeps it
  // out until released (projectiles release themselves, effects use this).
  float lifetime = 0.0f;

  void Release();
  ObjectPool* pool() const { return pool_.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ObjectPool;
  engine::Routine ReleaseAfterLifetime();

  engine::Ref<ObjectPool> pool_;
  std::size_t bucket_ = 0;  // which of the pool's templates it copies
  std::size_t copy_ = 0;    // which copy of that template it is
  engine::RoutineHandle lifetimeRoutine_;
};

}  // namespace weapons
