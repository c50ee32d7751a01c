/*
 * Handles a component's enabled state and the routines it owns. StartCoroutine hands a routine to
 * the engine's scheduler and keeps its state, so that StopAllCoroutines, also run on destruction,
 * can end those still going.
 */
#include "engine/Component.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

Component::~Component() {
  // StopAllCoroutines needs the current engine, which may already be gone when a component is
  // destroyed late.
  if (Engine::HasCurrent()) StopAllCoroutines();
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) owner_->MarkTreeChanged();
  if (owner_ && Engine::HasCurrent()) Engine::Current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && owner_ && owner_->activeInHierarchy() && !IsDestroying();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" +
                 (owner_ ? owner_->name : std::string("?")) + "' is inactive");
    return {};
  }
  // Dropping finished routines here keeps the list from growing with every start.
  std::erase_if(routines_, [](const auto& state) { return state->Finished(); });
  auto state = Engine::Current().routines().Start(*this, std::move(routine));
  // A routine that never waits has already finished inside Start and needs no tracking.
  if (!state->Finished()) routines_.push_back(state);
  return RoutineHandle(state);
}

void Component::StopCoroutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllCoroutines() {
  auto& scheduler = Engine::Current().routines();
  for (auto& state : routines_) scheduler.Stop(*state);
  routines_.clear();
}

}  // namespace engine
