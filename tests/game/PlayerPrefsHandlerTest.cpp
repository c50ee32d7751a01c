/*
 * Checks the saved player state from both sides: accessors are driven and the raw store is read
 * through Prefs, or a raw key is planted and the accessor is read. Tables of function pointers let
 * one loop take a family of properties through the same steps. Other tests cover keys built from
 * an index and figures captured on first read and kept afterwards. All of it goes through one
 * static store, and the tests expect keys they did not write to be missing, so each relies on the
 * fixture for an empty store.
 */
#include <string>

#include "engine/platform/Application.h"
#include "engine/store/Prefs.h"
#include "persistence/PersistentKeys.h"
#include "persistence/PlayerPrefsHandler.h"
#include "persistence/PlayerPrefsHandlerExtensions.h"
#include "persistence/PlayerPrefsSubHandler.h"
#include "support/EngineFixture.h"

using engine::Application;
using engine::Prefs;
using game::PlayerPrefsHandler;
using game::PlayerPrefsHandlerExtensions;

namespace {

using PlayerPrefsHandlerTest = EngineTest;

// One integer property: its key field, the key it must hold, its accessors and the value a
// fresh install reads.
struct IntProperty {
  const char* name;
  // The address of the static key string, followed only when a test runs, so building this table
  // does not depend on that string being constructed first.
  const std::string* field;
  // Spelled out apart from the field, so that changing the key constant by itself fails the
  // comparison instead of passing unnoticed.
  const char* key;
  int (*get)();
  void (*set)(int);
  int freshValue;
  // Defaults to false, so the rows for selections can leave the last value out.
  bool counts = false;  // a count: never below 0
};

// Spelling matters down to the case: "healthCount" starts small, "NosCount" does not. A key
// spelled differently would leave values already saved under the old one unread.
const IntProperty kIntProperties[] = {
    {"HealthCount", &PlayerPrefsHandler::healthCount, "healthCount",
     &PlayerPrefsHandler::HealthCount, &PlayerPrefsHandler::SetHealthCount, 0, true},
    {"BulletCount", &PlayerPrefsHandler::bulletCount, "bulletCount",
     &PlayerPrefsHandler::BulletCount, &PlayerPrefsHandler::SetBulletCount, 0, true},
    {"MissileCount", &PlayerPrefsHandler::missileCount, "missileCount",
     &PlayerPrefsHandler::MissileCount, &PlayerPrefsHandler::SetMissileCount, 0, true},
    {"NosCount", &PlayerPrefsHandler::nosCountString, "NosCount", &PlayerPrefsHandler::NosCount,
     &PlayerPrefsHandler::SetNosCount, 3, true},
    {"PlayerSelected", &PlayerPrefsHandler::PP_playerSelected, "playerSelected",
     &PlayerPrefsHandler::PlayerSelected, &PlayerPrefsHandler::SetPlayerSelected, 0},
    {"SelectedLevel", &PlayerPrefsHandler::PP_selectedLevel, "SelectedLevel",
     &PlayerPrefsHandler::SelectedLevel, &PlayerPrefsHandler::SetSelectedLevel, 0},
    {"LevelsCompleted", &PlayerPrefsHandler::PP_LevelsCompleted, "LevelsCompleted",
     &PlayerPrefsHandler::LevelsCompleted, &PlayerPrefsHandler::SetLevelsCompleted, 0, true},
    {"SelectedMode", &PlayerPrefsHandler::PP_selectedMode, "SelectedMode",
     &PlayerPrefsHandler::SelectedMode, &PlayerPrefsHandler::SetSelectedMode, 0},
    {"SelectedEnvironment", &PlayerPrefsHandler::PP_selectedEnvironment, "SelectedEnvironment",
     &PlayerPrefsHandler::SelectedEnvironment, &PlayerPrefsHandler::SetSelectedEnvironment, 0},
};

// Nothing is written before these reads, so each value comes from the getter's own fallback for a
// missing key.
TEST_F(PlayerPrefsHandlerTest, FreshInstallReadsTheDefaults) {
  for (const auto& p : kIntProperties) EXPECT_EQ(p.get(), p.freshValue) << p.name;
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), 0);
  // The unlocked level falls back to 1 where the selected level falls back to 0.
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), 1);
  EXPECT_FALSE(PlayerPrefsHandler::IstTutorialCompleted());
  EXPECT_TRUE(PlayerPrefsHandler::VehicleOwned(0));
  EXPECT_FALSE(PlayerPrefsHandler::VehicleOwned(1));
  EXPECT_EQ(game::PlayerPrefsSubHandler::Coins(), 0);
}

