/*
 * Checks how coins are spent, shown and earned: the menu's shop, the coin counters and the
 * rewarded-video store. The shop tests press buttons in the opened menu and compare panels, labels
 * and saved counts, while the other two groups build their components by hand on inactive objects
 * and activate them once the fields are wired. Coins and item counts are saved under shared keys,
 * so a test can seed or inspect them there. A write through the wallet also raises the event that
 * counters follow; a write to the key alone does not pass through it.
 */
#include "economy/InventoryController.h"
#include "economy/Store.h"
#include "economy/UpdateCoinBar.h"
#include "engine/GameObject.h"
#include "engine/Translation.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "support/MenuFixture.h"

using game::PlayerPrefsHandler;
namespace keys = game::keys;

namespace {

class ShopTest : public MenuTest {
 protected:
  // The privacy key is written before the menu opens, so the menu starts with it already set. A
  // failed assertion here leaves only this helper, and the calling test carries on.
  void OpenShop() {
    keys::privacyPolicy.Set(1);
    OpenMenu();
    ASSERT_TRUE(Press("shopButton"));
  }
  // Needs an opened menu: the search result is dereferenced at once, with no check for a scene
  // that has no shop.
  static game::InventoryController& shop() {
    return *engine::FindObjectOfType<game::InventoryController>();
  }
};

// Nitrous starts at 3 rather than 0, so purchase checks have to compare with the count held before
// buying.
TEST_F(ShopTest, AFreshSaveShowsTheStartingCounts) {
  OpenShop();
  EXPECT_EQ(TextOf("healthTxt"), "0");
  EXPECT_EQ(TextOf("missilesTxt"), "0");
  EXPECT_EQ(TextOf("bulletsTxt"), "0");
  EXPECT_EQ(TextOf("nosTxt"), "3");
}

TEST_F(ShopTest, PricesAndBundlesComeFromTheShopData) {
  OpenShop();
  EXPECT_EQ(shop().coinsToPurchaseBullets, 300);
  EXPECT_EQ(shop().bulletsPerBundle, 250);
  EXPECT_EQ(shop().coinsToPurchaseHealth, 600);
  EXPECT_EQ(shop().healthKitsPerBundle, 5);
  // The button's label is composed from the same figures as the fields above, the bundle size
  // first and then the price.
  EXPECT_EQ(Find("buyBulletsButton")->GetComponentInChildren<engine::Text>()->text,
            "+250   300 COINS");
}

// One press on a buy button. The coins are given relative to the price, so the rows stay valid if
// the prices change.
struct PurchaseCase {
  const char* name;
  const char* button;
  int coinsOverPrice;  // coins held minus the bundle's price
  bool sold;
};

class ShopPurchaseTest : public ShopTest, public ::testing::WithParamInterface<PurchaseCase> {};

// The price must be exceeded, not just met: with bullets at 300, holding 300 is refused and
// holding 301 is sold, leaving 1 coin.
TEST_P(ShopPurchaseTest, SellsOnlyWhenTheCoinsAreMoreThanThePrice) {
  OpenShop();
  const std::string button = GetParam().button;
  struct Bundle {
    int price, size;
    const game::IntKey& key;
  };
  // The last branch takes every other button name as nitrous, so a new kind of bundle needs its
  // own branch or it will be measured against the nitrous price and count.
  const Bundle bundle =
      button == "buyBulletsButton"
          ? Bundle{shop().coinsToPurchaseBullets, shop().bulletsPerBundle, keys::bulletCount}
      : button == "buyMissilesButton"
          ? Bundle{shop().coinsToPurchaseMissiles, shop().missilesPerBundle, keys::missileCount}
      : button == "buyHealthButton"
          ? Bundle{shop().coinsToPurchaseHealth, shop().healthKitsPerBundle, keys::healthCount}
          : Bundle{shop().coinsToPurchaseNOS, shop().nosPerBundle, keys::nosCount};
  const int before = bundle.key.Get();
  const int coins = bundle.price + GetParam().coinsOverPrice;
  // Going through the wallet raises its event, as an ordinary credit does, before the button is
  // pressed.
  game::Data_Container::Instance()->SetCoins(coins);
  ASSERT_TRUE(Press(button));
  EXPECT_EQ(Shown("succesPannel"), GetParam().sold);
  EXPECT_EQ(Shown("errorPannel"), !GetParam().sold);
  EXPECT_EQ(bundle.key.Get(), GetParam().sold ? before + bundle.size : before);
  // After a sale the remainder is the surplus itself, because price + surplus - price = surplus. A
  // refusal must leave the full amount untouched.
  EXPECT_EQ(keys::coins.Get(), GetParam().sold ? GetParam().coinsOverPrice : coins);
  EXPECT_EQ(TextOf("coinBarText"), engine::FormatNumber(keys::coins.Get()));
}

// Rows sit on either side of the threshold at -1, 0 and 1. The 5000 surplus also leaves a balance
// long enough to need a thousands separator in the coin bar.
INSTANTIATE_TEST_SUITE_P(
    Menu, ShopPurchaseTest,
    ::testing::Values(PurchaseCase{"BulletsExactPrice", "buyBulletsButton", 0, false},
                      PurchaseCase{"BulletsOneMore", "buyBulletsButton", 1, true},
                      PurchaseCase{"MissilesShort", "buyMissilesButton", -1, false},
                      PurchaseCase{"MissilesOneMore", "buyMissilesButton", 1, true},
                      PurchaseCase{"HealthOneMore", "buyHealthButton", 1, true},
                      PurchaseCase{"NitrousExactPrice", "buyNOSButton", 0, false},
                      PurchaseCase{"NitrousPlenty", "buyNOSButton", 5000, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShopTest, TheMessageGoesByItselfAndBackCloses) {
  OpenShop();
  // No coins were given, so the purchase is refused and the error panel appears. Two seconds later
  // it must be gone without a press.
  ASSERT_TRUE(Press("buyBulletsButton"));
  EXPECT_TRUE(Shown("errorPannel"));
  Seconds(2.0);
  EXPECT_FALSE(Shown("errorPannel"));
  ASSERT_TRUE(Press("inventoryBackButton"));
  EXPECT_FALSE(Shown("inventoryPannel"));
  EXPECT_TRUE(Shown("mainPanel"));
}

// Coin counters on hand-built labels beside a wallet.
class CoinCounterTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
  }
  // Returns a counter whose object is still inactive, so the label and any further fields are set
  // before it first becomes active. The test has to activate it.
  template <class Counter>
  Counter& Label(const char* name) {
    auto& object = engine::GameObject::Create(name);
    auto& text = object.AddComponent<engine::Text>();
    object.SetActive(false);
    auto& counter = object.AddComponent<Counter>();
    counter.coinsText = &text;
    return counter;
  }
  static void Write(int coins) { game::Data_Container::Instance()->SetCoins(coins); }
  // Takes the base type, so it reads a CoinsUpdater's label as well.
  static std::string Shown(const game::UpdateCoinBar& counter) { return counter.coinsText->text; }
};

TEST_F(CoinCounterTest, TwoCountersFollowOneWalletWrite) {
  auto& first = Label<game::UpdateCoinBar>("first");
  auto& second = Label<game::UpdateCoinBar>("second");
  first.gameObject().SetActive(true);
  second.gameObject().SetActive(true);
  Write(1234);
  EXPECT_EQ(Shown(first), "1,234");
  EXPECT_EQ(Shown(second), "1,234");
}

// While hidden, the counter misses the write of 99 and keeps its old 10. Activation must read the
// stored balance afresh: it shows 150, a value that was never announced through the wallet.
TEST_F(CoinCounterTest, AHiddenCounterCatchesUpWhenShown) {
  auto& counter = Label<game::UpdateCoinBar>("counter");
  counter.gameObject().SetActive(true);
  Write(10);
  counter.gameObject().SetActive(false);
  Write(99);
  EXPECT_EQ(Shown(counter), "10");
  keys::coins.Set(150);  // a direct write, as the showroom makes
  counter.gameObject().SetActive(true);
  EXPECT_EQ(Shown(counter), "150");
}

TEST_F(CoinCounterTest, ThePrefixAndSuffixFrameTheNumber) {
  auto& counter = Label<game::CoinsUpdater>("counter");
  counter.leftExtensionText = "x";
  counter.gameObject().SetActive(true);
  Write(5);
  EXPECT_EQ(Shown(counter), "x5");
  counter.rightExtensionText = " coins";
  // Changing a prefix or suffix does not redraw the label by itself; the new text appears with the
  // next update, asked for here directly.
  counter.UpdateCoins();
  EXPECT_EQ(Shown(counter), "x5 coins");
}

// The label pointer stays null, and both ways of updating must tolerate that: the direct call and
// the wallet's event.
TEST_F(CoinCounterTest, ACounterWithoutALabelDoesNothing) {
  auto& object = engine::GameObject::Create("bare");
  auto& counter = object.AddComponent<game::UpdateCoinBar>();
  EXPECT_NO_THROW(counter.UpdateCoins());
  EXPECT_NO_THROW(Write(3));
}

class StoreTest : public EngineTest {
 protected:
  // The store is filled while its object is inactive and activated last, since activation already
  // writes to the goal labels.
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
    auto& object = engine::GameObject::Create("store");
    object.SetActive(false);
    store = &object.AddComponent<game::Store>();
    for (auto field :
         {&game::Store::reward1Text, &game::Store::reward2Text, &game::Store::reward3Text,
          &game::Store::reward4Text, &game::Store::specialOfferTime})
      store->*field = &engine::GameObject::Create("label", &object).AddComponent<engine::Text>();
    store->storePanel = &engine::GameObject::Create("storePanel", &object);
    object.SetActive(true);
  }
  game::Store* store = nullptr;
};

