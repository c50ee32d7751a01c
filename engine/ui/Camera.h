#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// A perspective camera looking along its object's forward (+z), drawing into `rect` of
// the screen (fractions of the screen resolution).
class Camera final : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

  // The part of the screen drawn into, in pixels; `rect` is kept inside the screen.
  Rect pixelRect() const;
  // x, y as fractions of this camera's rect; z the distance in front of the camera,
  // negative for points behind it.
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  // x, y in screen pixels, z as above.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // Inside the view and between the clip planes.
  bool Sees(glm::vec3 world) const;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // The enabled cameras on active objects, in the order they were switched on: kept up to
  // date as they are, so per-frame questions need not walk the scenes.
  static const std::vector<Camera*>& enabledCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
