#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/LiveList.h"
#include "engine/Static.h"

namespace indicator {

// Marks its object for the indicator viewer while it is enabled.
class Target : public engine::Component {
 public:
  glm::vec3 offset{0.0f, 2.5f, 0.0f};  // where the marker floats, from the object's origin

  // The enabled targets, in the order they were enabled.
  static const std::vector<engine::Ref<Target>>& All() { return live.All(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  inline static engine::LiveList<Target> live;
};

}  // namespace indicator
