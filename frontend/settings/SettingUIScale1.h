#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace game {

// An on-screen scale calibrator: every frame it grows or shrinks `objectToScale` by 0.01 until
// this object (the tracked corner) meets the reference point.
class SettingUIScale1 : public engine::Component {
 public:
  enum class ScaleType { BottomLeft = 0, TopRight = 1 };

  bool _enabled = true;
  bool debugMode = false;
  engine::Ref<engine::GameObject> objectToScale;
  ScaleType scaleType = ScaleType::BottomLeft;
  engine::Ref<engine::GameObject> referenceObjectTransform;

 protected:
  void Update() override;
};

}  // namespace game