// Selections go in unchanged, out of range too: their readers guard them. Counts saturate at
// their range instead (the extreme-values table below).
TEST_F(PlayerPrefsHandlerTest, EachPropertyWritesItsOwnKeyUnchanged) {
  // Raised before each use, so the nine rows get 101 to 109. No two share a value, which exposes a
  // setter that writes into another property's key.
  int value = 100;
  for (const auto& p : kIntProperties) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(*p.field, p.key);
    p.set(++value);
    // Read from the raw store, because a getter and setter that shared the same wrong key would
    // still agree with each other. The fallback -1 shows up a key that was never written.
    EXPECT_EQ(Prefs::GetInt(p.key, -1), value);
    EXPECT_EQ(p.get(), value);
    p.set(-value);
    // The first row is a count: it is given -101 and reads back 0. PlayerSelected, the fifth row,
    // is a selection: it is given -105 and reads back -105.
    EXPECT_EQ(p.get(), p.counts ? 0 : -value);
  }
}

TEST_F(PlayerPrefsHandlerTest, PerEnvironmentKeysFollowTheSelectedEnvironment) {
  EXPECT_EQ(PlayerPrefsHandler::PP_selectedLevelWRTEnv, "SelectedLevelWRTEnv");
  EXPECT_EQ(PlayerPrefsHandler::PP_unlockedLevelWRTEnv, "UnlockLevelWRTEnv");

  // The environment has to be selected first, because the setters below build their key from it at
  // the time of the call: with 2 selected, the level goes to "UnlockLevelWRTEnv2".
  PlayerPrefsHandler::SetSelectedEnvironment(2);
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(5);
  PlayerPrefsHandler::SetSelectedLevelWRTEnv(20);
  EXPECT_EQ(Prefs::GetInt("UnlockLevelWRTEnv2"), 5);
  EXPECT_EQ(Prefs::GetInt("SelectedLevelWRTEnv2"), 20);

  // Nothing is stored for environment 0 yet, so the fallbacks 1 and 0 must return instead of the 5
  // and 20 kept for environment 2.
  PlayerPrefsHandler::SetSelectedEnvironment(0);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), 1);
  EXPECT_EQ(PlayerPrefsHandler::SelectedLevelWRTEnv(), 0);
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnv(21);
  EXPECT_EQ(Prefs::GetInt("UnlockLevelWRTEnv0"), 21);
  EXPECT_EQ(Prefs::GetInt("UnlockLevelWRTEnv2"), 5);

  // A two-digit environment is appended whole, giving "SelectedLevelWRTEnv12".
  PlayerPrefsHandler::SetSelectedEnvironment(12);
  PlayerPrefsHandler::SetSelectedLevelWRTEnv(3);
  EXPECT_EQ(Prefs::GetInt("SelectedLevelWRTEnv12"), 3);
}

TEST_F(PlayerPrefsHandlerTest, ExplicitEnvironmentIgnoresTheSelectedOne) {
  PlayerPrefsHandler::SetSelectedEnvironment(1);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(3), 1);
  Prefs::SetInt("UnlockLevelWRTEnv3", 9);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnvFunc(3), 9);
  // Environment 1 is the selected one, so the plain getter below must see this value: both routes
  // lead to the same key.
  PlayerPrefsHandler::SetSelectedUnlockedLevelWRTEnvFunc(1, 4);
  EXPECT_EQ(Prefs::GetInt("UnlockLevelWRTEnv1"), 4);
  EXPECT_EQ(PlayerPrefsHandler::SelectedUnlockedLevelWRTEnv(), 4);
}

