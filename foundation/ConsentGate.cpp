/*
 * Holds one replaceable predicate and asks it afresh on each query, so a change in consent shows
 * without reinstalling it.
 */
#include "foundation/ConsentGate.h"

#include <utility>

#include "engine/Static.h"

namespace game {
namespace {
engine::Static<std::function<bool()>> canRequestAds{};
}  // namespace

bool ConsentGate::CanRequestAds() { return canRequestAds.get() && canRequestAds.get()(); }

void ConsentGate::SetCanRequestAds(std::function<bool()> predicate) {
  canRequestAds = std::move(predicate);
}

}  // namespace game