// OpenStore is not called here; activating the object in SetUp is enough to fill the four goals.
TEST_F(StoreTest, GoalsShowTheirProgressWhenOpened) {
  EXPECT_EQ(store->reward1Text->text, "0 / 1");
  EXPECT_EQ(store->reward2Text->text, "0 / 5");
  EXPECT_EQ(store->reward3Text->text, "0 / 8");
  EXPECT_EQ(store->reward4Text->text, "0 / 12");
}

// The first four videos only raise the saved count. The fifth pays 4000 and sets both count and
// label back to 0, so the goal can be worked toward again.
TEST_F(StoreTest, FiveVideosTowardTheSecondGoalPayOnce) {
  store->currentReward = 2;
  for (int video = 0; video < 4; ++video) store->RewardUser();
  EXPECT_EQ(keys::coins.Get(), 0);
  EXPECT_EQ(store->reward2Text->text, "4 / 5");
  EXPECT_EQ(keys::video2Count.Get(), 4);
  store->RewardUser();
  EXPECT_EQ(keys::coins.Get(), 4000);
  EXPECT_EQ(store->reward2Text->text, "0 / 5");
  EXPECT_EQ(keys::video2Count.Get(), 0);
}

// Goal 1 needs a single video and pays 500 at once. One video for goal 4 moves that label alone,
// and a number without a goal, 9, leaves the coins unchanged.
TEST_F(StoreTest, EachGoalPaysOnItsOwnLabel) {
  store->currentReward = 1;
  store->RewardUser();
  EXPECT_EQ(keys::coins.Get(), 500);
  store->currentReward = 4;
  store->RewardUser();
  EXPECT_EQ(store->reward4Text->text, "1 / 12");
  EXPECT_EQ(store->reward3Text->text, "0 / 8");
  store->currentReward = 9;
  store->RewardUser();
  EXPECT_EQ(keys::coins.Get(), 500);
}

// The offer lasts 300 seconds and is shown without zero padding. The extra 0.05 steps safely past
// a tick: after 299.05 seconds, 299 ticks have passed and 1 second remains. The display then holds
// there instead of reaching zero.
TEST_F(StoreTest, TheOfferCountsDownFromFiveMinutesToOneSecond) {
  store->OpenStore();
  EXPECT_TRUE(store->storePanel->activeSelf());
  EXPECT_EQ(store->specialOfferTime->text, "5 : 0");
  Seconds(1.05);
  EXPECT_EQ(store->specialOfferTime->text, "4 : 59");
  Seconds(298.0);
  EXPECT_EQ(store->specialOfferTime->text, "0 : 1");
  Seconds(5.0);
  EXPECT_EQ(store->specialOfferTime->text, "0 : 1");
}

TEST_F(StoreTest, ClosingStopsTheCountdown) {
  store->OpenStore();
  Seconds(10.0);
  store->CloseStore();
  // The text is taken after closing, so any later tick would show up as a difference.
  const std::string shown = store->specialOfferTime->text;
  Seconds(10.0);
  EXPECT_EQ(store->specialOfferTime->text, shown);
  EXPECT_FALSE(store->storePanel->activeSelf());
}

}  // namespace
