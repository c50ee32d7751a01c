/*
 * Tests the smaller menu helpers without opening the whole menu. The account and sign-up fixtures
 * create a component by hand, hang plain objects on its panel fields and then check which panels
 * are active after each call. The rest covers the star rating's range, conversions between screen
 * and reference sizes, and a headless career run that must repeat exactly for the same seed.
 */
#include <sstream>

#include "apps/CareerCommand.h"
#include "engine/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "frontend/AppController_Korvane.h"
#include "frontend/menu/MainMenuSubManager.h"
#include "frontend/menu/RatingPngSetter.h"
#include "frontend/menu/UserAccountManager.h"
#include "persistence/PersistentKeys.h"
#include "support/EngineFixture.h"

namespace keys = game::keys;

namespace {

class AccountTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& object = engine::GameObject::Create("accounts");
    accounts = &object.AddComponent<game::UserAccountManager>();
    accounts->username = &engine::GameObject::Create("username").AddComponent<engine::InputField>();
    accounts->age = &engine::GameObject::Create("age").AddComponent<engine::InputField>();
    // The fields are filled through pointers to members, which works in one braced list because
    // they share a type. New objects start active, so all but the login panel are switched off
    // below; that way CreateUser has to change every one of them.
    for (auto panel :
         {&game::UserAccountManager::loginPanel, &game::UserAccountManager::timeRewardPanel,
          &game::UserAccountManager::dailyRewardPanel, &game::UserAccountManager::mainMenuPanel})
      accounts->*panel = &engine::GameObject::Create("panel");
    accounts->timeRewardPanel->SetActive(false);
    accounts->dailyRewardPanel->SetActive(false);
    accounts->mainMenuPanel->SetActive(false);
  }
  // Set by SetUp for each test; the component belongs to the "accounts" object.
  game::UserAccountManager* accounts = nullptr;
};

TEST_F(AccountTest, TwoEmptyFieldsCreateNothing) {
  accounts->CreateUser();
  EXPECT_FALSE(game::UserAccountManager::IsUserAccountExist());
  EXPECT_TRUE(accounts->loginPanel->activeSelf());
  // "Guest" is the name given back while no account has been made.
  EXPECT_EQ(game::UserAccountManager::GetUserName(), "Guest");
}

TEST_F(AccountTest, OneFilledFieldIsEnoughAndAnEmptyNameIsKept) {
  accounts->age->SetText("12");
  accounts->CreateUser();
  EXPECT_TRUE(game::UserAccountManager::IsUserAccountExist());
  // The blank name is stored as it is, so it must come back empty and not as "Guest". The age
  // field's text is what GetDateOfBirth returns.
  EXPECT_EQ(game::UserAccountManager::GetUserName(), "");
  EXPECT_EQ(game::UserAccountManager::GetDateOfBirth(), "12");
  EXPECT_FALSE(accounts->loginPanel->activeSelf());
  EXPECT_TRUE(accounts->dailyRewardPanel->activeSelf());
  EXPECT_TRUE(accounts->timeRewardPanel->activeSelf());
  EXPECT_TRUE(accounts->mainMenuPanel->activeSelf());
}

class SignUpFlowTest : public EngineTest {
 protected:
  // Builds a manager with its own set of panels, with both policy panels hidden and the rest
  // active. Callers run a frame afterwards, so the manager starts with its panels already in
  // place.
  game::MainMenuSubManager& Make(const char* name) {
    auto& manager = engine::GameObject::Create(name).AddComponent<game::MainMenuSubManager>();
    for (auto panel :
         {&game::MainMenuSubManager::loginPanel, &game::MainMenuSubManager::timeRewardMainPanel,
          &game::MainMenuSubManager::dailyRewardMainPanel, &game::MainMenuSubManager::mainMenuPanel,
          &game::MainMenuSubManager::privacyPolicyPanel,
          &game::MainMenuSubManager::privacyPolicyOnWarningPanel})
      manager.*panel = &engine::GameObject::Create(std::string(name) + "Panel");
    manager.privacyPolicyPanel->SetActive(false);
    manager.privacyPolicyOnWarningPanel->SetActive(false);
    return manager;
  }
};

