/*
 * Checks what a pick-up does when a car enters its trigger: stored counts and coins, banners,
 * timed removal or return, achievement progress and the video offer. The fixture loads the
 * gameplay scene, then Make fills a fresh object by type name and Touch dispatches the trigger
 * event straight to it, so no driving or physics contact is needed. Results are read back from the
 * stored preferences, the UI, the shared game state and the objects themselves. Effects that take
 * time are checked after stepping seconds of game time.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/ShowAdsController.h"
#include "combat/ai/MoveTowardsTargetPosition.h"
#include "combat/pickups/CoinsPickUp.h"
#include "combat/pickups/Items.h"
#include "combat/pickups/PickUp.h"
#include "combat/vehicle/VehicleDamage.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/MeshRenderer.h"
#include "gameplay/content/PickUpContent.h"
#include "persistence/PlayerPrefsHandler.h"
#include "persistence/PlayerPrefsSubHandler.h"
#include "retention/AchievementsControl.h"
#include "retention/ProgressAchievement.h"
#include "support/AdsDouble.h"
#include "support/GameplayFixture.h"

using engine::GameObject;
using game::PlayerPrefsHandler;
using game::PlayerPrefsSubHandler;

namespace {

// Pick-ups built as the levels build them, in the real gameplay scene, touched by the
// player's car.
class PickUpsTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on in a scene
    // that did not load.
    ASSERT_TRUE(LoadGamePlay());
    Frames(1);
  }

  // A pick-up of `type` far from the car, so that only the test touches it.
  GameObject& Make(const std::string& type) {
    GameObject& root = GameObject::Create(type + "PickUp");
    root.transform().SetPosition({100.0f, 0.5f, 100.0f});
    // EXPECT rather than ASSERT, because ASSERT returns nothing and so cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(game::PickUpContent::Fill(type, root));
    Frames(1);
    return root;
  }

  // Relies on the nesting that Fill builds: the object with the collider is the first child of the
  // root's first child. If the content changes that depth, Touch sends its event to the wrong
  // object.
  static GameObject& TriggerOf(GameObject& root) { return root.GetChild(0).GetChild(0); }

  // With no `by` the player's car does the touching. The collider is dereferenced unchecked, so
  // another object passed in must already have one.
  void Touch(GameObject& root, GameObject* by = nullptr) {
    GameObject& car = by ? *by : *player();
    engine->DispatchTriggerEnter(TriggerOf(root), *car.GetComponent<engine::Collider>());
  }

  // An empty UI reference counts as not shown. activeSelf looks at the object's own switch, not at
  // its parents.
  static bool Shown(const game::UI::Object& object) { return object && object->activeSelf(); }
};

// One touch starting from zero stored items, with the counts it must leave. For Bullets and
// Missile the fraction scales the amount by 100, so 0.25 gives 25 and 1.5 gives 150; Health and
// NOS add a single item at 0.25.
struct ConsumableCase {
  const char* type;
  float healthValuePercentage;
  int health, bullets, missiles, nos;
  const char* banner;
};

class ConsumableTest : public PickUpsTest, public ::testing::WithParamInterface<ConsumableCase> {};

TEST_P(ConsumableTest, AddsToTheStoredCountShowsItsBannerAndVanishes) {
  const ConsumableCase& c = GetParam();
  // All four counts start at zero, so each row also proves that the other three kinds are left
  // alone.
  PlayerPrefsHandler::SetHealthCount(0);
  PlayerPrefsHandler::SetBulletCount(0);
  PlayerPrefsHandler::SetMissileCount(0);
  PlayerPrefsHandler::SetNosCount(0);
  GameObject& root = Make(c.type);
  // Replaces the value that Fill set, so the expected count follows from the row and not from the
  // shop data.
  TriggerOf(root).GetComponent<game::PickUp>()->healthValuePercentage = c.healthValuePercentage;
  // The reference turns false once the object is destroyed, which a plain C++ reference could not
  // show.
  const engine::Ref<GameObject> rootRef(&root);

  Touch(root);
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), c.health);
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), c.bullets);
  EXPECT_EQ(PlayerPrefsHandler::MissileCount(), c.missiles);
  EXPECT_EQ(PlayerPrefsHandler::NosCount(), c.nos);
  const bool health = std::string(c.type) == "Health";
  // Health has its own banner text; the other three kinds share the damage one.
  const auto& text = health ? ui().HealthInfoObjectText : ui().DamageInfoObjectText;
  EXPECT_EQ(text->text, c.banner);
  // The item is switched off in the touch itself, while the object lives on for a moment: it can
  // no longer be seen or hit, yet the root goes only within the next 1.1 s.
  EXPECT_FALSE(TriggerOf(root).GetComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(TriggerOf(root).GetComponentInChildren<engine::MeshRenderer>()->enabled());
  Seconds(1.1);
  EXPECT_FALSE(rootRef);
  if (health) {
    Seconds(2.0);
    EXPECT_FALSE(Shown(ui().HealthInfoObject));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, ConsumableTest,
    ::testing::Values(ConsumableCase{"Health", 0.25f, 1, 0, 0, 0, "HEALTH Picked UP"},
                      ConsumableCase{"Bullets", 0.25f, 0, 25, 0, 0, "BULLETS Picked UP"},
                      ConsumableCase{"Bullets", 1.5f, 0, 150, 0, 0, "BULLETS Picked UP"},
                      ConsumableCase{"Missile", 0.25f, 0, 0, 25, 0, "MISSILES Picked UP"},
                      ConsumableCase{"NOS", 0.25f, 0, 0, 0, 1, "NOS Picked UP"}),
    [](const ::testing::TestParamInfo<ConsumableCase>& param) {
      // Test names must be unique within the suite, and there are two Bullets rows, so the
      // percentage is added: Bullets25 and Bullets150. Both fractions are exact in binary, so the
      // cast to int cuts nothing off.
      return std::string(param.param.type) +
             std::to_string(static_cast<int>(param.param.healthValuePercentage * 100));
    });

TEST_F(PickUpsTest, TwoPickUpsInQuickSuccessionBothCountButKeepTheFirstBanner) {
  PlayerPrefsHandler::SetBulletCount(0);
  PlayerPrefsHandler::SetNosCount(0);
  Touch(Make("Bullets"));
  // Make steps one frame, so this item is taken just after the first, while that banner is still
  // up. The count must rise although the text is not replaced.
  Touch(Make("NOS"));
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 40);  // the "pickUps" of assets/shop.json
  EXPECT_EQ(PlayerPrefsHandler::NosCount(), 1);
  EXPECT_EQ(ui().DamageInfoObjectText->text, "BULLETS Picked UP");
}

TEST_F(PickUpsTest, ABriefcasePaysFiveThousandOnceAndGoes) {
  const int coins = PlayerPrefsSubHandler::Coins();
  GameObject& briefcase = Make("MoneyBriefcase");
  // Follows the trigger object, not the root, since it is the trigger whose removal is checked
  // here.
  const engine::Ref<GameObject> ref(&TriggerOf(briefcase));
  Touch(briefcase);
  // No frame passes between the two touches, so the object still exists for the second one. The
  // single payment therefore cannot come from the briefcase being gone.
  Touch(briefcase);
  EXPECT_EQ(PlayerPrefsSubHandler::Coins(), coins + 5000);
  Seconds(0.4);
  EXPECT_FALSE(ref);
}

// Coins earned in a level count in thousands for "Bounty Hunter".
TEST_F(PickUpsTest, MoneyPacksAndBriefcasesCountAsCoinsEarned) {
  GameObject::Create("achievements").AddComponent<game::AchievementsControl>();
  // The cast gives null both when no achievement has this header and when it is of another kind;
  // the assert below stops either before the record is read.
  const auto* record = dynamic_cast<const game::ProgressAchievement*>(
      game::AchievementsControl::Instance()->FindAchievementByHeader("Bounty Hunter"));
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->progress, 0);
  Touch(Make("MoneyBriefcase"));
  EXPECT_EQ(record->progress, 5);
  // Progress adds up across kinds of item: 5 for the briefcase's 5000 coins, then 2 more for the
  // pack.
  Touch(Make("MoneyPack"));
  EXPECT_EQ(record->progress, 7);
}

TEST_F(PickUpsTest, AHealthKitItemIsOneMoreKitForThisRunOnly) {
  const int stored = PlayerPrefsHandler::HealthCount();
  // Two separate counters: the kits available in this run go up by one, while the stored count
  // must stay as it was.
  const int kits = state()->healthKitsAvailable;
  Touch(Make("HealthKit"));
  EXPECT_EQ(state()->healthKitsAvailable, kits + 1);
  EXPECT_EQ(PlayerPrefsHandler::HealthCount(), stored);
}

TEST_F(PickUpsTest, AnEnemyTouchingAPickUpTakesNothing) {
  PlayerPrefsHandler::SetBulletCount(0);
  GameObject& enemy = GameObject::Create("EnemyCar");
  enemy.tag = "Enemy";
  // Touch needs a collider on the object. The car stands at the opposite corner from the pick-up,
  // so the dispatched event is the one contact between them.
  enemy.AddComponent<engine::BoxCollider>();
  enemy.transform().SetPosition({-100.0f, 1.0f, -100.0f});
  Touch(Make("Bullets"), &enemy);
  EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 0);
}

TEST_F(PickUpsTest, CoinsComeBackTwentySecondsAfterTheyWereTaken) {
  const int coins = PlayerPrefsSubHandler::Coins();
  GameObject& coin = Make("Coins");
  Touch(coin);
  EXPECT_EQ(PlayerPrefsSubHandler::Coins(), coins + 100);
  Seconds(1.1);
  EXPECT_FALSE(coin.activeSelf());
  // 1.1 + 18.7 is 19.8 s after the touch, just short of the return; the 0.3 s that follow bring it
  // to 20.1 s. The root is switched off rather than destroyed, so `coin` stays valid throughout.
  Seconds(18.7);
  EXPECT_FALSE(coin.activeSelf());
  Seconds(0.3);
  ASSERT_TRUE(coin.activeSelf());
  EXPECT_TRUE(TriggerOf(coin).GetComponent<engine::Collider>()->enabled());
  Touch(coin);
  EXPECT_EQ(PlayerPrefsSubHandler::Coins(), coins + 200);
}

TEST_F(PickUpsTest, TheVideoItemStopsPlayAndItsPanelPaysThenGivesPlayBack) {
  ASSERT_TRUE(ReadyRewardedVideo(*engine));
  const int coins = PlayerPrefsSubHandler::Coins();
  GameObject& item = Make("VideoCase");
  Touch(item);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(Shown(ui().playerControlsPanel));
  ASSERT_TRUE(Shown(ui().rewardedItemPannel));
  // The registry keeps the trigger object that was touched, not the root of the item.
  EXPECT_EQ(registry()->lastMoneyBriefCaseCollided.get(), &TriggerOf(item));

  auto* watch = engine::FindGameObject("btnWatchVideoItem")->GetComponent<engine::Button>();
  ASSERT_TRUE(watch->Press());
  Frames(3);
  EXPECT_EQ(PlayerPrefsSubHandler::Coins(), coins + 1000);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown(ui().playerControlsPanel));
  EXPECT_FALSE(Shown(ui().rewardedItemPannel));

  // The item stays: driving in again offers the video again; this time it is declined.
  Touch(item);
  ASSERT_TRUE(Shown(ui().rewardedItemPannel));
  // Declining works within the press itself: no frame is stepped before time runs again. The coins
  // stay at the 1000 from the first viewing.
  ASSERT_TRUE(engine::FindGameObject("btnSkipVideoItem")->GetComponent<engine::Button>()->Press());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown(ui().playerControlsPanel));
  EXPECT_EQ(PlayerPrefsSubHandler::Coins(), coins + 1000);
}

TEST_F(PickUpsTest, WithoutAVideoTheItemsOfferStillGivesPlayBack) {
  game::ShowAdsController::Instance()->showRewardedAdsFlag = false;
  Touch(Make("VideoCase"));
  // The watch button is pressed with rewarded ads switched off. Time must run again at once, or
  // the player would be stuck in a frozen scene.
  ASSERT_TRUE(engine::FindGameObject("btnWatchVideoItem")->GetComponent<engine::Button>()->Press());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown(ui().playerControlsPanel));
}

TEST_F(PickUpsTest, TheFlyingCoinCreditsTheAmountItShowed) {
  GameObject& counter = GameObject::Create("coinCounter");
  counter.transform().SetPosition({1200.0f, 700.0f, 0.0f});
  GameObject& coin = GameObject::Create("flyingCoin");
  // Inactive while the component is added and given its target, so the first flight starts with
  // the target already set.
  coin.SetActive(false);
  auto& flying = coin.AddComponent<game::MoveTowardsTargetPosition>();
  flying.targetPosition = &counter;
  for (int flight = 0; flight < 4; ++flight) {
    const int coins = PlayerPrefsSubHandler::Coins();
    coin.transform().SetPosition({0.0f, 0.0f, 0.0f});
    coin.SetActive(true);
    // Read before any frame runs, so switching the coin on must itself have written the amount.
    // The coins gained by the end of the flight must match it, as a gain of 100 would match
    // "+100".
    const std::string shown = ui().coinsPickedUpObjectText->text;
    Seconds(3.0);
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ("+" + std::to_string(PlayerPrefsSubHandler::Coins() - coins), shown);
  }
}

TEST_F(PickUpsTest, TheLevelPlacesItsPickUpsAndAKillDropsOne) {
  const auto placed = level()->gameObject().GetComponentsInChildren<game::PickUp>();
  EXPECT_FALSE(placed.empty());
  for (const game::PickUp* pickUp : placed)
    EXPECT_NE(pickUp->gameObject().GetComponentInChildren<engine::MeshRenderer>(), nullptr);

  const auto& enemies = registry()->prefabsContainer->enemyPrefabs;
  ASSERT_FALSE(enemies.empty());
  GameObject& enemy = engine::Instantiate(*enemies.front());
  enemy.transform().SetPosition({40.0f, 1.0f, 40.0f});
  Frames(2);
  // A drop may be of either component type, so both are counted. The count is taken after the
  // enemy exists and just before its death, which leaves the drop as the one expected difference.
  const std::size_t before = engine::FindObjectsOfType<game::PickUp>().size() +
                             engine::FindObjectsOfType<game::Items>().size();
  enemy.GetComponent<game::VehicleDamage>()->Dead();
  Frames(1);
  const std::size_t after = engine::FindObjectsOfType<game::PickUp>().size() +
                            engine::FindObjectsOfType<game::Items>().size();
  EXPECT_EQ(after, before + 1);
}

}  // namespace
