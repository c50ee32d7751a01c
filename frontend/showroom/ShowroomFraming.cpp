#include "frontend/showroom/ShowroomFraming.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/window/UiPointer.h"
#include "foundation/DrawnBounds.h"
#include "frontend/menu/VehicleSelection.h"

namespace game {
namespace {

// The cylinder that the car sweeps as the stand turns it, about the stand's axis.
struct Sweep {
  glm::vec3 base{0.0f};  // on the axis, at the car's lowest point
  float radius = 0.0f;
  float height = 0.0f;
};

Sweep SweptBy(const engine::GameObject& car, const engine::Transform& stand) {
  const std::vector<glm::vec3> corners = DrawnCorners(car);
  if (corners.empty()) return {};
  float reach = 0.0f;
  float low = stand.InverseTransformPoint(corners.front()).y;
  float high = low;
  for (const glm::vec3& corner : corners) {
    const glm::vec3 local = stand.InverseTransformPoint(corner);
    reach = std::max(reach, std::hypot(local.x, local.z));
    low = std::min(low, local.y);
    high = std::max(high, local.y);
  }
  return {stand.TransformPoint({0.0f, low, 0.0f}), reach, high - low};
}

// Points round the cylinder's two rims, on a polygon that holds the circle.
std::vector<glm::vec3> Rims(const Sweep& sweep) {
  constexpr int kSides = 24;
  const float outer = sweep.radius / std::cos(glm::pi<float>() / kSides);
  std::vector<glm::vec3> points;
  for (int side = 0; side < kSides; ++side) {
    const float angle = 2.0f * glm::pi<float>() * static_cast<float>(side) / kSides;
    const glm::vec3 rim(outer * std::cos(angle), 0.0f, outer * std::sin(angle));
    points.push_back(sweep.base + rim);
    points.push_back(sweep.base + rim + glm::vec3(0.0f, sweep.height, 0.0f));
  }
  return points;
}

template <class Edge>
float Limit(const ShowroomFraming::Widgets& widgets, glm::vec2 window, float start, Edge edge) {
  float limit = start;
  for (const auto& widget : widgets)
    if (const engine::GameObject* object = widget.get())
      limit = edge(limit, engine::UiPointer::InWindow(*object, window));
  return limit;
}

}  // namespace

engine::Rect ShowroomFraming::FreeArea(glm::vec2 window) const {
  const float left = Limit(leftOf, window, 0.0f, [](float at, const engine::Rect& r) {
    return std::max(at, r.x + r.width);
  });
  const float right = Limit(rightOf, window, window.x,
                            [](float at, const engine::Rect& r) { return std::min(at, r.x); });
  const float bottom = Limit(below, window, 0.0f, [](float at, const engine::Rect& r) {
    return std::max(at, r.y + r.height);
  });
  const float top = Limit(above, window, window.y,
                          [](float at, const engine::Rect& r) { return std::min(at, r.y); });
  return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

void ShowroomFraming::LateUpdate() {
  const VehicleSelection* shown = screen.get();
  const engine::GameObject* turntable = stand.get();
  auto* camera = GetComponent<engine::Camera>();
  if (!shown || !turntable || !camera) return;
  const auto index = static_cast<std::size_t>(shown->currentVehicle);
  const engine::GameObject* car =
      index < shown->vehicles.size() ? shown->vehicles[index].get() : nullptr;
  if (!car) return;
  const Sweep sweep = SweptBy(*car, turntable->transform());
  const glm::vec2 window(static_cast<float>(engine::Application::ScreenWidth()),
                         static_cast<float>(engine::Application::ScreenHeight()));
  const engine::Rect free = FreeArea(window);
  if (sweep.radius <= 0.0f || free.width <= 0.0f || free.height <= 0.0f) return;

  // In the view's tangent plane: where the car's middle goes and how far the car may reach.
  const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  const float aspect = window.x / window.y;
  const glm::vec2 middle(2.0f * (free.x + 0.5f * free.width) / window.x - 1.0f,
                         2.0f * (free.y + 0.5f * free.height) / window.y - 1.0f);
  const glm::vec2 aim(middle.x * tanHalf * aspect, middle.y * tanHalf);
  const glm::vec2 room((1.0f - margin) * free.width / window.x * tanHalf * aspect,
                       (1.0f - margin) * free.height / window.y * tanHalf);
  // The depth of the middle at which every rim point stays in the room: a point q from the
  // middle (in the camera's axes) lands within it once |q.xy - aim q.z| <= room (depth + q.z).
  const glm::quat look = glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
  const glm::vec3 centre = sweep.base + glm::vec3(0.0f, 0.5f * sweep.height, 0.0f);
  float depth = camera->nearClipPlane;
  for (const glm::vec3& point : Rims(sweep)) {
    const glm::vec3 q = glm::inverse(look) * (point - centre);
    depth = std::max({depth, std::abs(q.x - aim.x * q.z) / room.x - q.z,
                      std::abs(q.y - aim.y * q.z) / room.y - q.z});
  }
  transform().SetRotation(look);
  transform().SetPosition(centre - look * (depth * glm::vec3(aim, 1.0f)));
}

}  // namespace game
