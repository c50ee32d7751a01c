#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/Engine.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/coinrun/RouteCoin.h"
#include "gameplay/coinrun/Waypoint.h"
#include "packages/vehicle/VehicleController.h"

namespace game {
namespace {

// The car steers for a point this far along the road, and a coin is worth a detour this close
// and this far off the nose.
constexpr float kLookAhead = 5.0f;
constexpr float kLookAheadPerSpeed = 0.35f;
constexpr float kCoinReach = 16.0f;
constexpr float kCoinBearing = 35.0f;
// The pace: flat out on the straights, slow enough at a right-angle corner to make it, and
// braking at a rate the cars can manage.
constexpr float kStraightSpeed = 24.0f;
constexpr float kRightAngleSpeed = 9.0f;
constexpr float kBraking = 5.0f;
constexpr float kPastTheFinish = 30.0f;

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(Flat(b - a)); }

// The route points in order: the children of the folder that holds the waypoints.
std::vector<glm::vec3> RouteOfTheScene() {
  std::vector<glm::vec3> route;
  const std::vector<Waypoint*> markers = engine::FindObjectsOfType<Waypoint>();
  engine::GameObject* folder = markers.empty() ? nullptr : markers.front()->gameObject().parent();
  if (!folder) return route;
  for (std::size_t i = 0; i < folder->childCount(); ++i)
    if (folder->GetChild(i).GetComponent<Waypoint>())
      route.push_back(Flat(folder->GetChild(i).transform().position()));
  return route;
}

// Degrees the route turns at point i.
float TurnAt(const std::vector<glm::vec3>& route, std::size_t i) {
  if (i == 0 || i + 1 >= route.size()) return 0.0f;
  const glm::vec3 in = glm::normalize(route[i] - route[i - 1]);
  const glm::vec3 out = glm::normalize(route[i + 1] - route[i]);
  return glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
}

// The fastest the car may go this far before point i and still slow down for its corner.
float SpeedBefore(const std::vector<glm::vec3>& route, std::size_t i, float distance) {
  const float turn = std::min(TurnAt(route, i), 90.0f) / 90.0f;
  const float corner = kStraightSpeed + (kRightAngleSpeed - kStraightSpeed) * turn;
  return std::min(kStraightSpeed, std::sqrt(corner * corner + 2.0f * kBraking * distance));
}

// How far along the leg from a to b the point p lies: 0 at a, 1 at b.
float Along(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  const glm::vec3 leg = b - a;
  return glm::dot(p - a, leg) / std::max(glm::dot(leg, leg), 1e-4f);
}

// The point `ahead` metres along the road from where the car is on leg i.
glm::vec3 AheadOnRoute(const std::vector<glm::vec3>& route, std::size_t i, glm::vec3 at,
                       float ahead) {
  glm::vec3 from = route[i - 1] + (route[i] - route[i - 1]) *
                                      std::clamp(Along(route[i - 1], route[i], at), 0.0f, 1.0f);
  for (; i < route.size(); ++i) {
    const float left = FlatDistance(from, route[i]);
    if (left >= ahead) return from + (route[i] - from) * (ahead / left);
    ahead -= left;
    from = route[i];
  }
  return route.back();
}

}  // namespace

// Follows the road to the finish, aiming at a point a little way along it (further the
// faster it goes) and slowing for the corners ahead, and swerves for the coins close ahead.
void PlayerBot::RunTheRoute(GameManager& run) {
  engine::GameObject* car = run.vehicleObj.get();
  auto* vehicle = car ? car->GetComponent<vehicle::VehicleController>() : nullptr;
  if (!vehicle || run.isPaused) return;
  if (run.isGameOver) {
    vehicle->input = {0.0f, 1.0f};
    return;
  }
  if (run_.get() != &run) {
    run_ = engine::Ref<GameManager>(run);
    route_ = RouteOfTheScene();
    // Past the finish, so that the car drives through its arch.
    if (route_.size() >= 2)
      route_.push_back(route_.back() +
                       glm::normalize(route_.back() - route_[route_.size() - 2]) * kPastTheFinish);
    routePoint_ = 1;
  }
  if (route_.size() < 3) return;
  const glm::vec3 at = Flat(car->transform().position());
  // The leg the car is on: the next one once it is past the end of this one.
  while (routePoint_ + 1 < route_.size() &&
         Along(route_[routePoint_ - 1], route_[routePoint_], at) >= 1.0f)
    ++routePoint_;
  const float speed = std::max(vehicle->forwardSpeed(), 0.0f);
  const float toCorner = FlatDistance(at, route_[routePoint_]);
  const glm::vec3 goal =
      AheadOnRoute(route_, routePoint_, at, kLookAhead + kLookAheadPerSpeed * speed);
  const float topSpeed = SpeedBefore(route_, routePoint_, toCorner);
  Drive(*car, *vehicle, NextCoin(*car).value_or(goal), false, topSpeed);
}

// The nearest coin still there, close and nearly straight ahead.
std::optional<glm::vec3> PlayerBot::NextCoin(engine::GameObject& car) const {
  const engine::Transform& pose = car.transform();
  std::optional<glm::vec3> nearest;
  float best = kCoinReach;
  for (RouteCoin* coin : engine::FindObjectsOfType<RouteCoin>()) {
    const glm::vec3 at = coin->transform().position();
    const glm::vec3 local = pose.InverseTransformDirection(at - pose.position());
    const float distance = FlatDistance(pose.position(), at);
    if (distance >= best || local.z <= 0.0f ||
        std::abs(glm::degrees(std::atan2(local.x, local.z))) > kCoinBearing)
      continue;
    best = distance;
    nearest = at;
  }
  return nearest;
}

}  // namespace game
