#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Every key the game keeps in the persistent store, with its kind (the entry's type) and
// the value readers get while it is missing. Accessors read and write through these
// entries so a key's name and default live in one place.

// The values a count or counter may take. A stored value outside it reads as the nearest end
// (logged once per key) and writes saturate at the ends. Counts stop far below the 32-bit
// limit, so adding any in-game amount to what was read cannot overflow.
struct IntRange {
  std::int32_t min = std::numeric_limits<std::int32_t>::min();
  std::int32_t max = std::numeric_limits<std::int32_t>::max();

  std::int32_t Read(std::string_view key, std::int32_t stored) const;
  std::int32_t Clamp(std::int32_t value) const { return std::clamp(value, min, max); }
};

inline constexpr IntRange kCountRange{0, 1'000'000'000};

struct IntKey {
  std::string_view name;
  std::int32_t fallback = 0;
  IntRange range = {};

  std::int32_t Get() const;
  void Set(std::int32_t value) const;
  bool Has() const;
  void Delete() const;
};

// Stored as 1 or 0; any non-zero value reads as true.
struct BoolKey {
  std::string_view name;
  bool fallback = false;

  bool Get() const;
  void Set(bool value) const;
};

struct FloatKey {
  std::string_view name;
  float fallback = 0.0f;

  float Get() const;
  void Set(float value) const;
};

struct StringKey {
  std::string_view name;
  std::string_view fallback;

  std::string Get() const;
  void Set(std::string_view value) const;
};

// One key per index: the base, the decimal index, then the suffix ("Vehicle6",
// "Achievement2Claimed").
struct IndexedIntKey {
  std::string_view base;
  std::int32_t fallback = 0;
  std::string_view suffix = {};
  IntRange range = {};

  std::string Name(int index) const;
  std::int32_t Get(int index) const;
  void Set(int index, std::int32_t value) const;
};

struct IndexedBoolKey {
  std::string_view base;
  bool fallback = false;
  std::string_view suffix = {};

  std::string Name(int index) const;
  bool Get(int index) const;
  void Set(int index, bool value) const;
};

// An integer array in one string value (IntArrayEncoding). Missing or unreadable reads as
// the one-element array {0}; an unreadable value is logged and left in the store.
struct IntArrayKey {
  std::string_view name;

  std::vector<std::int32_t> Get() const;
  void Set(const std::vector<std::int32_t>& values) const;
  void Delete() const;
};

namespace keys {

// Progress, selections and consumables.
inline constexpr IntKey selectedMode{"SelectedMode", 0};
inline constexpr IntKey selectedEnvironment{"SelectedEnvironment", 0};
inline constexpr IndexedIntKey selectedLevelWRTEnv{"SelectedLevelWRTEnv", 0};
// 21 opens every level, and neither mode counts past it; older saves may hold up to 24.
inline constexpr IndexedIntKey unlockLevelWRTEnv{"UnlockLevelWRTEnv", 1, {}, {1, 24}};
inline constexpr IntKey levelsCompleted{"LevelsCompleted", 0, kCountRange};
inline constexpr IntKey selectedLevel{"SelectedLevel", 0};
inline constexpr IntKey playerSelected{"playerSelected", 0};
inline constexpr BoolKey isTutorialCompleted{"IsTutorialCompleted", false};
inline constexpr IntKey healthCount{"healthCount", 0, kCountRange};
inline constexpr IntKey nosCount{"NosCount", 3, kCountRange};
inline constexpr IntKey bulletCount{"bulletCount", 0, kCountRange};
inline constexpr IntKey missileCount{"missileCount", 0, kCountRange};

// Wallet and ownership.
inline constexpr IntKey coins{"Coins", 0};
// Lower-case: the enemy health bar's own counter, not the wallet.
inline constexpr IntKey enemyKillCoins{"coins", 0};
// Vehicle 0 is owned whatever is stored (PlayerPrefsHandler::VehicleOwned).
inline constexpr IndexedBoolKey vehicle{"Vehicle", false};
inline constexpr BoolKey coinsMode{"CoinsMode", false};

// Account.
// Only its presence is tested; written as 1.
inline constexpr IntKey privacyPolicy{"PrivacyPolicy", 0};
inline constexpr StringKey username{"username", "Guest"};
inline constexpr StringKey dateOfBirth{"dateOfBirth", ""};
inline constexpr BoolKey firstTimeLogin{"firstTimeLogin", false};

// Settings.
inline constexpr BoolKey sound{"Sound", true};
inline constexpr IntKey controls{"Controls", 0};
inline constexpr FloatKey volumeValue{"VolumeValue", 1.0f};
inline constexpr IntKey musicFlag{"MusicFlag", 1};
inline constexpr IntKey soundFlag{"SoundFlag", 1};
inline constexpr IntKey vibrationFlag{"VibrationFlag", 1};
inline constexpr FloatKey sensitivityValue{"SensitivityValue", 1.0f};
inline constexpr IntKey qualityLevelValue{"QualityLevelValue", 2};
inline constexpr FloatKey currentVolume{"CurrentVolume", 1.0f};
inline constexpr IntKey currentQualitySettings{"CurrentQualitySettings", 0};
inline constexpr IntKey currentScriptQualitySettings{"CurrentScriptQualitySettings", 0};
inline constexpr IntKey postProcessingSettings{"PostProcessingSettings", 0};
// The display options; while one is missing the device tuning's choice stands (0 width or
// cap: none chosen).
inline constexpr IntKey windowMode{"WindowMode", 0, {0, 2}};
inline constexpr IntKey resolutionWidth{"ResolutionWidth", 0, {0, 16384}};
inline constexpr IntKey resolutionHeight{"ResolutionHeight", 0, {0, 16384}};
inline constexpr BoolKey vSync{"VSync", false};
inline constexpr IntKey frameRateCap{"FrameRateCap", 0, {0, 1000}};
inline constexpr FloatKey uiScale{"UiScale", 1.0f};
// The language chosen in the settings ("de", "pt_BR", "en"); empty follows the environment.
inline constexpr StringKey language{"Language", ""};

// Device facts captured once (PlayerPrefsHandlerExtensions).
// Filled with the graphics memory size on first read, so the fallback is never seen.
inline constexpr IntKey mobileRam{"MobileRam", 0};
inline constexpr BoolKey isResSetted{"IsResSetted", false};
inline constexpr IntKey width{"width", 0};
inline constexpr IntKey height{"height", 0};

// Videos, achievements and coin-run records.
inline constexpr IndexedIntKey getWatchVideo{"GetWatchVideo", 0, {}, kCountRange};
inline constexpr IntKey video2Count{"Video2Count", 0, kCountRange};
inline constexpr IntKey video3Count{"Video3Count", 0, kCountRange};
inline constexpr IntKey video4Count{"Video4Count", 0, kCountRange};
inline constexpr IndexedBoolKey achievementAvailable{"Achievement", false, "Available"};
inline constexpr IndexedBoolKey achievementClaimed{"Achievement", false, "Claimed"};
inline constexpr IntKey gameTime{"GameTime", 0, kCountRange};
inline constexpr IntKey gameEarnings{"GameEarnings", 0, kCountRange};
inline constexpr IntKey carNo{"CarNo", 0};
// A boolean that the coin-run test scene reads as true only when it is exactly 1.
inline constexpr IndexedIntKey car{"car", 0};

// Consent and notifications.
inline constexpr BoolKey isConsentSetted{"IsConsentSetted", false};
inline constexpr IntKey consentValue{"ConsentValue", 0};
inline constexpr IntKey lastIdAssigned{"LastIdAssigned", 100, kCountRange};

// The older stores (GameData, GameDataWatchVideoStore, GameSettings).
inline constexpr IntKey gunDefult{"gunDefult", 0};
// GameData takes this name from Constants::playerTag.
inline constexpr IntKey player{"Player", 0};
inline constexpr IntKey purchaseItem{"purchaseItem", 0};
inline constexpr IntArrayKey purchasedItem{"PurchasedItem"};
inline constexpr IntKey isFirstTimeRun{"isFirstTimeRun", 0};
inline constexpr IntKey toturial{"Toturial", 0};
// One key, two defaults: the two older stores disagree.
inline constexpr IntKey graphicSettingGameData{"GraphicSetting", 2};
inline constexpr IntKey graphicSettingWatchVideoStore{"GraphicSetting", 0};
inline constexpr FloatKey soundVolume{"SoundVolume", 1.0f};
inline constexpr FloatKey senstivity{"senstivity", 3.0f};
inline constexpr IntKey selectedGun{"SelectedGun", 0};
inline constexpr IntKey getUnlcokChapter{"GetUnlcokChapter", 0};
inline constexpr IntKey getPlayFirstTime{"GetPlayFirstTime", 0};
inline constexpr IntKey cash{"cash", 0};
inline constexpr IntKey currentGun{"currentGun", 1};
inline constexpr IntKey guns{"Guns", -1};
inline constexpr IntKey ammo{"Ammo", 0};
// The fallbacks are the settings asset's; GameSettings reads with the asset's own values.
inline constexpr FloatKey musicVolume{"MusicVolume", 0.7f};
inline constexpr FloatKey sfxVolume{"SFXVolume", 1.0f};

}  // namespace keys
}  // namespace game
