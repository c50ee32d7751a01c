#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/Text.h"

namespace game {

// A frame-time read-out: every updateInterval of real time, "<ms> ms\n<fps> fps" in a
// left-aligned label at the top left (x 10, y 10, 400 x 40) of its canvas.
class ShowFps : public engine::Component {
 public:
  int frames = 0;
  float timeNow = 0.0f;
  float updateInterval = 0.25f;
  float lastInterval = 0.0f;
  float fps = 0.0f;
  std::string fpsText;

  // "16.6667 ms\n60 fps" for 60 frames a second.
  static std::string Format(float framesPerSecond);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> label_;
};

}  // namespace game
