#pragma once

#include <functional>

namespace game {

// Where foundation code asks whether ads may be requested. The consent controller installs
// its CanRequestAds here; until it does, there is no consent.
class ConsentGate {
 public:
  static bool CanRequestAds();
  // An empty predicate means no consent.
  static void SetCanRequestAds(std::function<bool()> predicate);
};

}  // namespace game
