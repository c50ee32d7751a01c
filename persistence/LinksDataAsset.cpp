/*
 * Loads the menu links from their asset once and hands out a pointer to the cached copy.
 */
#include "persistence/LinksDataAsset.h"

#include <optional>

#include "engine/Static.h"
#include "persistence/AssetFields.h"

namespace game {
namespace {

engine::Static<std::optional<LinksDataAsset>> loaded;

}  // namespace

const LinksDataAsset* LinksDataAsset::instance() {
  if (loaded.get()) return &*loaded.get();
  const auto asset = AssetFields::Load("GameData", "LinksDataAsset");
  // A failed load is not cached, so the next call tries again.
  if (!asset) return nullptr;
  LinksDataAsset links;
  asset->Read("moreGamesURL", links.moreGamesURL);
  asset->Read("privacyPolicyURL", links.privacyPolicyURL);
  // Stored after both reads, so callers get no half-filled object.
  loaded = links;
  return &*loaded.get();
}

}  // namespace game
