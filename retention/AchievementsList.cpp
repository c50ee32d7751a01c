/*
 * Builds the rows of the achievements list and keeps them in step with the records held by
 * AchievementsControl. Start registers the list as an observer, clones one row per record and
 * fills it; after that OnUpdate refills the row whose id the control reports. Both paths end in
 * Fill, which reads the record and the control's claim state and writes only to widgets. A row's
 * id is its record's position in the control's list, so a refresh finds its row only while record
 * ids equal those positions.
 */
#include "retention/AchievementsList.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "retention/AchievementElement.h"
#include "retention/AchievementsControl.h"
#include "retention/ProgressAchievement.h"

namespace game {
namespace {

// What the goal asks for, from what it counts and how many.
std::string Requirement(const Achievement& record) {
  // The target picks the singular or plural form as well as filling {1}: "kills" with a target of
  // 50 reads "Destroy 50 enemy cars" in English.
  const int n = record.targetProgressValue;
  std::string pattern;
  if (record.counts == "kills")
    pattern = engine::TrN("Destroy {1} enemy car", "Destroy {1} enemy cars", n);
  else if (record.counts == "wins")
    pattern = engine::TrN("Win {1} level", "Win {1} levels", n);
  else if (record.counts == "stunts")
    pattern = engine::TrN("Land {1} stunt", "Land {1} stunts", n);
  else if (record.counts == "pickups")
    pattern = engine::TrN("Pick up {1} item", "Pick up {1} items", n);
  else if (record.counts == "coins")
    pattern = engine::TrN("Earn {1} coin", "Earn {1} coins", n);
  // An unknown count leaves the pattern empty, and a target of zero or less makes no goal
  // sentence, so the record's header stands in.
  if (pattern.empty() || n <= 0) return engine::Tr(record.header);
  return engine::Fill(pattern, {engine::FormatNumber(n)});
}

// "#RRGGBB"; anything else reads as white.
engine::Color HtmlColor(const std::string& html) {
  // The length test guarantees that characters follow the '#', so the parse below starts inside
  // the string.
  if (html.size() != 7 || html[0] != '#') return engine::Color::White();
  char* end = nullptr;
  const unsigned long rgb = std::strtoul(html.c_str() + 1, &end, 16);
  // Parsing stops at the first character that isn't hexadecimal; stopping before the terminator
  // means the text was no colour.
  if (*end != '\0') return engine::Color::White();
  // Each channel is one byte scaled to 0..1: "#1CC046" gives 28, 192 and 70, so about 0.11, 0.75
  // and 0.27.
  auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xff) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1.0f};
}

// Each row's objects carry its record's position after their names, so every row's claim
// button can be told apart.
void NameAfter(engine::GameObject& row, int position) {
  row.ForEachInTree(
      [position](engine::GameObject& object) { object.name += std::to_string(position); });
}

}  // namespace

void AchievementsList::Start() {
  AchievementsControl* control = AchievementsControl::Instance();
  engine::GameObject* original = prefabAchievementElement.get();
  // Leaves before registering, so without the control or the row prefab the list stays empty and
  // gets no notices.
  if (!control || !original) return;
  control->AddObserver(*this);
  achievementInstances.clear();
  for (std::size_t i = 0; i < control->achievements.size(); ++i) {
    engine::GameObject& row = engine::Instantiate(*original, achievementsGrid.get());
    NameAfter(row, static_cast<int>(i));
    // Rows stack downwards and keep their x: with a height of 120, row 0 sits at 0 and row 2 at
    // -240.
    if (auto* rect = row.GetComponent<engine::RectTransform>())
      rect->anchoredPosition.y = -rowHeight * static_cast<float>(i);
    row.SetActive(true);
    auto* element = row.GetComponent<AchievementElement>();
    // A row without the element stays visible but is neither filled nor tracked for refreshes.
    if (!element) continue;
    element->SetAchievementID(static_cast<int>(i));
    Fill(*element, *control->achievements[i]);
    achievementInstances.emplace_back(element);
  }
}

void AchievementsList::OnDestroy() {
  // The control may already be gone when a scene is torn down, hence the check.
  if (AchievementsControl* control = AchievementsControl::Instance())
    control->RemoveObserver(*this);
}

void AchievementsList::OnUpdate(engine::GameObject* /*popup*/, int id) {
  AchievementsControl* control = AchievementsControl::Instance();
  const Achievement* record = control ? control->FindAchievementByID(id) : nullptr;
  if (!record) return;
  for (const auto& element : achievementInstances)
    if (element && element->achievementID == id) Fill(*element, *record);
}

// Progress alone doesn't redraw a row; its count and bar catch up the next time Fill runs.
void AchievementsList::OnProgressUpdate(engine::GameObject* /*popup*/, int /*id*/) {}

void AchievementsList::Fill(AchievementElement& element, const Achievement& record) const {
  const AchievementsControl* control = AchievementsControl::Instance();
  const bool claimed = control && control->IsClaimed(record.id);
  // Claimed is tested first, because a claimed record is normally still unlocked and would
  // otherwise read as unlocked.
  const std::string& word = claimed ? CLAIMED_STATE : record.isUnlocked ? UNLOCK_STATE : LOCK_STATE;
  std::string line = Requirement(record) + "   " + engine::Tr(word);
  if (const auto* progress = dynamic_cast<const ProgressAchievement*>(&record)) {
    line += " " + engine::FormatNumber(progress->progress) + "/" +
            engine::FormatNumber(record.targetProgressValue);
    // The bar shows the share of the target, so 20 of 50 sets 0.4. A target of zero or less shows
    // a full bar instead of dividing by it.
    if (element.progressBar)
      element.progressBar->SetValueWithoutNotify(
          record.targetProgressValue > 0 ? static_cast<float>(progress->progress) /
                                               static_cast<float>(record.targetProgressValue)
                                         : 1.0f);
  } else if (element.progressBar) {
    // Records without a count have no share to show, so the bar is either full or empty.
    element.progressBar->SetValueWithoutNotify(record.isUnlocked ? 1.0f : 0.0f);
  }
  if (element.header) element.header->text = engine::Tr(record.header);
  if (element.rewardText)
    element.rewardText->text =
        engine::Fill(engine::Tr("+{1} COINS"), {engine::FormatNumber(record.rewardValue)});
  if (element.state) {
    element.state->text = line;
    element.state->color = HtmlColor(record.isUnlocked ? unlockColor : lockColor);
  }
  if (element.icon) {
    element.icon->sprite = record.isUnlocked ? record.icon_unlock : record.icon_lock;
    element.icon->color = HtmlColor(record.isUnlocked ? unlockColor : lockColor);
  }
  // The button is shown only between unlocking and claiming, and a refresh after the claim hides
  // it.
  if (element.claimButton) element.claimButton->SetActive(record.isUnlocked && !claimed);
}

}  // namespace game
