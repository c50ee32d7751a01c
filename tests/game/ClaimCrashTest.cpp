#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "engine/platform/WallClock.h"
#include "engine/store/Prefs.h"
#include "packages/rewards/DailyRewards.h"
#include "persistence/Data_Container.h"
#include "retention/AdvanceFeaturesManager.h"
#include "retention/RetentionServices.h"
#include "support/SaveFile.h"

using engine::Prefs;

namespace {

// A game process on the save, killed outright (SIGKILL) at the moment its claim chooses.
class ClaimCrashTest : public SaveFileTest {
 protected:
  void Launch() {
    StartEngine();
    engine::WallClock::Set(*engine::WallClock::FromIso("2026-03-10T09:00:00Z"));
    wallet = &engine::GameObject::Create("Data_Container").AddComponent<game::Data_Container>();
    game::AddRetentionServices();
    engine->RunFrames(2);
  }
  rewards::DailyRewards& calendar() {
    return *game::AdvanceFeaturesManager::Instance()->dailyRewards;
  }

  // Runs `play` in a child process that launches the game first; true when it died of SIGKILL.
  bool KilledWhile(const std::function<void()>& play) {
    const pid_t child = fork();
    if (child == 0) {
      Launch();
      play();
      _exit(0);  // not killed: the parent's check fails
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  game::Data_Container* wallet = nullptr;
};

TEST_F(ClaimCrashTest, KilledAfterThePayoutWroteButBeforeTheClaimEndedPaysNothing) {
  ASSERT_TRUE(KilledWhile([this] {
    wallet->onCoinsUpdate.AddListener([] { raise(SIGKILL); });
    calendar().Claim();
  }));
  Launch();
  EXPECT_EQ(Prefs::GetInt("Coins"), 0);
  EXPECT_FALSE(Prefs::HasKey("DailyRewards.LastClaimDate"));
  ASSERT_TRUE(calendar().Claim());
  EXPECT_EQ(Prefs::GetInt("Coins"), 5000);
  EXPECT_FALSE(calendar().Claim());
  EXPECT_EQ(Prefs::GetInt("Coins"), 5000);
}

TEST_F(ClaimCrashTest, KilledRightAfterAClaimKeepsItClaimedAndPaidOnce) {
  ASSERT_TRUE(KilledWhile([this] {
    if (calendar().Claim()) raise(SIGKILL);
  }));
  Launch();
  EXPECT_EQ(Prefs::GetInt("Coins"), 5000);
  EXPECT_FALSE(calendar().Claim());
  EXPECT_EQ(Prefs::GetInt("Coins"), 5000);
}

}  // namespace
