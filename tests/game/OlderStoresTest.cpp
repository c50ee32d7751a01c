/*
 * Checks that two older front ends to the preference store, GameData as a component and
 * GameDataWatchVideoStore as static functions, keep to the same stored keys. Most tests write
 * through one side, then read the raw key through Prefs or ask the other side, so a key changed on
 * one side alone fails here. Further tests cover what a missing or damaged value reads as, which
 * keys a delete leaves alone, and which object becomes the single instance. The last suite loads
 * settings and links from JSON assets, either the game's own or a temporary folder written by the
 * test.
 */
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/store/Prefs.h"
#include "persistence/GameData.h"
#include "persistence/GameDataWatchVideoStore.h"
#include "persistence/GameSettings.h"
#include "persistence/IntArrayEncoding.h"
#include "persistence/LinksDataAsset.h"
#include "persistence/M_GameData.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Prefs;
using game::GameData;
using game::GameDataWatchVideoStore;

namespace {

using PurchasedItemTest = EngineTest;

struct ArrayText {
  std::vector<std::int32_t> values;
  const char* text;
};

// Type byte 1, then each value as 4 bytes, least significant first.
TEST_F(PurchasedItemTest, StoresTheByteExactEncoding) {
  // For {1, 2} the bytes are 01, 01 00 00 00, 02 00 00 00: nine bytes, which fill twelve Base64
  // characters without padding. An empty list still stores its type byte, so it becomes "AQ==".
  const ArrayText cases[] = {
      {{0}, "AQAAAAA="},
      {{1, 2}, "AQEAAAACAAAA"},
      {{-1}, "Af////8="},
      {{}, "AQ=="},
      {{0x12345678}, "AXhWNBI="},
      {{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()},
       "AQAAAID///9/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is checked as well as the round trip, because an encoder and decoder that changed
    // together would still agree with each other while lists already stored became unreadable.
    GameDataWatchVideoStore::SetPurchasedItemList(c.values);
    EXPECT_EQ(Prefs::GetString("PurchasedItem"), c.text);
    EXPECT_EQ(GameDataWatchVideoStore::GetPurchaseItemList(), c.values);
  }
}

TEST_F(PurchasedItemTest, MissingListIsOneZero) {
  // A key that was never written reads as one zero, unlike a stored empty list, which reads back
  // empty. The read must not write that fallback into the store either.
  EXPECT_EQ(GameDataWatchVideoStore::GetPurchaseItemList(), std::vector<std::int32_t>{0});
  EXPECT_FALSE(Prefs::HasKey("PurchasedItem"));
}

struct Damaged {
  const char* name;
  const char* stored;
  const char* reason;
};

TEST_F(PurchasedItemTest, UnreadableListIsLoggedAndLeftInTheStore) {
  // "AgAAAAA=" has a valid length of five bytes but starts with 2 instead of 1. "AQAA" has the
  // right type byte followed by two bytes, which is half an integer.
  const Damaged cases[] = {
      {"bad Base64", "not base64!", "not valid Base64"},
      {"wrong type byte", "AgAAAAA=", "type byte"},
      {"partial integer", "AQAA", "whole number of integers"},
      {"empty", "", "type byte"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the log line of an earlier case would satisfy the key check of a later one.
    engine::Log::ClearCaptured();
    Prefs::SetString("PurchasedItem", c.stored);
    EXPECT_EQ(GameDataWatchVideoStore::GetPurchaseItemList(), std::vector<std::int32_t>{0});
    EXPECT_TRUE(engine::Log::CapturedContains("\"PurchasedItem\" cannot be read"));
    EXPECT_TRUE(engine::Log::CapturedContains(c.reason));
    // The fallback "gone" shows up if the failed read removed the key, so the damaged text has to
    // stay exactly as it was.
    EXPECT_EQ(Prefs::GetString("PurchasedItem", "gone"), c.stored);
  }
}

TEST_F(PurchasedItemTest, ListStoredAsAnotherKindReadsAsOneZero) {
  // The key holds an integer instead of text. The list read falls back to one zero and must leave
  // the 7 in place.
  Prefs::SetInt("PurchasedItem", 7);
  EXPECT_EQ(GameDataWatchVideoStore::GetPurchaseItemList(), std::vector<std::int32_t>{0});
  EXPECT_EQ(Prefs::GetInt("PurchasedItem"), 7);
}

class OlderStoresTest : public EngineTest {
 protected:
  // Each call makes a new game object, so a test can hold several GameData components. The name
  // only labels the object.
  GameData& MakeGameData(const char* name = "GameData") {
    return GameObject::Create(name).AddComponent<GameData>();
  }
};

TEST_F(OlderStoresTest, GraphicLevelDefaultsDifferPerStore) {
  GameData& data = MakeGameData();
  // With nothing stored, the same setting reads as 2 through the component and 0 through the
  // static store. Once a value is written both return it, so the difference lies only in the
  // fallback.
  EXPECT_EQ(data.GetGraphicLevel(), 2);
  EXPECT_EQ(GameDataWatchVideoStore::GetGraphicLevel(), 0);
  GameDataWatchVideoStore::SetGraphicLevel(1);
  EXPECT_EQ(data.GetGraphicLevel(), 1);
  EXPECT_EQ(Prefs::GetInt("GraphicSetting"), 1);
}

// The odd spellings are the stored keys; a tidied name would lose the player's data.
struct IntAccessor {
  const char* key;
  // Plain function pointers are enough because the store's accessors are static.
  int (*get)();
  void (*set)(int);
  // What the getter must return while the key is still unset.
  int fallback;
};

TEST_F(OlderStoresTest, WatchVideoStoreAccessorsUseTheStoredKeys) {
  const IntAccessor accessors[] = {
      {"gunDefult", &GameDataWatchVideoStore::GetDefultGun, &GameDataWatchVideoStore::SetDefultGun,
       0},
      {"Player", &GameDataWatchVideoStore::GetPlayer, &GameDataWatchVideoStore::SetPlayer, 0},
      {"purchaseItem", &GameDataWatchVideoStore::GetPurchasedPlayer,
       &GameDataWatchVideoStore::SetPurchasedPlayer, 0},
      {"isFirstTimeRun", &GameDataWatchVideoStore::GetFirestTimeRun,
       &GameDataWatchVideoStore::SetFirstTimeRun, 0},
      {"Toturial", &GameDataWatchVideoStore::GetToutial, &GameDataWatchVideoStore::SetToutial, 0},
      {"SelectedGun", &GameDataWatchVideoStore::GetSelectedGun,
       &GameDataWatchVideoStore::SetSelectedGun, 0},
      {"cash", &GameDataWatchVideoStore::GetCash, &GameDataWatchVideoStore::SetCash, 0},
      {"Coins", &GameDataWatchVideoStore::GetCoins, &GameDataWatchVideoStore::SetCoins, 0},
      {"currentGun", &GameDataWatchVideoStore::GetCurrentGunIndex,
       &GameDataWatchVideoStore::SetCurrentGunIndex, 1},
      {"Guns", &GameDataWatchVideoStore::GetGuns, &GameDataWatchVideoStore::SetGuns, -1},
      {"Ammo", &GameDataWatchVideoStore::getAmmo, &GameDataWatchVideoStore::SetAmmo, 0},
  };
  // The fallback is checked before the write, and the keys in the table are all different, so the
  // 42 left by one row cannot reach the next. The raw read between set and get catches a getter
  // and setter that agree on a wrong key.
  for (const auto& a : accessors) {
    SCOPED_TRACE(a.key);
    EXPECT_EQ(a.get(), a.fallback);
    a.set(42);
    EXPECT_EQ(Prefs::GetInt(a.key), 42);
    EXPECT_EQ(a.get(), 42);
  }
}

TEST_F(OlderStoresTest, GameDataAccessorsUseTheStoredKeys) {
  GameData& data = MakeGameData();
  // Every setter gets its own number, so two swapped keys would show up as two wrong values.
  data.SetDefultGun(3);
  data.SetPlayer(4);
  data.SetPurchasedPlayer(5);
  data.SetFirstTimeRun(6);
  data.SetToutial(7);
  data.SetSelectedGun(8);
  data.SetUnlockChapter(9);
  data.SetPlayFirstTime(10);
  EXPECT_EQ(Prefs::GetInt("gunDefult"), 3);
  EXPECT_EQ(Prefs::GetInt("Player"), 4);
  EXPECT_EQ(Prefs::GetInt("purchaseItem"), 5);
  EXPECT_EQ(Prefs::GetInt("isFirstTimeRun"), 6);
  EXPECT_EQ(Prefs::GetInt("Toturial"), 7);
  EXPECT_EQ(Prefs::GetInt("SelectedGun"), 8);
  EXPECT_EQ(Prefs::GetInt("GetUnlcokChapter"), 9);
  EXPECT_EQ(Prefs::GetInt("GetPlayFirstTime"), 10);
  EXPECT_EQ(data.GetUnlockChapter(), 9);
  EXPECT_EQ(data.GetPlayFirstTime(), 10);
}

TEST_F(OlderStoresTest, FloatSettingsShareKeysAndDefaults) {
  GameData& data = MakeGameData();
  // Unlike the graphic level, these two settings have the same fallback on both sides.
  EXPECT_FLOAT_EQ(data.GetVolum(), 1.0f);
  EXPECT_FLOAT_EQ(GameDataWatchVideoStore::GetVolum(), 1.0f);
  EXPECT_FLOAT_EQ(data.GetSenstivty(), 3.0f);
  EXPECT_FLOAT_EQ(GameDataWatchVideoStore::GetSenstivty(), 3.0f);
  // One value is written through each side, so both setters are checked against the stored keys.
  data.SetVolum(0.25f);
  GameDataWatchVideoStore::SetSenstivty(1.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 0.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("senstivity"), 1.5f);
  EXPECT_FLOAT_EQ(data.GetSenstivty(), 1.5f);
}

TEST_F(OlderStoresTest, WatchVideoSlotsAreTheSameKeysInBothStores) {
  GameData& data = MakeGameData();
  data.SetWatchVideo1(1);
  data.SetWatchVideo2(2);
  data.SetWatchVideo3(3);
  data.SetWatchVideo4(4);
  // The static store takes the slot as a number, and the key is that number appended to a fixed
  // prefix: slot 3 is "GetWatchVideo3", the key that SetWatchVideo3 writes.
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(Prefs::GetInt("GetWatchVideo" + std::to_string(slot)), slot);
    EXPECT_EQ(GameDataWatchVideoStore::GetWatchedVideo(slot), slot);
  }
  // The other direction: a write by slot number must be visible through the component's named
  // getter.
  GameDataWatchVideoStore::SetWatchedVideo(3, 30);
  EXPECT_EQ(data.GetWatchVideo3(), 30);
}

TEST_F(OlderStoresTest, DeleteDataSparesTheWallet) {
  GameData& data = MakeGameData();
  // Both delete routines have to clear the same things, so each runs through the same checks.
  // Lambdas without captures convert to plain function pointers, and the second one ignores its
  // argument.
  void (*const deletes[])(GameData&) = {
      [](GameData& d) { d.DeleteData(); },
      [](GameData&) { GameDataWatchVideoStore::DeleteData(); },
  };
  for (auto deleteData : deletes) {
    // "Coins" and "coins" differ only in case but are separate keys: the first must survive with
    // 900, the second must be gone. All values are written again on each pass because the previous
    // delete cleared most of them.
    Prefs::SetInt("Coins", 900);
    Prefs::SetInt("coins", 5000);
    GameDataWatchVideoStore::SetGuns(3);
    GameDataWatchVideoStore::SetAmmo(40);
    GameDataWatchVideoStore::SetPurchasedItemList({4, 5});
    deleteData(data);
    // Each value must read as its fallback again, which for the guns is -1 and not 0.
    EXPECT_EQ(GameDataWatchVideoStore::GetGuns(), -1);
    EXPECT_EQ(GameDataWatchVideoStore::getAmmo(), 0);
    EXPECT_EQ(GameDataWatchVideoStore::GetPurchaseItemList(), std::vector<std::int32_t>{0});
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(Prefs::GetInt("Coins"), 900);
  }
}

TEST_F(OlderStoresTest, FirstGameDataIsTheInstanceAndSurvivesSceneChanges) {
  GameData& first = MakeGameData("first");
  GameData& second = MakeGameData("second");
  EXPECT_EQ(GameData::Instance(), &first);
  // The instance is known as soon as the component is added, but the object moves to the
  // persistent scene only in the following frame.
  EXPECT_EQ(first.gameObject().scene(), engine->activeScene());
  Frames(1);
  EXPECT_EQ(first.gameObject().scene(), &engine->persistentScene());
  EXPECT_EQ(second.gameObject().scene(), &engine->persistentScene());
  // A second GameData is kept and also made persistent; it just never replaces the first as the
  // instance.
  EXPECT_FALSE(second.IsDestroying());
  EXPECT_EQ(GameData::Instance(), &first);
}

TEST_F(OlderStoresTest, DuplicateLinksHolderRemovesItsObject) {
  auto& first = GameObject::Create("first").AddComponent<game::M_GameData>();
  // A Ref turns false once its object is destroyed, so it can be tested after the frame in which a
  // plain reference would be left dangling.
  engine::Ref<GameObject> second = GameObject::Create("second");
  second->AddComponent<game::M_GameData>();
  EXPECT_EQ(game::M_GameData::instance(), &first);
  // This holder has already moved before a frame has run, unlike GameData.
  EXPECT_EQ(first.gameObject().scene(), &engine->persistentScene());
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(game::M_GameData::instance(), &first);
}

// Settings and links come from the game's own assets folder.
class SettingsAssetTest : public EngineTest {
 protected:
  // dir_ is empty in tests that never called UseAsset, and then there is no folder to remove.
  void TearDown() override {
    EngineTest::TearDown();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // Points the resources at a folder holding only this file.
  void UseAsset(const std::string& name, const std::string& text) {
    // The process id and test name together keep tests running at the same time in separate
    // processes out of each other's folders.
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("carcombat-persistence-" + std::to_string(getpid()) + "-" + info->name());
    std::filesystem::create_directories(dir_);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the resources are pointed at the folder.
    std::ofstream(dir_ / (name + ".json")) << text;
    engine::Resources::SetAssetsDir(dir_);
  }

  std::filesystem::path dir_;
};

TEST_F(SettingsAssetTest, VolumesDefaultToTheAssetAndPersistInTheStore) {
  // No UseAsset here, so the values come from the game's own settings asset.
  const game::GameSettings settings = game::GameSettings::Load();
  EXPECT_EQ(settings.framerate, 60);
  EXPECT_FLOAT_EQ(settings.MusicVolume(), 0.7f);
  EXPECT_FLOAT_EQ(settings.SFXVolume(), 1.0f);
  // The setters can be called on a const object because they write to the store, not to the
  // fields. _MusicVolume therefore stays 0.7, while MusicVolume() on a fresh load returns the
  // stored 0.3.
  settings.SetMusicVolume(0.3f);
  settings.SetSFXVolume(0.4f);
  EXPECT_FLOAT_EQ(settings._MusicVolume, 0.7f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.3f);
  EXPECT_FLOAT_EQ(game::GameSettings::Load().MusicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(game::GameSettings::Load().SFXVolume(), 0.4f);
}

TEST_F(SettingsAssetTest, ConfiguredVolumeIsTheDefault) {
  UseAsset("GameSettings", R"({"type": "GameSettings", "_MusicVolume": 0.2, "framerate": 30})");
  const game::GameSettings settings = game::GameSettings::Load();
  EXPECT_FLOAT_EQ(settings.MusicVolume(), 0.2f);
  EXPECT_EQ(settings.framerate, 30);
  // A field the asset leaves out keeps its built-in value.
  EXPECT_FLOAT_EQ(settings.timeScale, 1.0f);
}

TEST_F(SettingsAssetTest, UnusableFieldsKeepTheirDefaults) {
  // Each field is judged alone: a string is no volume, 1e12 does not fit a 32-bit integer and 1 is
  // not a boolean, yet the 0.5 beside them is still taken.
  UseAsset("GameSettings",
           R"({"type": "GameSettings", "_MusicVolume": "loud", "framerate": 1e12,
               "showFPSCounter": 1, "_SFXVolume": 0.5})");
  const game::GameSettings settings = game::GameSettings::Load();
  EXPECT_FLOAT_EQ(settings._MusicVolume, 0.7f);
  EXPECT_EQ(settings.framerate, 60);
  EXPECT_FALSE(settings.showFPSCounter);
  EXPECT_FLOAT_EQ(settings._SFXVolume, 0.5f);
  EXPECT_TRUE(engine::Log::CapturedContains("\"_MusicVolume\" is not a number"));
  EXPECT_TRUE(engine::Log::CapturedContains("\"framerate\" is not a whole number"));
}

TEST_F(SettingsAssetTest, SettingsOfAnotherTypeAreNotUsed) {
  // A wrong type rejects the whole asset, so the 0.1 must not get through even though the field
  // name matches.
  UseAsset("GameSettings", R"({"type": "LinksDataAsset", "_MusicVolume": 0.1})");
  EXPECT_FLOAT_EQ(game::GameSettings::Load()._MusicVolume, 0.7f);
  EXPECT_TRUE(engine::Log::CapturedContains("is not a GameSettings"));
}

TEST_F(SettingsAssetTest, LinksLoadFromTheGameDataResource) {
  const game::LinksDataAsset* links = game::LinksDataAsset::instance();
  ASSERT_NE(links, nullptr);
  EXPECT_EQ(links->privacyPolicyURL, "https://studio.example.com/carcombat/privacy");
  EXPECT_EQ(links->moreGamesURL, "https://studio.example.com/games");
  // A second call must return the same object, so callers can compare or keep the pointer.
  EXPECT_EQ(game::LinksDataAsset::instance(), links);
}

TEST_F(SettingsAssetTest, LinksStayEmptyWhenGameDataIsAnotherAsset) {
  UseAsset("GameData", R"({"type": "GameSettings", "privacyPolicyURL": "https://x.example"})");
  // Asked twice on purpose: after a failed load the second call must also give null, not a
  // half-filled object.
  EXPECT_EQ(game::LinksDataAsset::instance(), nullptr);
  EXPECT_EQ(game::LinksDataAsset::instance(), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("is not a LinksDataAsset"));
}

TEST_F(SettingsAssetTest, LinksStayEmptyWhenGameDataIsMissing) {
  // The folder exists but holds no GameData.json, so this covers a missing file, not a rejected
  // one.
  UseAsset("Other", "{}");
  EXPECT_EQ(game::LinksDataAsset::instance(), nullptr);
}

}  // namespace
