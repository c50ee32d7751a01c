#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The showroom: browse the vehicles one at a time (or jump to one by its thumbnail), see
// its statistic bars and price, buy it with coins, or pick an owned one and continue.
class VehicleSelection : public engine::Component {
 public:
  using Object = engine::Ref<engine::GameObject>;

  std::vector<Object> vehicles;  // the models on the turntable; only the current one is on
  std::vector<int> prices;
  std::vector<Object> lockImages;
  std::vector<Object> monsterTruckButtons;  // each one's first child is its highlight
  Object selectButton, buyButton;
  engine::Ref<engine::Text> priceText, coinsText;
  Object nextButton, prevButton;
  engine::Ref<engine::Image> raceFillBar, brakeFillBar, handlingFillBar;
  Object notEnoughCashPanel, modeSelectionPanel, levelSelectionPanel;
  engine::Ref<engine::Text> vehicleNameText;
  std::vector<std::string> vehicleNames;
  // The bars' targets per vehicle: hitDamage and HP of its template's damage component.
  std::vector<int> hitDamages;
  std::vector<float> hitPoints;

  int currentVehicle = 0;
  int coins = 0;
  std::vector<bool> vehiclesUnlocked;

  void Next();
  void Previous();
  void SelectMonsterTruck(int no);
  void BuyVehicle();
  void CloseNotEnoughCashPanel();
  void Continue();
  void Back();
  // Marks vehicles owned in memory, as a prize paid while the screen is open does.
  void MarkOwned(int first, int last);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  int LastVehicle() const { return static_cast<int>(prices.size()) - 1; }
  void ShowVehicle(int index, bool shown);
  void UpdateButtons();
  void ShowOwned();
  void ShowCoins();
};

}  // namespace game
