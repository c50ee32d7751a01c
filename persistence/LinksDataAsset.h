#pragma once

#include <string>

namespace game {

// The links the menu opens, configured in the resource "GameData".
class LinksDataAsset {
 public:
  std::string moreGamesURL;
  std::string privacyPolicyURL;

  // Loaded on first use; nullptr while "GameData" is missing or not a links asset.
  static const LinksDataAsset* instance();
};

}  // namespace game
