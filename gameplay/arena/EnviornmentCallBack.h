#pragma once

#include "engine/Component.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace game {

// The environment scene's marker: when the scene arrives it flags the environment as loaded
// and has the gameplay controller load the level. It also carries the arena's drivable
// surfaces, from which the level's navigation mesh is built.
class EnviornmentCallBack : public engine::Component {
 public:
  engine::NavMeshGeometry walkableGeometry;

 protected:
  void Awake() override;
};

}  // namespace game
