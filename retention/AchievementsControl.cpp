/*
 * Keeps a list of achievement records built from a JSON resource and takes them from locked to
 * unlocked to claimed, with their state in the store. Awake publishes the instance and loads the
 * list; play then feeds it through CountPlay or the lookups by id and header. Progress, unlocks
 * and claims are written first and announced to the observers afterwards. Unlocking pays nothing:
 * the coins come from Claim, as a separate step.
 */
#include "retention/AchievementsControl.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Translation.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreTransaction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "persistence/PlayerPrefsSubHandler.h"
#include "retention/AchievementObserver.h"
#include "retention/ProgressAchievement.h"

namespace game {
namespace {

std::string Key(const char* what, int id) {
  // The id goes last, as in "AchievementUnlocked3", which keeps these names apart from the indexed
  // keys of the form "Achievement3Claimed".
  return std::string("Achievement") + what + std::to_string(id);
}

std::shared_ptr<Achievement> MakeRecord(const nlohmann::json& entry) {
  std::shared_ptr<Achievement> record;
  if (entry.value("type", "plain") == "progress")
    record = std::make_shared<ProgressAchievement>();
  else
    record = std::make_shared<Achievement>();
  // -1 matches no list position, so an entry without an id is reported and renumbered in Load.
  record->id = entry.value("id", -1);
  record->header = entry.value("header", "");
  record->icon_lock = entry.value("icon_lock", "");
  record->icon_unlock = entry.value("icon_unlock", "");
  // Progress is held in 8 bits, so a target above 255 could never be reached; 300 becomes 255.
  record->targetProgressValue = std::clamp(entry.value("targetProgressValue", 0), 0, 255);
  record->rewardValue = std::max(entry.value("rewardValue", 0), 0);
  record->counts = entry.value("counts", "");
  // CountPlay divides by the unit, so it must not be 0.
  record->unit = std::max(entry.value("unit", 1), 1);
  return record;
}

// Needs the record's final id and target, since the id forms the keys and the target caps the
// progress: a stored 12 against a target of 10 restores as 10.
void Restore(Achievement& record) {
  record.isUnlocked = engine::Prefs::GetInt(Key("Unlocked", record.id), 0) != 0;
  if (auto* progress = dynamic_cast<ProgressAchievement*>(&record)) {
    const int stored = engine::Prefs::GetInt(Key("Progress", record.id), 0);
    progress->progress =
        static_cast<std::uint8_t>(std::clamp(stored, 0, record.targetProgressValue));
  }
}

}  // namespace

// The newest registers: each menu start loads the records afresh from the save.
void AchievementsControl::Awake() {
  instance = engine::Ref<AchievementsControl>(this);
  Load();
}

void AchievementsControl::Load() {
  // Records are rebuilt here, so pointers from the Find methods must not be kept across a Load.
  achievements.clear();
  const nlohmann::json* data = engine::Resources::Load(resourcesFolderPathWithAchievements);
  if (!data || !data->is_array()) {
    GameDebugExtensions::LogError(
        "No achievement records in " + resourcesFolderPathWithAchievements, true);
    return;
  }
  for (const auto& entry : *data) {
    if (!entry.is_object()) continue;
    auto record = MakeRecord(entry);
    const int position = static_cast<int>(achievements.size());
    // Claims look records up by list position, so the position is the id that counts.
    if (record->id != position) {
      GameDebugExtensions::LogError("Achievement '" + record->header + "' has id " +
                                        std::to_string(record->id) + " at position " +
                                        std::to_string(position) + "; using the position",
                                    true);
      record->id = position;
    }
    // With the flag set, the saved state is neither read here nor written by Save, so it stays in
    // the store for a run without the flag.
    if (resetAllProgressAchievementsInStart)
      record->Reset();
    else
      Restore(*record);
    achievements.push_back(std::move(record));
  }
}

Achievement* AchievementsControl::FindAchievementByID(int id) const {
  for (const auto& record : achievements)
    if (record->id == id) return record.get();
  return nullptr;
}

Achievement* AchievementsControl::FindAchievementByHeader(const std::string& header) const {
  for (const auto& record : achievements)
    if (record->header == header) return record.get();
  return nullptr;
}

// Adds progress, saves it and tells the views, then announces the unlock as well when Check
// reports one. With a target of 10, progress 8 and a count of 5, room is 2 and only 2 are added.
void AchievementsControl::AddProgressAchievement(ProgressAchievement& achievement,
                                                 std::uint8_t count) {
  if (achievement.isUnlocked) return;
  // Progress stops at the target, so an 8-bit count never wraps past it.
  const int room = std::max(achievement.targetProgressValue - achievement.progress, 0);
  achievement.AddProgress(static_cast<std::uint8_t>(std::min<int>(count, room)));
  const bool unlocked = achievement.Check();
  Save(achievement);
  Notify(prefabAchievement.get(), achievement.id, true);
  if (!unlocked) return;
  Notify(prefabAchievement.get(), achievement.id, false);
  ShowPopup(achievement, prefabAchievement.get());
}

void AchievementsControl::AddProgressAchievement(ProgressAchievement& achievement, int count) {
  AddProgressAchievement(achievement, static_cast<std::uint8_t>(std::clamp(count, 0, 255)));
}

void AchievementsControl::AddProgressAchievementByHeader(const std::string& header,
                                                         std::uint8_t count) {
  if (auto* record = dynamic_cast<ProgressAchievement*>(FindAchievementByHeader(header)))
    AddProgressAchievement(*record, count);
}

void AchievementsControl::AddProgressAchievementByID(int id, std::uint8_t count) {
  if (auto* record = dynamic_cast<ProgressAchievement*>(FindAchievementByID(id)))
    AddProgressAchievement(*record, count);
}

void AchievementsControl::AddProgressAchievementByID(int id, int count) {
  if (auto* record = dynamic_cast<ProgressAchievement*>(FindAchievementByID(id)))
    AddProgressAchievement(*record, count);
}

// Feeds a play count to the locked progress records that name it, changing units into steps and
// carrying the remainder in the store. With a unit of 1000, a carry of 700 and an amount of 1500,
// the total is 2200: 2 steps are added and 200 is carried.
void AchievementsControl::CountPlay(const std::string& counts, int amount) {
  if (amount <= 0) return;
  for (const auto& entry : achievements) {
    auto* record = dynamic_cast<ProgressAchievement*>(entry.get());
    if (!record || record->counts != counts || record->isUnlocked) continue;
    const std::string carryKey = Key("Carry", record->id);
    const std::int64_t total = std::int64_t{engine::Prefs::GetInt(carryKey, 0)} + amount;
    engine::Prefs::SetInt(carryKey, static_cast<int>(total % record->unit));
    const std::int64_t steps = total / record->unit;
    // Targets stop at 255, so capping the steps there loses no progress.
    if (steps > 0)
      AddProgressAchievement(*record, static_cast<int>(std::min<std::int64_t>(steps, 255)));
  }
}

void AchievementsControl::GetAchievement(Achievement& achievement) {
  Unlock(achievement, prefabAchievement.get());
}

void AchievementsControl::GetAchievement(const std::string& headerAchievement) {
  if (Achievement* record = FindAchievementByHeader(headerAchievement)) GetAchievement(*record);
}

void AchievementsControl::GetAchievement(int idAchievement) {
  if (Achievement* record = FindAchievementByID(idAchievement)) GetAchievement(*record);
}

void AchievementsControl::GetAchievementInPrefab(Achievement& achievement) {
  // Unlock makes the same test, but by then a clone would already exist.
  if (achievement.isUnlocked) return;
  engine::GameObject* popup = nullptr;
  if (engine::GameObject* original = prefabAchievement.get()) {
    popup = &engine::Instantiate(*original, original->parent());
    // The clone is destroyed after the delay; the shared popup is reused, so HidePopupLater hides
    // it instead.
    engine::Destroy(*popup, timeOfDestroying);
  }
  Unlock(achievement, popup);
}

void AchievementsControl::GetAchievementInPrefabByHeader(const std::string& header) {
  if (Achievement* record = FindAchievementByHeader(header)) GetAchievementInPrefab(*record);
}

void AchievementsControl::GetAchievementInPrefabByID(int id) {
  if (Achievement* record = FindAchievementByID(id)) GetAchievementInPrefab(*record);
}

// Unlocks without going through progress steps, so views get OnUpdate alone. A record already
// unlocked is left untouched, and repeated calls show no second popup.
void AchievementsControl::Unlock(Achievement& achievement, engine::GameObject* popup) {
  if (achievement.isUnlocked) return;
  // Unlocked at once: a progress record shows a full bar.
  if (auto* progress = dynamic_cast<ProgressAchievement*>(&achievement))
    progress->progress = static_cast<std::uint8_t>(achievement.targetProgressValue);
  achievement.SetState(true);
  Save(achievement);
  Notify(popup, achievement.id, false);
  ShowPopup(achievement, popup);
}

void AchievementsControl::ShowPopup(const Achievement& achievement, engine::GameObject* popup) {
  engine::Text* header = achievement_header.get();
  engine::Image* icon = achievement_icon.get();
  // A clone needs its own text and icon looked up; the member references serve the shared popup.
  if (popup && popup != prefabAchievement.get()) {
    header = popup->GetComponentInChildren<engine::Text>(true);
    icon = popup->GetComponentInChildren<engine::Image>(true);
  }
  if (header) header->text = engine::Tr(achievement.header);
  if (icon) icon->sprite = achievement.icon_unlock;
  if (!popup) return;
  popup->SetActive(true);
  if (popup == prefabAchievement.get()) StartCoroutine(HidePopupLater(prefabAchievement));
}

// Takes the reference by value so that the coroutine keeps its own copy across the wait, and tests
// it afterwards because the object may be gone by then.
engine::Routine AchievementsControl::HidePopupLater(engine::Ref<engine::GameObject> popup) {
  co_await engine::Wait::RealSeconds(timeOfDestroying);
  if (popup) popup->SetActive(false);
}

bool AchievementsControl::IsClaimed(int id) const {
  return engine::Prefs::GetInt(Key("RewardClaimed", id), 0) != 0;
}

// Returns true only after the commit succeeds. An unknown id is refused without a log, a locked or
// claimed one with a warning.
bool AchievementsControl::Claim(int id) {
  Achievement* record = FindAchievementByID(id);
  if (!record) return false;
  if (!record->isUnlocked || IsClaimed(id)) {
    GameDebugExtensions::LogWarning(
        "Achievement " + std::to_string(id) +
            (record->isUnlocked ? " was already claimed" : " is still locked"),
        true);
    return false;
  }
  // Summed in 64 bits and capped below, so a full wallet stays at 2147483647 instead of wrapping.
  const std::int64_t coins = std::int64_t{PlayerPrefsSubHandler::Coins()} + record->rewardValue;
  // The claim mark and the coins belong to one step; moving either write out of it could leave a
  // mark without payment, or a payment that can be claimed again.
  engine::StoreTransaction step;
  engine::Prefs::SetInt(Key("RewardClaimed", id), 1);
  PlayerPrefsSubHandler::SetCoins(
      static_cast<int>(std::min<std::int64_t>(coins, std::numeric_limits<int>::max())));
  if (!step.Commit()) {
    GameDebugExtensions::LogWarning(
        "The save refused the claim of achievement " + std::to_string(id), true);
    return false;
  }
  // Observers must accept a null popup, since a claim has none to show.
  Notify(nullptr, id, false);
  return true;
}

void AchievementsControl::Save(const Achievement& achievement) const {
  if (resetAllProgressAchievementsInStart) return;
  engine::Prefs::SetInt(Key("Unlocked", achievement.id), achievement.isUnlocked ? 1 : 0);
  if (const auto* progress = dynamic_cast<const ProgressAchievement*>(&achievement))
    engine::Prefs::SetInt(Key("Progress", achievement.id), progress->progress);
}

void AchievementsControl::AddObserver(engine::Component& observer) {
  observers.emplace_back(&observer);
}

void AchievementsControl::RemoveObserver(engine::Component& observer) {
  // Also drops entries whose component is gone, and removes the observer completely even if it was
  // added twice.
  std::erase_if(observers, [&](const auto& ref) { return !ref || ref.get() == &observer; });
}

void AchievementsControl::Notify(engine::GameObject* popup, int id, bool callForProgress) {
  // Iterates over a copy, because a callback may add or remove observers and so invalidate
  // iterators into the list.
  const auto current = observers;
  for (const auto& ref : current) {
    auto* observer = dynamic_cast<AchievementObserver*>(ref.get());
    if (!observer) continue;
    if (callForProgress)
      observer->OnProgressUpdate(popup, id);
    else
      observer->OnUpdate(popup, id);
  }
}

}  // namespace game
