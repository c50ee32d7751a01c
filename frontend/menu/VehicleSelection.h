#pragma once

#include <optional>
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
  Object titlePanel;  // where select and back lead after a visit from the title
  engine::Ref<engine::Text> vehicleNameText;
  std::vector<std::string> vehicleNames;
  // The bars' targets per vehicle: hitDamage and HP of its template's damage component.
  std::vector<int> hitDamages;
  std::vector<float> hitPoints;

  // Opens on the player's car ("playerSelected") and stays while the menu scene lives.
  int currentVehicle = 0;
  int coins = 0;
  std::vector<bool> vehiclesUnlocked;
  // Opened from the title's garage button: select only picks the car, and select and back
  // return to the title. Cleared when the screen is hidden.
  bool garageVisit = false;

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
  void OnDisable() override;
  void Update() override;

 private:
  int LastVehicle() const { return static_cast<int>(prices.size()) - 1; }
  int StoredSelection() const;
  void ShowVehicle(int index, bool shown);
  void Highlight(int index);
  void ReturnToTitle();
  void UpdateButtons();
  void ShowOwned();
  void ShowCoins();
  void ShowAffordable(int price);

  // The buy button's own colour: a car the coins do not cover greys it.
  std::optional<engine::Color> buyColour_;
};

}  // namespace game
