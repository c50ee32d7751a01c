/*
 * Turns an entry by the player's car into one stunt: the force is picked, the repeat delay
 * checked, the direction settled and the controller asked to perform it. The sound and a random
 * bonus text follow even when there is no controller. The force and the time of the last stunt are
 * kept on the trigger, so each ramp has its own delay.
 */
#include "gameplay/arena/PerformStuntInstance.h"

#include <array>

#include "audio/GlobalAudioPlayer.h"
#include "combat/pickups/PickUpsHandler.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Text.h"
#include "gameplay/level/GameController.h"
#include "packages/vehicle/VehicleController.h"
#include "persistence/Constants.h"

namespace game {
namespace {

using StuntType = GameObjectsContainer::StuntType;

constexpr int kNoVehicleForce = 500000000;
constexpr float kRepeatSeconds = 4.0f;
constexpr std::array<const char*, 4> kBonusTexts{"+100", "+70", "+30", "+50"};

// The random kinds draw their direction: 1 gives the positive strength.
StuntType Directed(StuntType type) {
  // Only the three undirected kinds draw a number; a stunt with a fixed direction passes through
  // unchanged.
  const bool positive = [type] {
    if (type == StuntType::FlatSpin || type == StuntType::BarrelRoll || type == StuntType::Flip)
      return engine::Random::Range(0, 2) == 1;
    return false;
  }();
  switch (type) {
    case StuntType::FlatSpin:
      return positive ? StuntType::RightFlatSpin : StuntType::LeftFlatSpin;
    // Positive is not the same side throughout: it means right for a flat spin but left for a
    // barrel roll.
    case StuntType::BarrelRoll:
      return positive ? StuntType::LeftBarrelRoll : StuntType::RightBarrelRoll;
    case StuntType::Flip:
      return positive ? StuntType::FrontFlip : StuntType::BackFlip;
    default:
      return type;
  }
}

}  // namespace

void PerformStuntInstance::OnTriggerEnter(engine::Collider& other) {
  auto* car = other.gameObject().GetComponentInParent<vehicle::VehicleController>();
  // Runs before the player check, so other entries change the stored force too. A car without a
  // PickUpsHandler keeps the value from the previous entry.
  if (!car)
    forceToAdd = kNoVehicleForce;
  else if (auto* handler = car->GetComponent<PickUpsHandler>())
    forceToAdd = handler->_forceToAdd;
  if (!car || !other.gameObject().CompareTag(Constants::playerTag)) return;
  const float now = engine::Time::time();
  // After a stunt at 10 s, an entry at 14 s is still refused and one at 14.1 s passes. Refused
  // entries do not extend the wait, since the time is stored only below.
  if (now <= lastPerformedTime + kRepeatSeconds) return;
  lastPerformedTime = now;

  if (GameController* controller = GameController::Instance())
    controller->PerformStunt(Directed(stuntType), forceToAdd);
  GlobalAudioPlayer::PlaySFXAtPosition("Stunt", transform().position());
  ShowBonusText(car->gameObject());
}

// Shown only: stunts pay nothing.
void PerformStuntInstance::ShowBonusText(const engine::GameObject& car) const {
  const char* text = kBonusTexts[static_cast<std::size_t>(engine::Random::Range(0, 4))];
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry || !registry->ui.coinsPickedUpObject) return;
  engine::GameObject& bonus = *registry->ui.coinsPickedUpObject;
  // Without a chase camera the text still appears, at the position it already had.
  if (engine::Camera* camera = registry->mainChaseCamera.get())
    bonus.transform().SetPosition(camera->WorldToScreenPoint(car.transform().position()));
  bonus.SetActive(true);
  if (engine::Text* label = registry->ui.coinsPickedUpObjectText.get()) label->text = text;
}

}  // namespace game
