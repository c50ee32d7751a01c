#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/MeshRenderer.h"

namespace game {

// Blinks its meshes for `Duration` seconds, faster toward the end, each time it is enabled;
// they end visible.
class FlickerEffect : public engine::Component {
 public:
  float flickerSpeedStart = 15.0f;
  float flickerSpeedEnd = 35.0f;
  float Duration = 2.0f;
  bool DestroyOnFinish = false;
  std::vector<engine::Ref<engine::MeshRenderer>> meshRen;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Flicker();
  void ShowMeshes(bool visible);
};

}  // namespace game