TEST_F(PlayerPrefsHandlerTest, TutorialFlagIsAnyNonZeroInteger) {
  Prefs::SetInt("IsTutorialCompleted", 5);
  EXPECT_TRUE(PlayerPrefsHandler::IstTutorialCompleted());
  PlayerPrefsHandler::SetIstTutorialCompleted(false);
  // The fallback -1 tells a stored 0 from a removed key; false has to be written as 0.
  EXPECT_EQ(Prefs::GetInt("IsTutorialCompleted", -1), 0);
  PlayerPrefsHandler::SetIstTutorialCompleted(true);
  EXPECT_EQ(Prefs::GetInt("IsTutorialCompleted"), 1);
}

TEST_F(PlayerPrefsHandlerTest, VehicleZeroIsOwnedWhateverIsStored) {
  // An explicit 0 is stored, so the getter cannot pass merely through its fallback for a missing
  // key.
  Prefs::SetInt("Vehicle0", 0);
  EXPECT_TRUE(PlayerPrefsHandler::VehicleOwned(0));
  PlayerPrefsHandler::SetVehicleOwned(6, true);
  EXPECT_EQ(Prefs::GetInt("Vehicle6"), 1);
  EXPECT_TRUE(PlayerPrefsHandler::VehicleOwned(6));
  PlayerPrefsHandler::SetVehicleOwned(6, false);
  EXPECT_FALSE(PlayerPrefsHandler::VehicleOwned(6));
}

TEST_F(PlayerPrefsHandlerTest, SubHandlerSharesTheWalletKey) {
  EXPECT_EQ(game::PlayerPrefsSubHandler::coinsString, "Coins");
  game::PlayerPrefsSubHandler::SetCoins(750);
  EXPECT_EQ(Prefs::GetInt("Coins"), 750);
  // Keys are case-sensitive, so a small "coins" would be a second wallet beside the real one.
  EXPECT_FALSE(Prefs::HasKey("coins"));
}

// The index is not padded and may stand inside the name: 2 gives "Achievement2Claimed", 12 gives
// "GetWatchVideo12".
TEST_F(PlayerPrefsHandlerTest, IndexedKeysAppendThePlainDecimalIndex) {
  EXPECT_EQ(game::keys::achievementClaimed.Name(2), "Achievement2Claimed");
  EXPECT_EQ(game::keys::achievementAvailable.Name(6), "Achievement6Available");
  EXPECT_EQ(game::keys::getWatchVideo.Name(12), "GetWatchVideo12");
  EXPECT_EQ(game::keys::vehicle.Name(0), "Vehicle0");
}

using PlayerPrefsHandlerExtensionsTest = EngineTest;

TEST_F(PlayerPrefsHandlerExtensionsTest, NativeResolutionIsCapturedOnce) {
  Application::SetResolution(2400, 1080, true);
  // This first read stores width and height together and sets the "IsResSetted" marker; later
  // reads of either one come from the store.
  EXPECT_EQ(PlayerPrefsHandlerExtensions::ScreenHeight(), 1080);
  EXPECT_EQ(Prefs::GetInt("IsResSetted"), 1);
  Application::SetResolution(1200, 540, true);
  // The width was captured together with the height, before the change.
  EXPECT_EQ(PlayerPrefsHandlerExtensions::ScreenWidth(), 2400);
  EXPECT_EQ(PlayerPrefsHandlerExtensions::ScreenWidth(), 2400);
  EXPECT_EQ(PlayerPrefsHandlerExtensions::ScreenHeight(), 1080);
  EXPECT_EQ(Prefs::GetInt("width"), 2400);
  EXPECT_EQ(Prefs::GetInt("height"), 1080);
}

