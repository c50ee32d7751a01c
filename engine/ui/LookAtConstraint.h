#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {

struct ConstraintSource {
  Ref<GameObject> sourceObject;
  float weight = 1.0f;
};

// Turns its object, after every update, toward the weighted average position of its
// sources. Sources that are gone, inactive or without positive weight don't count.
class LookAtConstraint : public Component {
 public:
  bool constraintActive = true;

  std::size_t sourceCount() const { return sources_.size(); }
  // Returns the new source's index.
  std::size_t AddSource(ConstraintSource source);
  // Out-of-range indices are refused with a warning (an empty source for GetSource).
  ConstraintSource GetSource(std::size_t index) const;
  void SetSource(std::size_t index, ConstraintSource source);

 protected:
  void LateUpdate() override;

 private:
  bool IsValidIndex(std::size_t index) const;

  std::vector<ConstraintSource> sources_;
};

}  // namespace engine
