/*
 * Keeps a coin label in step with the wallet by listening to its update event while enabled.
 * Enabling draws the current amount and then subscribes; disabling removes that subscription by
 * its stored id. Subclasses change the label's wording and where failures are logged through two
 * virtual methods.
 */
#include "economy/UpdateCoinBar.h"

#include <exception>

#include "engine/Log.h"
#include "foundation/GameDebugExtensions.h"
#include "persistence/Data_Container.h"

namespace game {
// A failure inside the counter is reported, then raised again to its caller.
template <class Operation>
void UpdateCoinBar::Reported(Operation operation) {
  try {
    operation();
  } catch (const std::exception& error) {
    // Report is virtual, so the error goes to the log the derived class chose.
    Report(error.what());
    throw;
  }
}

void UpdateCoinBar::Report(const std::string& message) const { engine::Log::Error(message); }

void CoinsUpdater::Report(const std::string& message) const {
  GameDebugExtensions::LogError(message);
}

void UpdateCoinBar::UpdateCoins() {
  Reported([this] {
    engine::Text* text = coinsText.get();
    const Data_Container* wallet = Data_Container::Instance();
    if (text && wallet) text->text = Shown(wallet->Coins());
  });
}

void UpdateCoinBar::OnEnable() {
  Reported([this] {
    UpdateCoins();
    if (Data_Container* wallet = Data_Container::Instance())
      subscription_ = wallet->onCoinsUpdate.AddListener([self = engine::Ref<UpdateCoinBar>(this)] {
        // The listener holds a reference it can test, and does nothing once the label is gone.
        if (UpdateCoinBar* counter = self.get()) counter->UpdateCoins();
      });
  });
}

void UpdateCoinBar::OnDisable() {
  Reported([this] {
    if (Data_Container* wallet = Data_Container::Instance())
      wallet->onCoinsUpdate.RemoveListener(subscription_);
  });
}

}  // namespace game
