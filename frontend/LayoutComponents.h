#pragma once

#include "ui/UiLayout.h"

namespace game {

// Attachers for the components a layout node asks for ("component": {"type": ...}) that
// more than one scene uses.
class LayoutComponents {
 public:
  static void AttachSceneLoader(const UiLayout& layout, const UiLayout::Request& request);
  // The shop's prices and bundle sizes come from assets/shop.json.
  static void AttachInventory(const UiLayout& layout, const UiLayout::Request& request);
  static void AttachCoinBar(const UiLayout& layout, const UiLayout::Request& request);
  static void AttachCoinsUpdater(const UiLayout& layout, const UiLayout::Request& request);
};

}  // namespace game
