/*
 * Exercises the coin wallet and its reward callbacks against a running engine, checking balances,
 * update events, log lines and stored keys. The base fixture puts one wallet in the scene and
 * counts its coin events, while the balance lives in the preference store under "Coins", so a test
 * can seed it without raising an event. A video reward takes two steps, first setting the static
 * identifier and then calling RewardedAdWatched, whereas a daily prize passes its day straight to
 * a static callback. A second fixture adds doubles for the screens that rewards are routed to, and
 * a table states who is paid in which state.
 */
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/store/Prefs.h"
#include "foundation/GameDebugExtensions.h"
#include "persistence/CashModeTarget.h"
#include "persistence/Data_Container.h"
#include "persistence/HealthRecoveryTarget.h"
#include "persistence/LevelRewardTarget.h"
#include "persistence/PlayerPrefsHandler.h"
#include "persistence/WatchVideoStoreTarget.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Prefs;
using game::Data_Container;

namespace {

constexpr int kMax = std::numeric_limits<std::int32_t>::max();
constexpr int kMin = std::numeric_limits<std::int32_t>::min();

class DataContainerTest : public EngineTest {
 protected:
  // The base set-up runs first because the wallet is created inside the engine it starts. The
  // listener hangs on this wallet's own event, so coinEvents says nothing about writes announced
  // by another instance.
  void SetUp() override {
    EngineTest::SetUp();
    wallet = &GameObject::Create("Data_Container").AddComponent<Data_Container>();
    wallet->onCoinsUpdate.AddListener([this] { ++coinEvents; });
  }

