/*
 * Checks how the game's language is chosen and switched, both through the settings button and by
 * calling Apply directly. The stored key is the shared state: the button advances it and rebuilds
 * the menu, while Apply reads it and lets an explicit argument win without storing that argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Translation.h"
#include "frontend/settings/LanguageChoice.h"
#include "persistence/PersistentKeys.h"
#include "support/MenuFixture.h"

namespace {

using game::keys::language;

class LanguageChoiceTest : public MenuTest {
 protected:
  // Looks the button up afresh on each call, because a language change rebuilds the menu and the
  // old widgets are gone. A failed lookup returns a marker text, so the test reports a mismatch
  // instead of reading a null pointer.
  static std::string ButtonLabel() {
    engine::GameObject* button = Find("languageButton");
    engine::GameObject* label = button ? button->FindChild("label") : nullptr;
    return label ? label->GetComponent<engine::Text>()->text : "<missing>";
  }
};

TEST_F(LanguageChoiceTest, TheSettingsButtonTakesTheNextLanguageAndReopensTheSettings) {
  OpenMenu();
  ASSERT_TRUE(Press("settingsButton"));
  EXPECT_EQ(ButtonLabel(), "LANGUAGE: SYSTEM");
  ASSERT_TRUE(Press("languageButton"));  // the system's, then English
  // The rebuild needs frames to run before the next press can find the new button.
  Frames(2);
  EXPECT_EQ(language.Get(), "en");
  ASSERT_TRUE(Press("languageButton"));
  Frames(2);
  EXPECT_EQ(language.Get(), "de");
  EXPECT_EQ(engine::Translation::Current(), "de");
  // The menu was built again in German, at the settings.
  EXPECT_TRUE(Shown("settingsScreen"));
  EXPECT_EQ(TextOf("settingsTitle"), "EINSTELLUNGEN");
  EXPECT_EQ(ButtonLabel(), "SPRACHE: Deutsch");
}

TEST_F(LanguageChoiceTest, TheStoredChoiceBeatsTheEnvironmentAndTheCommandLineBeatsBoth) {
  language.Set("fr");
  EXPECT_EQ(game::LanguageChoice::Apply(), "fr");
  EXPECT_EQ(game::LanguageChoice::Apply(std::string("es")), "es");
  EXPECT_EQ(language.Get(), "fr") << "--lang is for one run";
  language.Set("");
  EXPECT_EQ(game::LanguageChoice::Apply(),
            engine::Translation::Resolve(engine::Translation::FromEnvironment()));
}

TEST_F(LanguageChoiceTest, AfterTheLastLanguageComesTheSystemsAgain) {
  const auto choices = game::LanguageChoice::Choices();
  ASSERT_GE(choices.size(), 6u) << "the system's, English and four catalogues";
  // Starting from the end of the list, a single press has to wrap round to its first entry.
  language.Set(choices.back());
  OpenMenu();
  ASSERT_TRUE(Press("settingsButton"));
  ASSERT_TRUE(Press("languageButton"));
  Frames(2);
  EXPECT_EQ(language.Get(), "");
}

TEST_F(LanguageChoiceTest, AStoredLanguageWithoutACatalogueShowsEnglish) {
  language.Set("xx_YY");
  EXPECT_EQ(game::LanguageChoice::Apply(), "en");
}

}  // namespace
