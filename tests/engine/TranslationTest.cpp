/*
 * Checks how a language is chosen, how texts, plurals and numbers come out in it, and what happens
 * when a text or a whole catalogue can't be used. The fixture points Translation at small test
 * catalogues; a test then calls Use with a language list and reads results through Tr, TrN, Fill
 * and FormatNumber. The chosen language is shared by those free functions, so a Use call holds for
 * the lookups after it. Log lines captured by the engine show whether a fallback was reported.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/Translation.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"
#include "support/TestNames.h"

namespace {

namespace fs = std::filesystem;

// The tests' own small catalogues (tests/fixtures/locale, compiled by the build).
const fs::path kFixtureCatalogues = fs::path(CARCOMBAT_BUILD_DIR) / "test-locale";

class TranslationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Translation::SetCatalogueDir(kFixtureCatalogues);
  }
};

TEST_F(TranslationTest, EnglishUntilALanguageIsChosen) {
  EXPECT_EQ(engine::Translation::Current(), "en");
  EXPECT_EQ(engine::Tr("PLAY"), "PLAY");
  // TrN only picks the form that fits the count; the {1} stays in the text until Fill replaces it.
  EXPECT_EQ(engine::TrN("{1} kill", "{1} kills", 1), "{1} kill");
  EXPECT_EQ(engine::TrN("{1} kill", "{1} kills", 0), "{1} kills");
  EXPECT_FALSE(engine::Log::CapturedContains("showing English"));
}

// The asked string is a colon-separated list in order of preference, and chosen is the language
// code that Use should settle on.
struct Pick {
  const char* asked;
  const char* chosen;
};

class LanguagePick : public TranslationTest, public ::testing::WithParamInterface<Pick> {};

TEST_P(LanguagePick, TakesTheFirstShippedEntry) {
  EXPECT_EQ(engine::Translation::Use(GetParam().asked), GetParam().chosen);
  EXPECT_EQ(engine::Translation::Current(), GetParam().chosen);
}

// An entry loses its encoding, modifier and, if need be, its region: de_AT@euro gives de. It works
// the other way too, as pt and pt_PT find pt_BR. In sv:fr:de the unshipped sv is passed over,
// while en_GB:de stops at English although German follows. C, an empty list and bare colons end in
// English.
INSTANTIATE_TEST_SUITE_P(
    Lists, LanguagePick,
    ::testing::Values(Pick{"de", "de"}, Pick{"de_DE.UTF-8", "de"}, Pick{"de_AT@euro", "de"},
                      Pick{"fr_CA", "fr"}, Pick{"pt_BR.UTF-8", "pt_BR"}, Pick{"pt", "pt_BR"},
                      Pick{"pt_PT", "pt_BR"}, Pick{"sv:fr:de", "fr"}, Pick{"en_GB:de", "en"},
                      Pick{"C", "en"}, Pick{"C.UTF-8", "en"}, Pick{"", "en"}, Pick{"sv", "en"},
                      Pick{":::", "en"}),
    [](const auto& param) { return TestName(param.param.asked[0] ? param.param.asked : "empty"); });

TEST_F(TranslationTest, ShowsTheCatalogueText) {
  engine::Translation::Use("de");
  EXPECT_EQ(engine::Tr("PLAY"), "SPIELEN");
  engine::Translation::Use("pt_BR");
  EXPECT_EQ(engine::Tr("PLAY"), "JOGAR");
  engine::Translation::Use("en");
  EXPECT_EQ(engine::Tr("PLAY"), "PLAY");
}

TEST_F(TranslationTest, AMissingTextShowsInEnglishWithOneLogLine) {
  engine::Translation::Use("de");
  EXPECT_EQ(engine::Tr("GARAGE"), "GARAGE");
  EXPECT_EQ(engine::Tr("GARAGE"), "GARAGE");
  // With no German plural either, the English rule decides, and 3 takes the second form. The log
  // line checked below names the text by its singular form.
  EXPECT_EQ(engine::TrN("{1} coin", "{1} coins", 3), "{1} coins");
  int lines = 0;
  // The comparison adds 1 for a matching line and 0 otherwise, so two lookups of the same missing
  // text must leave a count of one.
  for (const engine::LogLine& line : engine::Log::Captured())
    lines += line.message.find("No German text for \"GARAGE\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(engine::Log::CapturedContains("No German text for \"{1} coin\""));
}

TEST_F(TranslationTest, PluralsFollowTheLanguage) {
  engine::Translation::Use("fr");
  // French counts 0 as one; English says "0 kills".
  EXPECT_EQ(engine::TrN("{1} kill", "{1} kills", 0), "{1} élimination");
  EXPECT_EQ(engine::TrN("{1} kill", "{1} kills", 1), "{1} élimination");
  EXPECT_EQ(engine::TrN("{1} kill", "{1} kills", 2), "{1} éliminations");
}

struct Number {
  const char* language;
  long long value;
  const char* shown;
};

class NumberFormat : public TranslationTest, public ::testing::WithParamInterface<Number> {};

TEST_P(NumberFormat, GroupsDigitsAsTheLanguageDoes) {
  engine::Translation::Use(GetParam().language);
  EXPECT_EQ(engine::FormatNumber(GetParam().value), GetParam().shown);
}

// Groups of three are counted from the right, so 999 gets no separator, and a minus sign stays in
// front of the first group. French groups with U+202F, a narrow no-break space; the escape takes
// exactly four hex digits, so the 234 after it remains ordinary text.
INSTANTIATE_TEST_SUITE_P(
    Languages, NumberFormat,
    ::testing::Values(Number{"en", 15000, "15,000"}, Number{"de", 15000, "15.000"},
                      Number{"fr", 1234567, "1\u202f234\u202f567"},
                      Number{"pt_BR", 50000, "50.000"}, Number{"de", 999, "999"},
                      Number{"en", -2500, "-2,500"}, Number{"de", 0, "0"}),
    [](const auto& param) {
      // A test name can't hold a minus sign, so the sign is spelled out and the digits come from
      // the absolute value: -2500 contributes "minus" and 2500.
      return TestName(param.param.language, "_", param.param.value < 0 ? "minus" : "",
                      std::llabs(param.param.value));
    });

TEST_F(TranslationTest, FillPutsArgumentsWhereTheTranslationWantsThem) {
  EXPECT_EQ(engine::Fill(engine::Tr("{1} of {2}"), {"3", "20"}), "3 of 20");
  engine::Translation::Use("de");
  // The German text puts {2} before {1}. Numbers refer to positions in the argument list, starting
  // at one, not to the order in which they appear in the text.
  EXPECT_EQ(engine::Fill(engine::Tr("{1} of {2}"), {"3", "20"}), "20: 3");
}

TEST_F(TranslationTest, ABrokenCatalogueIsLoggedAndEnglishShown) {
  const fs::path dir = fs::temp_directory_path() / "carcombat-broken-catalogue";
  fs::create_directories(dir / "de" / "LC_MESSAGES");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Use reads it.
  std::ofstream(dir / "de" / "LC_MESSAGES" / "carcombat.mo") << "not a catalogue at all";
  engine::Translation::SetCatalogueDir(dir);
  EXPECT_EQ(engine::Translation::Use("de"), "en");
  EXPECT_EQ(engine::Tr("PLAY"), "PLAY");
  EXPECT_TRUE(engine::Log::CapturedContains("German catalogue cannot be read"));
  fs::remove_all(dir);
}

TEST_F(TranslationTest, ANewEngineStartsInEnglish) {
  engine::Translation::Use("de");
  // The old engine goes before the new one is built; a plain assignment would construct the new
  // one while the old one still existed.
  engine.reset();
  engine = std::make_unique<engine::Engine>(nullptr);
  EXPECT_EQ(engine::Translation::Current(), "en");
}

TEST_F(TranslationTest, TheEnvironmentListsLanguageFirstThenTheLocale) {
  ScopedEnv language("LANGUAGE", "fr:de");
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", "C");
  ScopedEnv lang("LANG", "pt_BR.UTF-8");
  // LC_MESSAGES supplies the locale part ahead of LANG, so pt_BR doesn't appear. The LANGUAGE list
  // comes first and keeps its own order.
  EXPECT_EQ(engine::Translation::FromEnvironment(), "fr:de:C");
  // LANGUAGE counts under the C locale too, where glibc would ignore it.
  EXPECT_EQ(engine::Translation::Use(engine::Translation::FromEnvironment()), "fr");
}

TEST_F(TranslationTest, LangAloneWorksWithoutSystemLocales) {
  ScopedEnv language("LANGUAGE", nullptr);
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv messages("LC_MESSAGES", nullptr);
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(engine::Translation::Use(engine::Translation::FromEnvironment()), "de");
  EXPECT_EQ(engine::Tr("PLAY"), "SPIELEN");
}

}  // namespace
