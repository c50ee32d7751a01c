/*
 * Switches an animator to a state by name; an empty name leaves the current state as it was.
 */
#include "engine/ui/Animator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

void Animator::Play(const std::string& stateName) {
  if (stateName.empty()) {
    Log::Warning("Animator on '" + gameObject().name + "' was asked to play an unnamed state");
    return;
  }
  currentState_ = stateName;
}

}  // namespace engine
