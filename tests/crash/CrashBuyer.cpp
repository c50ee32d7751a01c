// Opens the menu on a save and buys cars and shop bundles through the menu's own screens as
// fast as it can, until it is killed. The crash test drives it and checks that the coins
// spent and the goods owned agree after every kill.
//
//   carcombat_crash_buyer SAVE SEED
//
// It first prints one JSON line with the prices it buys at, then "ready" once the menu is
// up; after that a kill lands in the middle of purchases.
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "apps/GameScenes.h"
#include "economy/InventoryController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "frontend/menu/MainMenu.h"
#include "frontend/menu/VehicleSelection.h"
#include "persistence/Constants.h"

namespace {

void Say(const std::string& text) {
  const std::string line = text + "\n";
  if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
    std::_Exit(4);
}

nlohmann::json Prices(const game::VehicleSelection& garage, const game::InventoryController& shop) {
  return {{"cars", garage.prices},
          {"bundles",
           {{"healthCount", {shop.healthKitsPerBundle, shop.coinsToPurchaseHealth}},
            {"missileCount", {shop.missilesPerBundle, shop.coinsToPurchaseMissiles}},
            {"bulletCount", {shop.bulletsPerBundle, shop.coinsToPurchaseBullets}},
            {"NosCount", {shop.nosPerBundle, shop.coinsToPurchaseNOS}}}}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  engine::Log::SetConsole(false);
  auto store = engine::PersistentStore::Open(argv[1]);
  if (!store) return 1;
  engine::Engine engine(std::move(store));
  RegisterGameScenes();
  engine::SceneManager::LoadScene(game::Constants::mainMenuName);
  for (int frame = 0; frame < 600 && !game::MainMenu::Instance(); ++frame) engine.Tick(1.0f / 60);
  game::MainMenu* menu = game::MainMenu::Instance();
  if (!menu) return 1;
  engine.Tick(1.0f / 60);

  menu->OpenInventory();
  menu->OpenBikesPanel();
  engine.Tick(1.0f / 60);
  auto* garage = engine::FindObjectOfType<game::VehicleSelection>();
  auto* shop = engine::FindObjectOfType<game::InventoryController>();
  if (!garage || !shop) return 1;
  Say(Prices(*garage, *shop).dump());
  Say("ready");

  using Buy = void (game::InventoryController::*)();
  const Buy bundles[] = {
      &game::InventoryController::BuyHealthKits, &game::InventoryController::BuyMissiles,
      &game::InventoryController::BuyBullets, &game::InventoryController::BuyNOS};
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  for (;;) {
    // A car in one purchase of three, a bundle otherwise; each one as the buttons do it.
    if (random() % 3 == 0) {
      garage->SelectMonsterTruck(static_cast<int>(random() % garage->prices.size()));
      garage->BuyVehicle();
    } else {
      (shop->*bundles[random() % 4])();
    }
    engine.Tick(1.0f / 60);
  }
}
