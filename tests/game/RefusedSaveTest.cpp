// A change that moves coins together with anything else lands whole or not at all: with the
// save refusing to change "Coins", no goods, win or claim is kept without its coins.
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "apps/PlayCommand.h"
#include "economy/WatchVideoStore.h"
#include "engine/Log.h"
#include "engine/Translation.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreTransaction.h"
#include "frontend/menu/VehicleSelection.h"
#include "packages/rewards/DailyRewards.h"
#include "persistence/Data_Container.h"
#include "persistence/PersistentKeys.h"
#include "retention/AdvanceFeaturesManager.h"
#include "support/MenuFixture.h"
#include "support/RefusingSave.h"

namespace keys = game::keys;

namespace {

// Seeded into the save and expected back unchanged on screen, in the store and after a reopen.
constexpr int kStartCoins = 10000;

// One value for each way of moving coins under test; Make turns it into the calls that attempt the
// change.
enum class Change { Car, Bundle, CarPrize, ArenaPrize, DailyClaim, VideoReward };

struct RefusedCase {
  const char* name;
  Change change;
  const char* goods;  // the key that must stay as it was
  // Also the fallback when the key is read, so goods that were never written count as unchanged.
  int goodsBefore;
};

// Lets the test framework print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }

class RefusedChangeTest : public MenuTest, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  // Hands the fixture the refusing save in place of its usual store, so the whole menu runs on it.
  std::unique_ptr<engine::PersistentStore> MakeStore() override { return save_.Open(); }

  // Attempts one change and checks what the player sees of its refusal. A failing ASSERT returns
  // from this function only; the test body still carries on with its own checks.
  void Make(Change change) {
    switch (change) {
      case Change::Car: {
        menu().OpenBikesPanel();
        Frames(1);
        auto* garage = engine::FindObjectOfType<game::VehicleSelection>();
        // Index 1 is the car whose ownership is kept under "Vehicle1", the goods key of this case.
        garage->SelectMonsterTruck(1);
        garage->BuyVehicle();
        EXPECT_TRUE(Shown("buyButton")) << "still for sale";
        break;
      }
      case Change::Bundle:
        ASSERT_TRUE(Press("shopButton"));
        ASSERT_TRUE(Press("buyBulletsButton"));
        EXPECT_FALSE(Shown("succesPannel"));
        EXPECT_EQ(TextOf("bulletsTxt"), "0");
        break;
      case Change::CarPrize:
        game::Data_Container::DailyRewardCallBack(7, 0);
        break;
      case Change::ArenaPrize:
        menu().OnClaimPrizeDailyRewards(7);
        break;
      case Change::DailyClaim: {
        rewards::DailyRewards& calendar = *game::AdvanceFeaturesManager::Instance()->dailyRewards;
        // A refused claim has to report false and leave the day claimable, otherwise the prize
        // would be lost without being paid.
        EXPECT_FALSE(calendar.Claim());
        EXPECT_TRUE(calendar.CanClaim()) << "today's prize is still open";
        Frames(1);  // the wallet tells the counters on its next frame
        break;
      }
      case Change::VideoReward:  // the third of three videos pays
        // The save starts with two videos counted. This third one would move the counter and pay
        // coins together, so the refusal must leave the counter at 2.
        engine::FindObjectOfType<game::WatchVideoStore>(true)->WatchVideoSuccess(0);
        break;
    }
  }

  // The first argument names the key whose changes are refused, the second gives the starting
  // contents. Being a member, it stays available to the test for reopening the save after the
  // engine is gone.
  RefusingSave save_{"Coins",
                     {{"Coins", kStartCoins}, {"PrivacyPolicy", 1}, {"GetWatchVideo0", 2}}};
};

TEST_P(RefusedChangeTest, KeepsNeitherTheGoodsNorTheCharge) {
  const RefusedCase& c = GetParam();
  OpenMenu();
  Make(c.change);
  EXPECT_EQ(engine::Prefs::GetInt(c.goods, c.goodsBefore), c.goodsBefore);
  EXPECT_EQ(keys::coins.Get(), kStartCoins);
  // Exactly one dropped transaction: the coins and the goods went in together, and the attempt was
  // not repeated.
  EXPECT_EQ(engine::StoreTransaction::Dropped(), 1);
  // The first letter is left off so that both "The" and "the" match.
  EXPECT_TRUE(engine::Log::CapturedContains("he save refused"));
  EXPECT_EQ(TextOf("coinBarText"), engine::FormatNumber(kStartCoins));

  // The engine goes before the save is opened again, so the values below come from what was kept
  // and not from the running game.
  engine.reset();  // a relaunch finds the same
  auto reopened = save_.Open();
  EXPECT_EQ(reopened->GetInt(c.goods, c.goodsBefore), c.goodsBefore);
  EXPECT_EQ(reopened->GetInt("Coins"), kStartCoins);
}

// ArenaPrize starts from 1, the unlocked level of a fresh save, and VideoReward from the 2 seeded
// above; the other goods start at 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, RefusedChangeTest,
    ::testing::Values(RefusedCase{"Car", Change::Car, "Vehicle1", 0},
                      RefusedCase{"Bundle", Change::Bundle, "bulletCount", 0},
                      RefusedCase{"CarPrize", Change::CarPrize, "Vehicle19", 0},
                      RefusedCase{"ArenaPrize", Change::ArenaPrize, "UnlockLevelWRTEnv0", 1},
                      RefusedCase{"DailyClaim", Change::DailyClaim, "DailyRewards.DaysClaimed", 0},
                      RefusedCase{"VideoReward", Change::VideoReward, "GetWatchVideo0", 2}),
    [](const auto& test) { return std::string(test.param.name); });

// The same save under the play command: what it reports is what the save holds, and it fails.
TEST(RefusedPlayTest, APlayWhoseWinTheSaveRefusedSaysSoAndFails) {
  engine::Log::SetConsole(false);
  RefusingSave save("Coins", {{"Coins", kStartCoins}});
  RunOptions run;
  run.seed = 1;
  PlayOptions play{0, 0, 0, 0, true, 900.0};
  std::ostringstream out, err;
  const int code = RunPlay(save.Open(), run, play, out, err);
  // The run itself is still reported as a win; the exit code and the error text carry the refusal,
  // while the reward and balance fields show what was really kept.
  EXPECT_EQ(code, 4) << err.str();
  EXPECT_NE(err.str().find("carcombat play: the save refused"), std::string::npos) << err.str();
  // Parsing throws on empty or trailing text, so the output must be exactly one JSON value.
  const auto line = nlohmann::json::parse(out.str());
  ASSERT_EQ(line["outcome"], "win");
  EXPECT_EQ(line["totalReward"], 0);
  EXPECT_EQ(line["coins_after"], kStartCoins);
  EXPECT_EQ(line["unlock_after"], line["unlock_before"]) << "no unlock without its reward";
  auto reopened = engine::PersistentStore::Open(save.file());
  EXPECT_EQ(reopened->GetInt("Coins"), kStartCoins);
  // The fallback 1 makes a key that was never written count as no unlock.
  EXPECT_EQ(reopened->GetInt("UnlockLevelWRTEnv0", 1), 1);
}

}  // namespace