TEST_F(PlayerPrefsHandlerExtensionsTest, ResolutionIsNotRecapturedOnceMarked) {
  Prefs::SetInt("IsResSetted", 1);
  Prefs::SetInt("width", 1600);
  EXPECT_EQ(PlayerPrefsHandlerExtensions::ScreenWidth(), 1600);
  // The marker alone decides. With it set and no "height" stored, the getter gives 0 and does not
  // ask the application for the current height.
  EXPECT_EQ(PlayerPrefsHandlerExtensions::ScreenHeight(), 0);
}

TEST_F(PlayerPrefsHandlerExtensionsTest, MobileRamKeepsTheFirstFigure) {
  Application::SetGraphicsMemorySize(3072);
  EXPECT_EQ(PlayerPrefsHandlerExtensions::MobileRam(), 3072);
  Application::SetGraphicsMemorySize(1024);
  EXPECT_EQ(PlayerPrefsHandlerExtensions::MobileRam(), 3072);
  EXPECT_EQ(Prefs::GetInt("MobileRam"), 3072);
}

// The stored figure wins even on the first read of a session, so a capture is skipped whenever the
// key already exists.
TEST_F(PlayerPrefsHandlerExtensionsTest, MobileRamAlreadyStoredIsNotReplaced) {
  Prefs::SetInt("MobileRam", 512);
  EXPECT_EQ(PlayerPrefsHandlerExtensions::MobileRam(), 512);
}

struct QualitySetting {
  const char* key;
  int (*get)();
  void (*set)(int);
  // Writes its argument only if the key is missing, where `set` overwrites whatever is there.
  void (*initialize)(int);
};

const QualitySetting kQualitySettings[] = {
    {"PostProcessingSettings", &PlayerPrefsHandlerExtensions::CurrentPostProcessingSettings,
     &PlayerPrefsHandlerExtensions::SetCurrentPostProcessingSettings,
     &PlayerPrefsHandlerExtensions::InitializePostProcessingSettings},
    {"CurrentQualitySettings", &PlayerPrefsHandlerExtensions::CurrentQualitySettings,
     &PlayerPrefsHandlerExtensions::SetCurrentQualitySettings,
     &PlayerPrefsHandlerExtensions::InitializeCurrentQualitySettings},
    {"CurrentScriptQualitySettings", &PlayerPrefsHandlerExtensions::CurrentScriptQualitySettings,
     &PlayerPrefsHandlerExtensions::SetCurrentScriptQualitySettings,
     &PlayerPrefsHandlerExtensions::InitializeCurrentScriptQualitySettings},
};

TEST_F(PlayerPrefsHandlerExtensionsTest, InitializeWritesOnlyWhileTheKeyIsMissing) {
  for (const auto& s : kQualitySettings) {
    SCOPED_TRACE(s.key);
    EXPECT_EQ(s.get(), 0);
    s.initialize(2);
    EXPECT_EQ(Prefs::GetInt(s.key, -1), 2);
    s.initialize(1);
    EXPECT_EQ(s.get(), 2);
    // A stored 0 is a choice too, not a missing key.
    s.set(0);
    // The check must be for the key, not for a non-zero value: treating the stored 0 as unset
    // would turn it into 2 here.
    s.initialize(2);
    EXPECT_EQ(s.get(), 0);
  }
}

TEST_F(PlayerPrefsHandlerExtensionsTest, BoolsAreStoredAsOneOrZero) {
  // Reading accepts any non-zero integer as true, though SetBool itself writes only 1 or 0.
  Prefs::SetInt("AnyFlag", 5);
  EXPECT_TRUE(PlayerPrefsHandlerExtensions::GetBool("AnyFlag"));
  PlayerPrefsHandlerExtensions::SetBool("AnyFlag", false);
  EXPECT_EQ(Prefs::GetInt("AnyFlag", -1), 0);
  EXPECT_FALSE(PlayerPrefsHandlerExtensions::GetBool("AnyFlag"));
  PlayerPrefsHandlerExtensions::SetBool("AnyFlag", true);
  EXPECT_EQ(Prefs::GetInt("AnyFlag"), 1);
  EXPECT_FALSE(PlayerPrefsHandlerExtensions::GetBool("Missing"));
}

}  // namespace
