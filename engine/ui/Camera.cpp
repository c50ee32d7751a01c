/*
 * Projects world points into viewport fractions and screen pixels, and tracks the enabled cameras.
 * WorldToScreenPoint and Sees build on WorldToViewportPoint, which takes its aspect from
 * pixelRect. OnEnable and OnDisable maintain the shared list that main searches first.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/Engine.h"
#include "engine/Static.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {
Static<std::vector<Camera*>> switchedOn;
}  // namespace

Rect Camera::pixelRect() const {
  const auto screenWidth = static_cast<float>(Application::ScreenWidth());
  const auto screenHeight = static_cast<float>(Application::ScreenHeight());
  const float left = std::clamp(rect.x, 0.0f, 1.0f);
  const float bottom = std::clamp(rect.y, 0.0f, 1.0f);
  // The edges are clamped, not the size: x 0.75 with width 0.5 ends at 1, leaving a quarter of the
  // screen. Using left as the lower bound turns a negative width into 0.
  const float right = std::clamp(rect.x + rect.width, left, 1.0f);
  const float top = std::clamp(rect.y + rect.height, bottom, 1.0f);
  return {left * screenWidth, bottom * screenHeight, (right - left) * screenWidth,
          (top - bottom) * screenHeight};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const Transform& view = transform();
  const glm::vec3 local = view.InverseTransformDirection(world - view.position());
  const Rect pixels = pixelRect();
  const float aspect = pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
  // Kept off 0 and 180 degrees so the projection stays finite.
  const float halfHeight = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
  // A point in the camera's plane would divide by zero; nudge it just in front.
  const float depth = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
  // At 90 degrees and aspect 1, halfHeight is 1, so local (1, 0, 2) gets x = 0.5 + 0.5 * 1 / 2 =
  // 0.75. The z returned is the real one, not the nudged depth.
  return {0.5f + 0.5f * local.x / (depth * halfHeight * aspect),
          0.5f + 0.5f * local.y / (depth * halfHeight), local.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec3 viewport = WorldToViewportPoint(world);
  const Rect pixels = pixelRect();
  return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

bool Camera::Sees(glm::vec3 world) const {
  const glm::vec3 viewport = WorldToViewportPoint(world);
  // A point behind the camera can still project into 0..1, mirrored, so x and y alone don't settle
  // it.
  return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f &&
         viewport.z >= nearClipPlane && viewport.z <= farClipPlane;
}

Camera* Camera::main() {
  Camera* tagged = nullptr;
  int count = 0;
  for (Camera* camera : enabledCameras())
    if (camera->gameObject().CompareTag("MainCamera")) {
      tagged = camera;
      ++count;
    }
  // With one tagged camera or none, order can't matter and the scene search is skipped.
  if (count <= 1) return tagged;
  // Several: the first in the scenes' order.
  for (Camera* camera : FindObjectsOfType<Camera>())
    if (camera->enabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
  return nullptr;
}

const std::vector<Camera*>& Camera::enabledCameras() { return switchedOn.get(); }

void Camera::OnEnable() { switchedOn.get().push_back(this); }

void Camera::OnDisable() { std::erase(switchedOn.get(), this); }

}  // namespace engine
