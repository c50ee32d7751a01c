#pragma once

#include <string>
#include <vector>

namespace game {

// Addresses of one account's promotion files, gathered in one place for the scene's
// configuration; the components keep their own address fields.
struct DataContainingLinks {
  std::vector<std::string> iconsUrls;
  std::vector<std::string> screenshotsUrls;
  std::string promotionalUrl;
  std::string descriptionalUrl;
  std::string chartboostLinkFileUrl;
};

struct URLContainer {
  std::vector<DataContainingLinks> dataContainingLinks;
  int account = 0;
  std::string showAdsFlagLinkFileUrl;
};

}  // namespace game
