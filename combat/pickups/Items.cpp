/*
 * Reacts to the player touching a world item by marking it as taken, working out its coin reward
 * and passing both to the gameplay controller. The rewarded-video item is not marked, and it
 * records itself in the registry as the last one touched.
 */
#include "combat/pickups/Items.h"

#include "engine/physics/Collider.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/Constants.h"

namespace game {
namespace {

constexpr int kBriefcaseCoins = 5000;
constexpr int kMoneyPackCoins = 2000;

}  // namespace

void Items::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().CompareTag(Constants::playerTag) && !itemPickedUp) ItemPickUpFunc();
}

void Items::ItemPickUpFunc() {
  // Stays 0 for the health and video items; the controller is told about them all the same.
  int reward = 0;
  switch (itemType) {
    case ItemType::Health:
      itemPickedUp = true;
      break;
    case ItemType::MoneyBriefcase:
      itemPickedUp = true;
      reward = kBriefcaseCoins;
      break;
    case ItemType::MoneyPack:
      itemPickedUp = true;
      reward = kMoneyPackCoins;
      break;
    case ItemType::ShowRewardedVideo:
      // Stays available: every drive through it offers the video again.
      if (GameObjectsContainer* registry = GameObjectsContainer::Instance())
        registry->lastMoneyBriefCaseCollided = &gameObject();
      break;
  }
  if (GameController* controller = GameController::Instance())
    controller->ItemPickUp(*this, gameObject(), reward);
}

}  // namespace game
