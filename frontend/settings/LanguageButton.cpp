/*
 * Shows the stored language on a button and moves to the next choice with each tap. Next() applies
 * the choice, raises reopenSettings and reloads the menu; the flag is kept outside the component,
 * so it is still there for the new menu, where TakeReopenSettings() returns it and clears it.
 */
#include "frontend/settings/LanguageButton.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Static.h"
#include "engine/Translation.h"
#include "engine/ui/Button.h"
#include "frontend/settings/LanguageChoice.h"
#include "persistence/PersistentKeys.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

engine::Static<bool> reopenSettings{false};

}  // namespace

void LanguageButton::Attach(const UiLayout& layout) {
  engine::GameObject* object = layout.Find("languageButton");
  if (!object) return;
  auto& button = object->AddComponent<LanguageButton>();
  button.label = object->GetComponentInChildren<engine::Text>(true);
  if (auto* tap = object->GetComponent<engine::Button>())
    tap->onClick.AddListener([ref = engine::Ref<LanguageButton>(&button)] {
      // Does nothing if the component has gone by the time of the tap.
      if (LanguageButton* target = ref.get()) target->Next();
    });
}

bool LanguageButton::TakeReopenSettings() {
  const bool reopen = reopenSettings;
  reopenSettings = false;
  return reopen;
}

void LanguageButton::OnEnable() {
  if (engine::Text* shown = label.get())
    shown->text =
        engine::Fill(engine::Tr("LANGUAGE: {1}"), {LanguageChoice::Name(keys::language.Get())});
}

void LanguageButton::Next() {
  const std::vector<std::string> choices = LanguageChoice::Choices();
  const auto at = std::find(choices.begin(), choices.end(), keys::language.Get());
  // The last choice, or a stored one that is not in the list, leads back to the first. front() is
  // valid because Choices() starts with two fixed entries.
  const std::string next =
      at == choices.end() || at + 1 == choices.end() ? choices.front() : *(at + 1);
  LanguageChoice::Choose(next);
  // Every text of the menu is built in the language of its layout: the menu opens again.
  reopenSettings = true;
  engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace game
