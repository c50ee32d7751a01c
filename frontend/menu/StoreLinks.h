#pragma once

#include <string>

namespace game::StoreLinks {

// This game's page in the store: the "storeDetailsURL" prefix with the application's
// identifier as its "id" query parameter.
std::string RateUsUrl();

// Opens the link held in the named setting through the application's link opener.
void OpenSetting(const std::string& name);
void OpenRateUs();

}  // namespace game::StoreLinks
