#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Image.h"

namespace game {

// The pause panel's control-scheme choice between touch buttons and the steering wheel; the
// choice is stored in "Controls" for the next level.
class PausePannelSettings : public engine::Component {
 public:
  engine::Ref<engine::Image> steeringWheel;
  engine::Ref<engine::Image> touchControlsImage;
  std::string selectedSprite;
  std::string nonSelectedSprite;

  void SelectSteeringWheel();
  void SelectTouchControl();

 protected:
  void OnEnable() override;

 private:
  void ShowChoice(bool steeringWheelChosen) const;
};

}  // namespace game
