/*
 * Plays through the shop that opens in the middle of a level. Opening it slows time and hides the
 * HUD; closing it restores both and brings the fire button and its counter up to date with what
 * was bought. Coins and ammunition live in the saved data, so the tests check that data as well as
 * the texts on screen.
 */
#include "economy/InventoryController.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "persistence/Data_Container.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/GameplayFixture.h"

using game::PlayerPrefsHandler;

namespace {

using InLevelShopTest = GameplayTest;

TEST_F(InLevelShopTest, BulletsBoughtMidLevelCanBeFiredOnceTheShopCloses) {
  ASSERT_TRUE(LoadGamePlay());
  game::Data_Container::Instance()->SetCoins(1000);
  PlayerPrefsHandler::SetBulletCount(0);
  // Changing the stored count does not redraw the HUD by itself, so the buttons are refreshed to
  // start out hidden.
  controller()->UpdateShootingButtonsUi();
  ASSERT_FALSE(ui().bulletShootingButton->activeSelf());
  controller()->OpenInventoryPannel();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  EXPECT_FALSE(ui().gamePlayHud->activeSelf());
  auto* shop = ui().inventoryPannel->GetComponent<game::InventoryController>();
  ASSERT_NE(shop, nullptr);
  shop->BuyBullets();
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), shop->bulletsPerBundle);
  EXPECT_EQ(game::Data_Container::Instance()->Coins(), 1000 - shop->coinsToPurchaseBullets);
  EXPECT_EQ(shop->bulletsTxt->text, std::to_string(shop->bulletsPerBundle));

  controller()->CloseInventoryPannel();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(ui().gamePlayHud->activeSelf());
  EXPECT_TRUE(ui().bulletShootingButton->activeSelf());
  EXPECT_EQ(ui().bulletsCountText->text, std::to_string(shop->bulletsPerBundle));
}

TEST_F(InLevelShopTest, TheRefusalGoesAwayWhileTheLevelIsSlowedDown) {
  ASSERT_TRUE(LoadGamePlay());
  controller()->OpenInventoryPannel();
  auto* shop = ui().inventoryPannel->GetComponent<game::InventoryController>();
  shop->BuyMissiles();
  ASSERT_TRUE(shop->errorPannel->activeSelf());
  EXPECT_EQ(PlayerPrefsHandler::MissileCount(), 0);
  // At the shop's time scale of 0.01, two seconds are only 0.02 s of game time, so the refusal has
  // to count unscaled time to be gone by now.
  Seconds(2.0);
  EXPECT_FALSE(shop->errorPannel->activeSelf());
  EXPECT_TRUE(ui().inventoryPannel->activeSelf());
}

}  // namespace
