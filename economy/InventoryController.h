#pragma once

#include <array>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The consumables shop, in the menu and over a level: shows the health kits, missiles,
// bullets and nitrous refills owned and sells bundles of each for coins.
class InventoryController : public engine::Component {
 public:
  engine::Ref<engine::Text> healthTxt, missilesTxt, bulletsTxt, nosTxt;
  engine::Ref<engine::GameObject> errorPannel, succesPannel;
  // The buy buttons of health kits, missiles, bullets and nitrous, and their colours: a
  // bundle the coins do not cover is shown greyed (a tap still says where coins come from).
  std::array<engine::Ref<engine::Image>, 4> buyButtons;
  std::array<engine::Color, 4> buyColours;
  int coinsToPurchaseHealth = 0;
  int coinsToPurchaseMissiles = 0;
  int coinsToPurchaseBullets = 0;
  int coinsToPurchaseNOS = 0;
  // What one bundle adds.
  int healthKitsPerBundle = 5;
  int missilesPerBundle = 20;
  int bulletsPerBundle = 100;
  int nosPerBundle = 10;

  void UpdateUi();
  void BuyHealthKits();
  void BuyMissiles();
  void BuyBullets();
  void BuyNOS();
  void Back();

 protected:
  void OnEnable() override { UpdateUi(); }

 private:
  // Charges the price when the coins are more than it and adds the bundle.
  template <class Count, class SetCount>
  void Buy(int price, int bundle, Count count, SetCount setCount);
};

}  // namespace game
