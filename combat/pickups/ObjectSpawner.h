#pragma once

#include "engine/Component.h"

namespace game {

// A marker some level templates carry; it has no behaviour of its own.
class ObjectSpawner : public engine::Component {
 public:
  ObjectSpawner() = default;
  ObjectSpawner(const ObjectSpawner&) = default;
  ~ObjectSpawner() override;
};

}  // namespace game