TEST_F(SignUpFlowTest, WithoutAnAccountThePolicyComesFirstThenTheSignUp) {
  auto& flow = Make("flow");
  Frames(1);
  EXPECT_TRUE(flow.privacyPolicyPanel->activeSelf());
  EXPECT_FALSE(flow.mainMenuPanel->activeSelf());
  EXPECT_FALSE(flow.dailyRewardMainPanel->activeSelf());
  // Make left this panel active, so the manager itself must have hidden it until the policy is
  // accepted.
  EXPECT_FALSE(flow.loginPanel->activeSelf());
  flow.DeclinedPrivacyPolicy();
  EXPECT_TRUE(flow.privacyPolicyOnWarningPanel->activeSelf());
  // Accepting still works after declining, so the warning is no dead end.
  flow.AcceptPrivacyPolicy();
  EXPECT_TRUE(flow.loginPanel->activeSelf());
  EXPECT_FALSE(flow.privacyPolicyPanel->activeSelf());
}

TEST_F(SignUpFlowTest, WithAnAccountTheRewardsAndTheMenuShow) {
  // The stored flag is what marks an existing account, and it has to be set before the manager's
  // first frame.
  keys::firstTimeLogin.Set(true);
  auto& flow = Make("flow");
  Frames(1);
  EXPECT_FALSE(flow.privacyPolicyPanel->activeSelf());
  EXPECT_TRUE(flow.mainMenuPanel->activeSelf());
  EXPECT_TRUE(flow.timeRewardMainPanel->activeSelf());
  EXPECT_FALSE(flow.loginPanel->activeSelf());
}

TEST_F(SignUpFlowTest, TheNewestInstanceWins) {
  auto& first = Make("first");
  // The Ref is taken while the first object is alive and turns empty once it is destroyed. The
  // plain reference named first must not be used after the frame below.
  engine::Ref<engine::GameObject> firstObject(&first.gameObject());
  auto& second = Make("second");
  Frames(1);
  EXPECT_EQ(game::MainMenuSubManager::instance->get(), &second);
  EXPECT_FALSE(firstObject.get());
}

TEST_F(EngineTest, TheStarRatingNeverShowsBelowItsFloor) {
  auto& object = engine::GameObject::Create("rating");
  auto& rating = object.AddComponent<game::RatingPngSetter>();
  rating.ratingImage = &object.AddComponent<engine::Image>();
  float lowest = 1.0f;
  // Switching the object off and on picks a new fill each time. Many visits are needed because the
  // last check wants a value close to the floor, between 0.83 and 0.85, and not merely above it.
  for (int visit = 0; visit < 300; ++visit) {
    object.SetActive(false);
    object.SetActive(true);
    lowest = std::min(lowest, rating.ratingImage->fillAmount);
    EXPECT_LE(rating.ratingImage->fillAmount, 1.0f);
  }
  EXPECT_GE(lowest, 0.83f);
  EXPECT_LT(lowest, 0.85f);
}

TEST_F(EngineTest, ScreenConversionsUseTheReferenceResolution) {
  engine::Application::SetResolution(1920, 1080, false);
  // The expected numbers follow from a reference of 1280 by 720: 640 * 1920 / 1280 = 960 and 360 *
  // 1080 / 720 = 540. The getR functions undo the same scaling.
  EXPECT_FLOAT_EQ(game::AppController_Korvane::getMWidth(640.0f), 960.0f);
  EXPECT_FLOAT_EQ(game::AppController_Korvane::getMHeight(360.0f), 540.0f);
  EXPECT_FLOAT_EQ(game::AppController_Korvane::getRWidth(960.0f), 640.0f);
  EXPECT_FLOAT_EQ(game::AppController_Korvane::getRHeight(540.0f), 360.0f);
  std::vector<engine::Ref<engine::GameObject>> buttons{&engine::GameObject::Create("a"),
                                                       &engine::GameObject::Create("b")};
  game::AppController_Korvane::ButtonsOff(buttons, false);
  EXPECT_FALSE(buttons[0]->activeSelf());
  EXPECT_FALSE(buttons[1]->activeSelf());
}

// Two careers of two levels on fresh saves with the same seed tell the same story.
TEST(CareerTest, TheSameSeedAndSaveGiveTheSameLines) {
  // Each call gets a new in-memory store and new streams, so the second run cannot carry on from
  // the progress of the first.
  const auto run = [] {
    std::ostringstream out, err;
    RunOptions options;
    options.headless = true;
    options.seed = 7;
    CareerOptions career;
    career.levels = 2;
    const int code = RunCareer(engine::PersistentStore::InMemory(), options, career, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return out.str();
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  // Two runs that both stopped early could still be equal, so the output must also mention level
  // index 1 and a total of two levels played.
  EXPECT_NE(first.find("\"level_index\":1"), std::string::npos) << first;
  EXPECT_NE(first.find("{\"totals\":{\"levels_played\":2"), std::string::npos) << first;
}

}  // namespace
