/*
 * Shows what the welcome gift holds, adds it to the stored consumable counts on claim, and closes
 * the panel after a celebration. The display and the payout each call WelcomeGift, so both follow
 * the same resource and the same fallbacks. The HUD is hidden from OnEnable until
 * CloseAfterCelebration brings it back.
 */
#include "gameplay/hud/RewardPannelController.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Time.h"
#include "engine/Translation.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "persistence/PlayerPrefsHandler.h"
#include "ui/ContentEntry.h"

namespace game {
namespace {

constexpr double kCelebrationSeconds = 3.0;

struct Gift {
  int healthKits = 2;
  int missiles = 5;
  int bullets = 25;
  int nosRefills = 3;
};

// The "gift" of assets/shop.json; a missing or negative amount is logged and reads as the
// amount above.
Gift WelcomeGift() {
  const ContentEntry data = ContentEntry::Resource("shop").Child("gift");
  const auto amount = [&data](const char* key, int fallback) {
    const int value = data.Integer(key, fallback);
    // Zero is accepted, so a gift can leave an item out.
    if (value >= 0) return value;
    GameDebugExtensions::LogError(
        data.where() + ": a negative " + key + "; the gift gives " + std::to_string(fallback),
        true);
    return fallback;
  };
  const Gift usual;
  // The values are matched to Gift by position, so this order must follow the order of its fields.
  return {amount("health", usual.healthKits), amount("missiles", usual.missiles),
          amount("bullets", usual.bullets), amount("nos", usual.nosRefills)};
}

void ShowHud(bool visible) {
  if (const GameObjectsContainer* registry = GameObjectsContainer::Instance())
    OtherExtentions::SetActive(registry->ui.gamePlayHud, visible);
}

void AddGift() {
  const Gift gift = WelcomeGift();
  // Adds to what the player already owns: 3 missiles and a gift of 5 are stored as 8.
  PlayerPrefsHandler::SetHealthCount(PlayerPrefsHandler::HealthCount() + gift.healthKits);
  PlayerPrefsHandler::SetMissileCount(PlayerPrefsHandler::MissileCount() + gift.missiles);
  PlayerPrefsHandler::SetBulletCount(PlayerPrefsHandler::BulletCount() + gift.bullets);
  PlayerPrefsHandler::SetNosCount(PlayerPrefsHandler::NosCount() + gift.nosRefills);
}

// Call it after the stored counts have changed, so the buttons are updated from the new amounts.
// Without a game controller the counts stay stored and only the button update is skipped.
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
  if (engine::Text* text = contentsText.get()) {
    const Gift gift = WelcomeGift();
    text->text =
        engine::Fill(engine::Tr("{1} HEALTH KITS   {2} MISSILES   {3} BULLETS   {4} NITROUS "
                                "REFILLS"),
                     {engine::FormatNumber(gift.healthKits), engine::FormatNumber(gift.missiles),
                      engine::FormatNumber(gift.bullets), engine::FormatNumber(gift.nosRefills)});
  }
}

// Each call pays the gift again; hiding the claim button keeps it from being pressed a second time
// during the celebration.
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
  // Puts the button and confetti back to their starting state, so the panel is ready if it is
  // enabled again.
  OtherExtentions::SetActive(claimButton, true);
  OtherExtentions::SetActive(confetiObject, false);
  ShowHud(true);
  // Kept last, after the HUD is back, because it switches off the object this coroutine was
  // started on.
  gameObject().SetActive(false);
}

}  // namespace game
