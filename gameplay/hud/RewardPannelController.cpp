#include "gameplay/hud/RewardPannelController.h"

#include "engine/Time.h"
#include "engine/Translation.h"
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
    text->text =
        engine::Fill(engine::Tr("{1} HEALTH KITS   {2} MISSILES   {3} BULLETS   {4} NITROUS "
                                "REFILLS"),
                     {engine::FormatNumber(kGiftHealthKits), engine::FormatNumber(kGiftMissiles),
                      engine::FormatNumber(kGiftBullets), engine::FormatNumber(kGiftNosRefills)});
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