  Data_Container* wallet = nullptr;
  int coinEvents = 0;
};

// Writing 0 over 0 still raises the event, so listeners may not assume that the balance changed.
// The static addition goes through the wallet too, which is why it brings the count to 3.
TEST_F(DataContainerTest, EveryCoinWriteRaisesTheEventOnce) {
  wallet->SetCoins(0);
  EXPECT_EQ(coinEvents, 1);
  wallet->SetCoins(0);
  EXPECT_EQ(coinEvents, 2);
  Data_Container::CoinsAddition(250);
  EXPECT_EQ(coinEvents, 3);
  EXPECT_EQ(Prefs::GetInt("Coins"), 250);
  EXPECT_EQ(wallet->Coins(), 250);
}

// A charge larger than the balance goes through: 200 - 300 is stored as -100. Whoever charges
// coins must check first that the player can afford it.
TEST_F(DataContainerTest, ChargesAreNotGuardedHere) {
  Prefs::SetInt("Coins", 200);
  Data_Container::CoinsAddition(-300);
  EXPECT_EQ(wallet->Coins(), -100);
}

// One addition: the balance seeded into the store, the signed amount added to it, and the balance
// read back.
struct CreditCase {
  int stored;
  int added;
  int expected;
};

// A wrapped 32-bit sum would turn a rich wallet into a debt (or the reverse).
TEST_F(DataContainerTest, CreditsSaturateInsteadOfWrapping) {
  // The rows cover both limits and the sums that just fit. 2000000000 twice makes 4000000000, past
  // 2147483647, so it stops at kMax. kMax + kMin is exactly -1 and must not be clamped, and kMax -
  // 1000 + 1000 lands on the limit without crossing it.
  const CreditCase cases[] = {
      {kMax - 10, 1000, kMax},   {2000000000, 2000000000, kMax},
      {kMax, kMax, kMax},        {kMin + 10, -1000, kMin},
      {-5, kMin, kMin},          {kMax, kMin, -1},
      {kMax - 1000, 1000, kMax}, {kMin, kMax, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " + " << c.added);
    Prefs::SetInt("Coins", c.stored);
    Data_Container::CoinsAddition(c.added);
    EXPECT_EQ(wallet->Coins(), c.expected);
  }
}

// Both reward paths must share the clamping of plain additions. From kMax - 1 the 1000 coins of
// identifier 999 stop at kMax, and the 50000 of day 6 then leave the full wallet where it is.
TEST_F(DataContainerTest, VideoAndDailyCreditsSaturateToo) {
  Prefs::SetInt("Coins", kMax - 1);
  Data_Container::currentRewardedAdId = 999;
  wallet->RewardedAdWatched();
  EXPECT_EQ(wallet->Coins(), kMax);
  Data_Container::DailyRewardCallBack(6, 0);
  EXPECT_EQ(wallet->Coins(), kMax);
}

TEST_F(DataContainerTest, CreditWithoutAWalletObjectStillReachesTheStore) {
  engine::Destroy(wallet->gameObject());
  // The frame lets the destruction finish, so the static credit below finds no wallet. It must
  // then add to the stored value itself, 40 + 60 = 100, and log that the object is absent.
  Frames(1);
  Prefs::SetInt("Coins", 40);
  Data_Container::CoinsAddition(60);
  EXPECT_EQ(Prefs::GetInt("Coins"), 100);
  EXPECT_TRUE(engine::Log::CapturedContains("No Data_Container"));
}

// The same reward pays again when a second video finishes without a new request.
TEST_F(DataContainerTest, IdentifierIsKeptAfterPaying) {
  Data_Container::currentRewardedAdId = 9999;
  wallet->RewardedAdWatched();
  wallet->RewardedAdWatched();
  EXPECT_EQ(wallet->Coins(), 2000);
  EXPECT_EQ(Data_Container::currentRewardedAdId.get(), 9999);
}

TEST_F(DataContainerTest, IdentifierStartsAtZeroInEveryRun) {
  EXPECT_EQ(Data_Container::currentRewardedAdId.get(), 0);
  Data_Container::currentRewardedAdId = 11;
  // The old engine is torn down before the new one is built; a plain assignment would construct
  // the second while the first was still alive. The 11 set above must not survive into the new
  // run.
  engine.reset();
  engine = std::make_unique<engine::Engine>();
  EXPECT_EQ(Data_Container::currentRewardedAdId.get(), 0);
}

// 12 pays through the registered instance, 999 and 9999 through the one called.
TEST_F(DataContainerTest, CoinRewardsPickTheirInstance) {
  // The wallet from SetUp stays the registered instance although a second one now exists. Both
  // share one stored balance, so only the two event counters can tell which object made a credit;
  // the final 2000 is the sum of both.
  auto& duplicate = GameObject::Create("second").AddComponent<Data_Container>();
  int duplicateEvents = 0;
  duplicate.onCoinsUpdate.AddListener([&] { ++duplicateEvents; });

  Data_Container::currentRewardedAdId = 12;
  duplicate.RewardedAdWatched();
  EXPECT_EQ(coinEvents, 1);
  EXPECT_EQ(duplicateEvents, 0);

  Data_Container::currentRewardedAdId = 999;
  duplicate.RewardedAdWatched();
  EXPECT_EQ(coinEvents, 1);
  EXPECT_EQ(duplicateEvents, 1);
  EXPECT_EQ(wallet->Coins(), 2000);
}

// A calendar day with the total coins and the vehicle numbers it must leave in an empty store.
// Days outside 1 to 7 are expected to leave nothing.
struct DailyCase {
  int day;
  int coins;
  std::vector<int> vehicles;
};

TEST_F(DataContainerTest, DailyPrizesFollowTheCalendar) {
  const DailyCase cases[] = {
      {1, 5000, {}},  {2, 10000, {}},       {3, 0, {8}}, {4, 15000, {}}, {5, 20000, {}},
      {6, 50000, {}}, {7, 20000, {19, 25}}, {8, 0, {}},  {0, 0, {}},     {-1, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day);
    // Each day starts from an empty store. Otherwise the coins of earlier rows would add up, and
    // the vehicle of day 3 would still be counted on day 7.
    Prefs::DeleteAll();
    // The calendar's own figure is ignored.
    Data_Container::DailyRewardCallBack(c.day, 999);
    EXPECT_EQ(Prefs::GetInt("Coins"), c.coins);
    for (int v : c.vehicles) EXPECT_EQ(Prefs::GetInt("Vehicle" + std::to_string(v)), 1) << v;
    const std::size_t owned = c.vehicles.size();
    std::size_t stored = 0;
    // Counting keys by prefix catches a vehicle granted by mistake, which the loop over expected
    // numbers cannot see. Day 7 must give exactly two such keys, for 19 and 25.
    for (const auto& entry : engine->store().List()) stored += entry.key.starts_with("Vehicle");
    EXPECT_EQ(stored, owned);
  }
}

// The event count matters as much as the balance: a credit of zero would leave 321 in place but
// still raise the event.
TEST_F(DataContainerTest, VehiclePrizeLeavesTheCoinsAlone) {
  Prefs::SetInt("Coins", 321);
  Data_Container::DailyRewardCallBack(3, 999);
  EXPECT_EQ(wallet->Coins(), 321);
  EXPECT_EQ(coinEvents, 0);
  EXPECT_TRUE(game::PlayerPrefsHandler::VehicleOwned(8));
}

TEST_F(DataContainerTest, DaySevenCreditsBeforeGrantingVehicles) {
  // Starts as true so that the test also fails if the listener never runs. The listener executes
  // during the credit and records whether vehicle 19 was already owned at that moment.
  bool ownedAtCredit = true;
  wallet->onCoinsUpdate.AddListener(
      [&] { ownedAtCredit = game::PlayerPrefsHandler::VehicleOwned(19); });
  Data_Container::DailyRewardCallBack(7, 0);
  EXPECT_FALSE(ownedAtCredit);
  EXPECT_TRUE(game::PlayerPrefsHandler::VehicleOwned(19));
  EXPECT_TRUE(game::PlayerPrefsHandler::VehicleOwned(25));
}

// With no debug switch object in the scene, an unknown day leaves no log line. Once the object
// exists with its editor-only flag off, the same call is logged, yet it still pays and stores
// nothing.
TEST_F(DataContainerTest, UnknownDayOnlyLogsThroughTheSwitch) {
  Data_Container::DailyRewardCallBack(8, 0);
  EXPECT_TRUE(engine::Log::Captured().empty());

  auto& switches = GameObject::Create("Debug").AddComponent<game::GameDebugExtensions>();
  switches.onlyDebugInEditorMode = false;
  Data_Container::DailyRewardCallBack(8, 0);
  Data_Container::TimeRewardCallBack(2);
  EXPECT_TRUE(engine::Log::CapturedContains("Dialy reward call back day : 8"));
  EXPECT_TRUE(engine::Log::CapturedContains("Claimed Time Reward With Index : 2"));
  EXPECT_EQ(coinEvents, 0);
  EXPECT_TRUE(engine->store().List().empty());
}

// An empty store is the stronger check here, since it also rules out progress or claim flags being
// saved by these callbacks.
TEST_F(DataContainerTest, TimeRewardsAndAchievementsPayNothing) {
  Data_Container::TimeRewardCallBack(2);
  Data_Container::OnAchievementCallBack(1);
  Data_Container::AchievementAddProgress(1, 50);
  EXPECT_EQ(coinEvents, 0);
  EXPECT_TRUE(engine->store().List().empty());
}

// Doubles for the screens the wallet routes to.
struct StoreDouble : engine::Component, game::WatchVideoStoreTarget {
  // Outlives the double, so a call after its destruction would still show.
  std::vector<int>* paid = nullptr;
  // The pointer is null until the fixture sets it, so a double created outside Build must be given
  // a list before it can be paid.
  void WatchVideoSuccess(int videoNo) override { paid->push_back(videoNo); }
};
// Here the count sits in the component itself, so it can be read only while the double exists. The
// next two doubles work the same way.
struct RecoveryDouble : engine::Component, game::HealthRecoveryTarget {
  int calls = 0;
  void HealthRecoveryCallBack() override { ++calls; }
};
struct ControllerDouble : engine::Component, game::LevelRewardTarget {
  int calls = 0;
  void RewardedAdCallBack() override { ++calls; }
};
struct MenuDouble : engine::Component, game::CashModeTarget {
  int calls = 0;
  void CashModeRewardedAdCallBack() override { ++calls; }
};

// Inactive switches off the whole object, disabled only the component, and unregistered leaves the
// store running but unknown to the wallet. None creates no screen at all, so the fixture's
// pointers stay null.
enum class Screens { AllUp, StoreInactive, StoreDisabled, StoreUnregistered, AllInactive, None };

// The last five numbers are expectations: calls received by the store, recovery, controller and
// menu doubles, then the coins in the wallet.
struct RoutingCase {
  const char* name;
  int id;
  Screens screens;
  int storePaid, recoveries, tripledRewards, cashModes, coins;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RoutingCase. Failures then show the case name instead of raw bytes.
void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class ScreensTest : public DataContainerTest {
 protected:
  // Creates the screens in the requested state; call it at most once per test, before setting the
  // identifier.
  void Build(Screens screens) {
    if (screens == Screens::None) return;
    store = &GameObject::Create("WatchVideoStore").AddComponent<StoreDouble>();
    store->paid = &storePayments;
    recovery = &GameObject::Create("HealthRecoveryPannel").AddComponent<RecoveryDouble>();
    controller = &GameObject::Create("GameController").AddComponent<ControllerDouble>();
    menu = &GameObject::Create("MainMenu").AddComponent<MenuDouble>();
    // The store is the one screen handed to the wallet. The other three are not registered here,
    // so the wallet has to reach them by itself.
    if (screens != Screens::StoreUnregistered) wallet->watchVideoStore = store;
    if (screens == Screens::StoreInactive) store->gameObject().SetActive(false);
    if (screens == Screens::StoreDisabled) store->SetEnabled(false);
    if (screens == Screens::AllInactive) {
      wallet->watchVideoStore = store;
      for (engine::Component* c :
           std::vector<engine::Component*>{store, recovery, controller, menu})
        c->gameObject().SetActive(false);
    }
  }

  std::vector<int> storePayments;
  StoreDouble* store = nullptr;
  RecoveryDouble* recovery = nullptr;
  ControllerDouble* controller = nullptr;
  MenuDouble* menu = nullptr;
};

class RewardRoutingTest : public ScreensTest, public testing::WithParamInterface<RoutingCase> {};

TEST_P(RewardRoutingTest, PaysWhatTheIdentifierPromises) {
  const RoutingCase& c = GetParam();
  Build(c.screens);
  Frames(1);
  // Clearing after the first frame drops anything logged while the screens were starting, so the
  // empty-log check at the end speaks for the routing alone.
  engine::Log::ClearCaptured();
  Data_Container::currentRewardedAdId = c.id;
  wallet->RewardedAdWatched();

  // The parentheses matter: they build storePaid copies of 0, so 1 gives a list holding video 0
  // and 0 gives an empty list. Braces would make a two-element list instead.
  EXPECT_EQ(storePayments, std::vector<int>(c.storePaid, 0));
  EXPECT_EQ(recovery ? recovery->calls : 0, c.recoveries);
  EXPECT_EQ(controller ? controller->calls : 0, c.tripledRewards);
  EXPECT_EQ(menu ? menu->calls : 0, c.cashModes);
  EXPECT_EQ(wallet->Coins(), c.coins);
  // Dropped rewards are silent.
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// Each row expects one payee or none. Identifier 0 needs a registered store that is active and
// enabled, while 999 pays its 1000 coins even with no screens. The names become test names, so
// they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, RewardRoutingTest,
    testing::Values(RoutingCase{"StorePaysVideoZero", 0, Screens::AllUp, 1, 0, 0, 0, 0},
                    RoutingCase{"StoreObjectInactive", 0, Screens::StoreInactive, 0, 0, 0, 0, 0},
                    RoutingCase{"StoreDisabled", 0, Screens::StoreDisabled, 0, 0, 0, 0, 0},
                    RoutingCase{"StoreNotRegistered", 0, Screens::StoreUnregistered, 0, 0, 0, 0, 0},
                    RoutingCase{"HealthRecovery", 10, Screens::AllUp, 0, 1, 0, 0, 0},
                    RoutingCase{"TripledWinReward", 11, Screens::AllUp, 0, 0, 1, 0, 0},
                    RoutingCase{"AdCaller12", 12, Screens::AllUp, 0, 0, 0, 0, 1000},
                    RoutingCase{"CashMode", 50, Screens::AllUp, 0, 0, 0, 1, 0},
                    RoutingCase{"AdCaller999", 999, Screens::AllUp, 0, 0, 0, 0, 1000},
                    RoutingCase{"SceneAdCaller9999", 9999, Screens::AllUp, 0, 0, 0, 0, 1000},
                    RoutingCase{"Unrouted7", 7, Screens::AllUp, 0, 0, 0, 0, 0},
                    RoutingCase{"Unrouted1", 1, Screens::AllUp, 0, 0, 0, 0, 0},
                    RoutingCase{"Negative", -1, Screens::AllUp, 0, 0, 0, 0, 0},
                    RoutingCase{"RecoveryGone", 10, Screens::None, 0, 0, 0, 0, 0},
                    RoutingCase{"ControllerGone", 11, Screens::None, 0, 0, 0, 0, 0},
                    RoutingCase{"MenuGone", 50, Screens::None, 0, 0, 0, 0, 0},
                    RoutingCase{"StoreGone", 0, Screens::None, 0, 0, 0, 0, 0},
                    RoutingCase{"RecoveryInactive", 10, Screens::AllInactive, 0, 0, 0, 0, 0},
                    RoutingCase{"ControllerInactive", 11, Screens::AllInactive, 0, 0, 0, 0, 0},
                    RoutingCase{"MenuInactive", 50, Screens::AllInactive, 0, 0, 0, 0, 0},
                    RoutingCase{"CoinsWithoutScreens", 999, Screens::None, 0, 0, 0, 0, 1000}),
    [](const testing::TestParamInfo<RoutingCase>& param) { return std::string(param.param.name); });

// The store's object was destroyed with its scene: the registration reads empty.
TEST_F(ScreensTest, DestroyedStoreIsNotPaid) {
  // The payment list belongs to the fixture, so it can still be read after the store double is
  // gone.
  Build(Screens::AllUp);
  engine::Destroy(store->gameObject());
  Frames(1);
  Data_Container::currentRewardedAdId = 0;
  wallet->RewardedAdWatched();
  EXPECT_FALSE(wallet->watchVideoStore);
  EXPECT_TRUE(storePayments.empty());
}

}  // namespace
