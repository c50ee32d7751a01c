/*
 * Shows what the player owns and sells bundles for coins. The four public buying methods feed one
 * template with a price, a bundle size and the getter and setter of a count. Nothing is cached
 * here: the stored counts and the wallet are the only state, so the labels change only when
 * UpdateUi runs, which the template does last.
 */
#include "economy/InventoryController.h"

#include <string>

#include "audio/GlobalAudioPlayer.h"
#include "engine/Translation.h"
#include "foundation/OtherExtentions.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsHandler.h"
#include "ui/ChoiceLook.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::Text>& label, int value) {
  if (engine::Text* text = label.get()) text->text = engine::FormatNumber(value);
}

}  // namespace

void InventoryController::UpdateUi() {
  Show(healthTxt, PlayerPrefsHandler::HealthCount());
  Show(missilesTxt, PlayerPrefsHandler::MissileCount());
  Show(bulletsTxt, PlayerPrefsHandler::BulletCount());
  Show(nosTxt, PlayerPrefsHandler::NosCount());
  const Data_Container* wallet = Data_Container::Instance();
  // Without a wallet the coins count as 0, which greys each button whose price is 0 or more.
  const int coins = wallet ? wallet->Coins() : 0;
  // Must keep the order of buyButtons and buyColours, as one index serves all three. The test
  // below matches the one in Buy: with 100 coins, a price of 99 is coloured and a price of 100 is
  // grey.
  const std::array<int, 4> prices{coinsToPurchaseHealth, coinsToPurchaseMissiles,
                                  coinsToPurchaseBullets, coinsToPurchaseNOS};
  for (std::size_t i = 0; i < buyButtons.size(); ++i)
    if (engine::Image* button = buyButtons[i].get())
      button->color = prices[i] < coins ? buyColours[i] : kUnaffordable;
}

template <class Count, class SetCount>
void InventoryController::Buy(int price, int bundle, Count count, SetCount setCount) {
  Data_Container* wallet = Data_Container::Instance();
  const int coins = wallet ? wallet->Coins() : 0;
  // Having exactly the price is not enough.
  if (wallet && price < coins) {
    // With 250 coins, a price of 100 and a bundle of 5, the count rises by 5 and 150 coins stay;
    // neither write may land alone.
    const bool bought = Data_Container::AllOrNothing("a bundle purchase", [&] {
      setCount(count() + bundle);
      wallet->SetCoins(coins - price);
    });
    if (bought) {
      OtherExtentions::SetActive(succesPannel, true);
      GlobalAudioPlayer::PlaySFX("Success");
    }
  } else {
    // Also reached when there is no wallet.
    OtherExtentions::SetActive(errorPannel, true);
  }
  UpdateUi();
}

void InventoryController::BuyHealthKits() {
  Buy(coinsToPurchaseHealth, healthKitsPerBundle, PlayerPrefsHandler::HealthCount,
      PlayerPrefsHandler::SetHealthCount);
}

void InventoryController::BuyMissiles() {
  Buy(coinsToPurchaseMissiles, missilesPerBundle, PlayerPrefsHandler::MissileCount,
      PlayerPrefsHandler::SetMissileCount);
}

void InventoryController::BuyBullets() {
  Buy(coinsToPurchaseBullets, bulletsPerBundle, PlayerPrefsHandler::BulletCount,
      PlayerPrefsHandler::SetBulletCount);
}

void InventoryController::BuyNOS() {
  Buy(coinsToPurchaseNOS, nosPerBundle, PlayerPrefsHandler::NosCount,
      PlayerPrefsHandler::SetNosCount);
}

void InventoryController::Back() { gameObject().SetActive(false); }

}  // namespace game
