/*
 * Ties references to the life of their target: a destroyed object clears the block they share, and
 * references copied within a remap scope are recorded so that Apply can redirect them.
 */
#include "engine/Object.h"

#include "engine/Remap.h"

namespace engine {
namespace {
thread_local RemapScope* activeScope = nullptr;
}

Object::~Object() { lifetime_->target = nullptr; }

RefBase::RefBase(const RefBase& other) : lifetime_(other.lifetime_), block_(other.block_) {
  if (activeScope) activeScope->Record(this);
}

RefBase& RefBase::operator=(const RefBase& other) {
  lifetime_ = other.lifetime_;
  block_ = other.block_;
  if (activeScope) activeScope->Record(this);
  return *this;
}

void RefBase::Reset(Object* target) {
  if (target) {
    lifetime_ = target->lifetime_;
    block_ = target->lifetime_.get();
  } else {
    lifetime_.reset();
    block_ = nullptr;
  }
}

// Scopes nest like a stack, each restoring the one before, so they must end in reverse order.
RemapScope::RemapScope() : previous_(activeScope) { activeScope = this; }
RemapScope::~RemapScope() { activeScope = previous_; }
RemapScope* RemapScope::Active() { return activeScope; }

void RemapScope::Apply() {
  activeScope = previous_;  // retargeting must not record again
  for (RefBase* ref : copies_) {
    auto it = map_.find(ref->GetObject());
    // A target that is not in the map stays as it was.
    if (it != map_.end()) ref->Reset(it->second);
  }
  copies_.clear();
  activeScope = this;
}

}  // namespace engine
