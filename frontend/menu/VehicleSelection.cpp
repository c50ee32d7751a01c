/*
 * Runs the garage screen, where the player browses cars, sees their statistics and buys or selects
 * one. currentVehicle is the index shared by models, names, prices, locks and statistics; each
 * browse hides the old car, shows the new one and calls UpdateButtons to choose between select and
 * buy. Ownership is copied from the save on enable and asked of the save again before a purchase.
 * Continue stores the choice, then garageVisit decides whether the player returns to the title or
 * moves on towards a level.
 */
#include "frontend/menu/VehicleSelection.h"

#include <glm/common.hpp>

#include "audio/MenuSounds.h"
#include "engine/Translation.h"
#include "foundation/GameDebugExtensions.h"
#include "foundation/OtherExtentions.h"
#include "frontend/menu/MainMenu.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "persistence/PlayerPrefsSubHandler.h"
#include "ui/ChoiceLook.h"

namespace game {
namespace {

// The share of the remaining gap closed per Update: a bar at 0 with target 1 goes to 0.05, then to
// 0.0975.
constexpr float kBarEasing = 0.05f;
constexpr int kAchievementVehicle = 4;

void Ease(engine::Image* bar, float target) {
  if (bar) bar->fillAmount = glm::mix(bar->fillAmount, target, kBarEasing);
}

template <class T>
T At(const std::vector<T>& values, int index, T fallback) {
  return index >= 0 && index < static_cast<int>(values.size()) ? values[index] : fallback;
}

}  // namespace

void VehicleSelection::Awake() {
  vehiclesUnlocked.assign(prices.size(), false);
  currentVehicle = StoredSelection();
}

// The first opening shows the player's car as a browse to it would (the enable has set its
// buttons).
void VehicleSelection::Start() {
  Highlight(currentVehicle);
  OtherExtentions::SetActive(prevButton, currentVehicle != 0);
  OtherExtentions::SetActive(nextButton, currentVehicle != LastVehicle());
}

int VehicleSelection::StoredSelection() const {
  const int stored = PlayerPrefsHandler::PlayerSelected();
  // A stored index outside the garage falls back to car 0. The warning is left out when
  // LastVehicle() is negative, as there is then no car to show instead.
  if (stored >= 0 && stored <= LastVehicle()) return stored;
  if (LastVehicle() >= 0)
    GameDebugExtensions::LogWarning(
        "The selected car " + std::to_string(stored) + " is not in the garage; showing car 0",
        true);
  return 0;
}

void VehicleSelection::OnEnable() {
  coins = PlayerPrefsSubHandler::Coins();
  ShowCoins();
  ShowVehicle(currentVehicle, true);
  for (std::size_t v = 0; v < vehiclesUnlocked.size(); ++v)
    vehiclesUnlocked[v] = keys::vehicle.Get(static_cast<int>(v));
  // Car 0 counts as owned whatever the save holds, so there is one car to select from the start.
  if (!vehiclesUnlocked.empty()) vehiclesUnlocked[0] = true;
  for (std::size_t v = 0; v < lockImages.size() && v < vehiclesUnlocked.size(); ++v)
    OtherExtentions::SetActive(lockImages[v], !vehiclesUnlocked[v]);
  // A car that became owned while the screen was away (a prize) must not still offer BUY.
  UpdateButtons();
}

// Clearing the flag on disable keeps one garage visit from affecting the next opening. Code that
// hides the screen must therefore read the flag first, as Continue and Back do.
void VehicleSelection::OnDisable() { garageVisit = false; }

void VehicleSelection::Update() {
  // Targets are fractions of a full bar: a hitDamages value of 500 gives 0.5, and car 4 gets a
  // brake fill of (4 + 6) / 40 = 0.25.
  Ease(raceFillBar.get(), static_cast<float>(At(hitDamages, currentVehicle, 0)) / 1000.0f);
  Ease(brakeFillBar.get(), static_cast<float>(currentVehicle + 6) / 40.0f);
  Ease(handlingFillBar.get(), At(hitPoints, currentVehicle, 0.0f) / 10000.0f);
}

void VehicleSelection::ShowVehicle(int index, bool shown) {
  if (index >= 0 && index < static_cast<int>(vehicles.size()))
    OtherExtentions::SetActive(vehicles[index], shown);
  if (engine::Text* name = vehicleNameText.get(); name && shown)
    name->text = At(vehicleNames, index, std::string());
}

void VehicleSelection::Next() {
  MenuSounds::Click();
  if (currentVehicle >= LastVehicle()) return;
  ShowVehicle(currentVehicle, false);
  ShowVehicle(++currentVehicle, true);
  OtherExtentions::SetActive(nextButton, currentVehicle != LastVehicle());
  OtherExtentions::SetActive(prevButton, true);
  UpdateButtons();
}

void VehicleSelection::Previous() {
  MenuSounds::Click();
  if (currentVehicle == 0) return;
  ShowVehicle(currentVehicle, false);
  ShowVehicle(--currentVehicle, true);
  OtherExtentions::SetActive(prevButton, currentVehicle != 0);
  OtherExtentions::SetActive(nextButton, true);
  UpdateButtons();
}

void VehicleSelection::SelectMonsterTruck(int no) {
  MenuSounds::Click();
  if (no < 0 || no > LastVehicle()) return;
  Highlight(no);
  ShowVehicle(currentVehicle, false);
  currentVehicle = no;
  ShowVehicle(currentVehicle, true);
  OtherExtentions::SetActive(nextButton, no != LastVehicle());
  OtherExtentions::SetActive(prevButton, true);
  UpdateButtons();
}

// Only the given thumbnail's highlight (its first child) is on.
void VehicleSelection::Highlight(int index) {
  for (std::size_t v = 0; v < monsterTruckButtons.size(); ++v)
    if (engine::GameObject* thumbnail = monsterTruckButtons[v].get();
        thumbnail && thumbnail->childCount() > 0)
      thumbnail->GetChild(0).SetActive(static_cast<int>(v) == index);
}

void VehicleSelection::UpdateButtons() {
  const bool owned = At(vehiclesUnlocked, currentVehicle, false);
  OtherExtentions::SetActive(selectButton, owned);
  OtherExtentions::SetActive(buyButton, !owned);
  if (owned) return;
  const int price = At(prices, currentVehicle, 0);
  if (engine::Text* text = priceText.get()) text->text = engine::FormatNumber(price);
  ShowAffordable(price);
}

void VehicleSelection::ShowAffordable(int price) {
  engine::GameObject* buy = buyButton.get();
  auto* image = buy ? buy->GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  // The normal colour is saved before the first tint; read later, it could be kUnaffordable
  // itself, and the button would never change back.
  if (!buyColour_) buyColour_ = image->color;
  image->color = PlayerPrefsSubHandler::Coins() < price ? kUnaffordable : *buyColour_;
}

void VehicleSelection::BuyVehicle() {
  MenuSounds::Click();
  if (currentVehicle < 0 || currentVehicle > LastVehicle()) return;
  // Ownership is asked of the save, not of the copy taken when the screen opened: a car
  // won meanwhile is never sold.
  if (PlayerPrefsHandler::VehicleOwned(currentVehicle)) {
    MarkOwned(currentVehicle, currentVehicle);
    ShowOwned();
    return;
  }
  const int price = At(prices, currentVehicle, 0);
  coins = PlayerPrefsSubHandler::Coins();
  if (coins < price) {
    OtherExtentions::SetActive(notEnoughCashPanel, true);
    return;
  }
  const int vehicle = currentVehicle;
  // Ownership, payment and achievement are written as one unit, so that a car is not granted
  // without its price being taken. When the result is false, the car stays locked on screen and no
  // purchase sound plays.
  const bool bought =
      Data_Container::AllOrNothing("the purchase of vehicle " + std::to_string(vehicle), [&] {
        keys::vehicle.Set(vehicle, true);
        Data_Container::CoinsAddition(-price);
        // Buying car 4 makes achievement 2 available, unless it has been claimed already.
        if (vehicle == kAchievementVehicle && !keys::achievementClaimed.Get(2))
          keys::achievementAvailable.Set(2, true);
      });
  // Read back after either outcome, so the text shows what the save holds rather than a balance
  // worked out here.
  coins = PlayerPrefsSubHandler::Coins();
  ShowCoins();
  if (!bought) return;
  vehiclesUnlocked[vehicle] = true;
  ShowOwned();
  MenuSounds::Purchase();
}

void VehicleSelection::ShowOwned() {
  UpdateButtons();
  if (currentVehicle < static_cast<int>(lockImages.size()))
    OtherExtentions::SetActive(lockImages[currentVehicle], false);
}

void VehicleSelection::CloseNotEnoughCashPanel() {
  OtherExtentions::SetActive(notEnoughCashPanel, false);
}

void VehicleSelection::Continue() {
  // Stored before the branches, so a garage visit keeps the choice too.
  PlayerPrefsHandler::SetPlayerSelected(currentVehicle);
  if (garageVisit) {
    ReturnToTitle();
    return;
  }
  // Mode 0 is the one that goes on to level selection; any other mode starts its scene at once.
  if (PlayerPrefsHandler::SelectedMode() != 0) {
    if (MainMenu* menu = MainMenu::Instance()) menu->StartLevel();
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetActive(false);
  OtherExtentions::SetActive(levelSelectionPanel, true);
  MenuSounds::Click();
}

void VehicleSelection::Back() {
  if (garageVisit) {
    ReturnToTitle();
    return;
  }
  gameObject().SetActive(false);
  OtherExtentions::SetActive(modeSelectionPanel, true);
  MenuSounds::Click();
}

void VehicleSelection::ReturnToTitle() {
  gameObject().SetActive(false);
  OtherExtentions::SetActive(titlePanel, true);
  MenuSounds::Click();
}

// Both ends are inclusive, so MarkOwned(2, 2) marks car 2 alone. last may lie beyond the list, but
// first must not be negative.
void VehicleSelection::MarkOwned(int first, int last) {
  for (int v = first; v <= last && v < static_cast<int>(vehiclesUnlocked.size()); ++v)
    vehiclesUnlocked[v] = true;
}

void VehicleSelection::ShowCoins() {
  if (engine::Text* text = coinsText.get()) text->text = engine::FormatNumber(coins);
}

}  // namespace game
