#include "gameplay/hud/RewardPannelController.h"

#include "engine/Time.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/PlayerPrefsHandler.h"

namespace game {
namespace {

constexpr int kGiftHealthKits = 2;
constexpr int kGiftMissiles = 5;
constexpr int kGiftBullets = 25;
constexpr int kGiftNosRefills = 3;
constexpr double kCelebrationSeconds = 3.0;

void ShowHud(bool visible) {
  if (const GameObjectsContainer* registry = GameObjectsContainer::Instance())
    OtherExtentions::SetActive(registry->ui.gamePlayHud, visible);
}

void AddGift() {
  PlayerPrefsHandler::SetHealthCount(PlayerPrefsHandler::HealthCount() + kGiftHealthKits);
  PlayerPrefsHandler::SetMissileCount(PlayerPrefsHandler::MissileCount() + kGiftMissiles);
  PlayerPrefsHandler::SetBulletCount(PlayerPrefsHandler::BulletCount() + kGiftBullets);
  PlayerPrefsHandler::SetNosCount(PlayerPrefsHandler::NosCount() + kGiftNosRefills);
}

void RefreshConsumables() {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  controller->UpdateShootingButtonsUi();
  controller->UpdateHealthButtonUi();
  controller->UpdateNOSButtonUi();
}

}  // namespace

void RewardPannelController::OnEnable() {
  ShowHud(false);
  if (engine::Text* text = contentsText.get())
    text->text = std::to_string(kGiftHealthKits) + " HEALTH KITS   " +
                 std::to_string(kGiftMissiles) + " MISSILES   " + std::to_string(kGiftBullets) +
                 " BULLETS   " + std::to_string(kGiftNosRefills) + " NITROUS REFILLS";
}

void RewardPannelController::ClaimPannel() {
  AddGift();
  OtherExtentions::SetActive(confetiObject, true);
  OtherExtentions::SetActive(claimButton, false);
  RefreshConsumables();
  StartCoroutine(CloseAfterCelebration());
}

engine::Routine RewardPannelController::CloseAfterCelebration() {
  co_await engine::Wait::Seconds(kCelebrationSeconds);
  engine::Time::SetTimeScale(1.0f);
  OtherExtentions::SetActive(claimButton, true);
  OtherExtentions::SetActive(confetiObject, false);
  ShowHud(true);
  gameObject().SetActive(false);
}

}  // namespace game
