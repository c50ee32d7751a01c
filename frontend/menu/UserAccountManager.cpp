/*
 * Keeps the sign-up details in persistent keys and turns the login panel's two input fields into
 * an account. The firstTimeLogin key marks that an account exists: true means the player has
 * signed up.
 */
#include "frontend/menu/UserAccountManager.h"

#include "foundation/OtherExtentions.h"
#include "persistence/PersistentKeys.h"

namespace game {

bool UserAccountManager::IsUserAccountExist() { return keys::firstTimeLogin.Get(); }

void UserAccountManager::SetUserName(const std::string& name) { keys::username.Set(name); }

std::string UserAccountManager::GetUserName() { return keys::username.Get(); }

void UserAccountManager::SetDateOfBirth(const std::string& date) { keys::dateOfBirth.Set(date); }

std::string UserAccountManager::GetDateOfBirth() { return keys::dateOfBirth.Get(); }

void UserAccountManager::CreateUser() {
  const std::string name = username ? username->text() : std::string();
  const std::string born = age ? age->text() : std::string();
  if (name.empty() && born.empty()) return;
  SetDateOfBirth(born);
  SetUserName(name);
  OtherExtentions::SetActive(dailyRewardPanel, true);
  OtherExtentions::SetActive(timeRewardPanel, true);
  OtherExtentions::SetActive(loginPanel, false);
  OtherExtentions::SetActive(mainMenuPanel, true);
  // Only this flag makes IsUserAccountExist return true; without it the next start of the menu
  // would ask for sign-up again.
  keys::firstTimeLogin.Set(true);
}

}  // namespace game
