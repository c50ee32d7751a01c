/*
 * Applies the effect of a collected item. ItemPickUp plays the pick-up sound, branches on the
 * item's type and then removes the item's object after a short delay. Health raises a counter in
 * the run's state, both money types pay coins and differ in the effect they show, and the video
 * offer stops time and swaps panels instead. Effects, sound source and panels come from the
 * GameObjectsContainer singleton, and without it a pick-up does nothing.
 */
#include "combat/pickups/Items.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/ParticleSystem.h"
#include "foundation/OtherExtentions.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "persistence/Data_Container.h"
#include "retention/PlayCount.h"

namespace game {
namespace {

constexpr float kItemRemovalSeconds = 0.3f;
constexpr float kMoneyUpwordsSeconds = 2.0f;

// The clip is assigned just before Play, and the same clip serves whatever the item type. Without
// a source or a prefabs container the pick-up goes on silently.
void PlayPickUpClip(const GameObjectsContainer& registry) {
  engine::AudioSource* source = registry.pickUpAudioSource.get();
  if (!source || !registry.prefabsContainer) return;
  source->clip = registry.prefabsContainer->healthPickupAudioClip;
  source->Play();
}

void Burst(const engine::Ref<engine::GameObject>& effect) {
  if (!effect) return;
  effect->SetActive(true);
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

// Money picked up in a level is coins earned, as a coin pick-up's are.
void CreditMoney(int coins) {
  // The balance and the achievement count change inside one step; another side effect that must
  // match the coins belongs in this lambda too.
  Data_Container::AllOrNothing("a money pick-up", [coins] {
    Data_Container::CoinsAddition(coins);
    CountForAchievements(PlayCount::Coins, coins);
  });
}

}  // namespace

void GameController::ItemPickUp(Items& itemPickUpObject, engine::GameObject& itemsPosition,
                                int rewardAmount) {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  if (!registry) return;
  PlayPickUpClip(*registry);
  switch (itemPickUpObject.itemType) {
    case Items::ItemType::Health:
      if (GameStateHandler* state = GameStateHandler::Instance()) state->healthKitsAvailable += 1;
      Burst(registry->particleRewardOnHealthPickUp);
      break;
    case Items::ItemType::MoneyBriefcase:
      Burst(registry->particleRewardOnMoneyBriefcasePickUp);
      CreditMoney(rewardAmount);
      break;
    case Items::ItemType::MoneyPack:
      MoveMoneyUpward();
      CreditMoney(rewardAmount);
      break;
    case Items::ItemType::ShowRewardedVideo:
      // Play stops behind the video offer; the offer's panel gives time and controls back.
      SetTimeScale(0.0f);
      OtherExtentions::SetActive(registry->ui.playerControlsPanel, false);
      OtherExtentions::SetActive(registry->ui.rewardedItemPannel, true);
      // Returns instead of breaking, so the removal below the switch is skipped for this type.
      return;
  }
  engine::Destroy(itemsPosition, kItemRemovalSeconds);
}

// Plays on a clone so that the template stays reusable and two packs taken within 2 seconds each
// get their own effect. The clone is placed like the template and switched on explicitly, so the
// template itself may stay inactive.
void GameController::MoveMoneyUpward() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  engine::GameObject* upwords = registry ? registry->particleMoneyUpwords.get() : nullptr;
  if (!upwords) return;
  engine::GameObject& clone = engine::Instantiate(*upwords, upwords->parent());
  clone.transform().SetPosition(upwords->transform().position());
  clone.transform().SetRotation(upwords->transform().rotation());
  clone.SetActive(true);
  engine::Destroy(clone, kMoneyUpwordsSeconds);
}

}  // namespace game
