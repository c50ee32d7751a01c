/*
 * Reads the rear wheels' contact and the car's speed each frame to decide whether dust and tyre
 * smoke play and skid marks are laid. While the car slides, LayMarks joins the rear contacts to
 * those held in lastContacts_. That list is emptied when the slide ends, so a new slide does not
 * begin with a strip from where the last one stopped.
 */
#include "combat/vehicle/TyreTrails.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SkidMarks.h"
#include "packages/vehicle/VehicleController.h"

namespace game {
namespace {

void PlayWhile(const engine::Ref<engine::GameObject>& effect, bool on) {
  auto* particles = effect ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
  if (particles) particles->SetPlaying(on);
}

bool RearWheel(const engine::WheelCollider& wheel) {
  return wheel.transform().localPosition.z < 0.0f;
}

}  // namespace

void TyreTrails::Update() {
  const auto* car = GetComponent<vehicle::VehicleController>();
  const auto* body = GetComponent<engine::Rigidbody>();
  if (!car || !body) return;
  bool grounded = false;
  for (const engine::WheelCollider* wheel : car->wheels())
    grounded = grounded || (RearWheel(*wheel) && wheel->isGrounded());
  const glm::vec3 velocity = body->velocity();
  const float speed = glm::length(velocity);
  // Speed along the car's right axis: at 10 m/s with the nose 30 degrees off the path it is 5 m/s,
  // over the default limit of 3.5.
  const float across = std::abs(glm::dot(velocity, transform().right()));
  sliding_ = grounded && (across > slideSpeed || (car->input.handbrake && speed > 4.0f));
  PlayWhile(dust, grounded && speed > dustSpeed);
  PlayWhile(tyreSmoke, sliding_);
  if (sliding_)
    LayMarks();
  else
    lastContacts_.clear();
}

void TyreTrails::LayMarks() {
  auto* marks = GetComponent<engine::SkidMarks>();
  if (!marks) return;
  const auto* car = GetComponent<vehicle::VehicleController>();
  std::vector<glm::vec3> contacts;
  for (const engine::WheelCollider* wheel : car->wheels()) {
    if (!RearWheel(*wheel)) continue;
    glm::vec3 centre;
    glm::quat turn;
    wheel->GetWorldPose(centre, turn);
    // The wheel's lowest point, one radius below its centre, lifted 0.03 along the world's y axis.
    contacts.push_back(centre - transform().up() * wheel->effectiveRadius() +
                       glm::vec3(0.0f, 0.03f, 0.0f));
  }
  // In a slide's first frame there are no earlier contacts, so the points are only stored.
  if (lastContacts_.size() == contacts.size()) {
    for (std::size_t i = 0; i < contacts.size(); ++i) {
      if (glm::distance(lastContacts_[i], contacts[i]) > 0.25f)
        marks->Lay(lastContacts_[i], contacts[i], markWidth);
      else
        contacts[i] = lastContacts_[i];  // too short a strip yet: keep growing this one
    }
  }
  lastContacts_ = std::move(contacts);
}

}  // namespace game
