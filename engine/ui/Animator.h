#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

// An animation state machine, driven by triggers and bool flags. Headless it keeps what was
// asked of it; the renderer plays the matching clips.
class Animator : public Component {
 public:
  float speed = 1.0f;

  void SetTrigger(const std::string& name) { firedTriggers_.push_back(name); }
  void ResetTrigger(const std::string& name) { std::erase(firedTriggers_, name); }
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
  }
  // Jumps straight to a state; an empty name is refused with a warning.
  void Play(const std::string& stateName);
  const std::string& currentState() const { return currentState_; }
  // Every trigger fired so far, oldest first.
  const std::vector<std::string>& firedTriggers() const { return firedTriggers_; }

 private:
  std::vector<std::string> firedTriggers_;
  std::map<std::string, bool> bools_;
  std::string currentState_;
};

}  // namespace engine
