#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/Translation.h"
#include "engine/ui/Text.h"

namespace game {

// A label that always shows the wallet's coins, refreshed when shown and on every wallet
// write.
class UpdateCoinBar : public engine::Component {
 public:
  engine::Ref<engine::Text> coinsText;

  void UpdateCoins();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The label's text for this many coins.
  virtual std::string Shown(int coins) const { return engine::FormatNumber(coins); }
  // Where a failure inside the counter is reported before it is raised again.
  virtual void Report(const std::string& message) const;

 private:
  template <class Operation>
  void Reported(Operation operation);

  engine::ListenerId subscription_{};
};

// A coin label with a text before and after the number.
class CoinsUpdater : public UpdateCoinBar {
 public:
  std::string leftExtensionText;
  std::string rightExtensionText;

 protected:
  std::string Shown(int coins) const override {
    return leftExtensionText + engine::FormatNumber(coins) + rightExtensionText;
  }
  void Report(const std::string& message) const override;
};

}  // namespace game
