#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/InputField.h"

namespace game {

// The local account of the sign-up flow: a name and a date of birth, kept in the save.
class UserAccountManager : public engine::Component {
 public:
  static inline const std::string usernameString = "username";
  static inline const std::string dateOfBirth = "dateOfBirth";
  static inline const std::string firstTimeLogin = "firstTimeLogin";

  engine::Ref<engine::InputField> username, age;
  engine::Ref<engine::GameObject> loginPanel, timeRewardPanel, dailyRewardPanel, mainMenuPanel;

  static bool IsUserAccountExist();
  static void SetUserName(const std::string& name);
  static std::string GetUserName();
  static void SetDateOfBirth(const std::string& date);
  static std::string GetDateOfBirth();

  // The sign-up button: one filled field is enough.
  void CreateUser();
};

}  // namespace game
