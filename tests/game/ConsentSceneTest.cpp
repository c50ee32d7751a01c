#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/platform/Paths.h"
#include "persistence/PersistentKeys.h"
#include "support/GameplayFixture.h"

namespace {

namespace fs = std::filesystem;

struct BrokenLayout {
  const char* name;
  const char* text;  // null: the file is gone
  const char* logged;
};

// The launch scene on a copy of the assets whose consent layout is missing or damaged: it
// must still lead on to the menu instead of crashing or freezing the game.
class ConsentLayoutTest : public GameplayTest, public ::testing::WithParamInterface<BrokenLayout> {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    dir_ = fs::temp_directory_path() /
           ("carcombat-consent-" + std::to_string(getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::copy(engine::Paths::AssetsDir(), dir_, fs::copy_options::recursive);
    const fs::path layout = dir_ / "ui" / "consent.json";
    if (GetParam().text)
      std::ofstream(layout, std::ios::trunc) << GetParam().text;
    else
      fs::remove(layout);
    engine::Resources::SetAssetsDir(dir_);
  }
  void TearDown() override {
    GameplayTest::TearDown();
    fs::remove_all(dir_);
  }

  fs::path dir_;
};

TEST_P(ConsentLayoutTest, LaunchGoesOnToTheMenuWithALogLine) {
  engine::SceneManager::LoadScene("ConsentScene");
  EXPECT_TRUE(StepUntil(
      [] {
        const engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == "MainMenu";
      },
      20.0));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(engine::Log::CapturedContains(GetParam().logged));
  // Never asked, so never answered: the next launch with its panel asks.
  EXPECT_FALSE(game::keys::isConsentSetted.Get());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ConsentLayoutTest,
    ::testing::Values(BrokenLayout{"Missing", nullptr, "ui/consent could not be read"},
                      BrokenLayout{"NotJson", "{\"roots\": [", "ui/consent could not be read"},
                      BrokenLayout{"Empty", "{\"roots\": []}", "Consent panel missing"},
                      BrokenLayout{"LoaderOnly",
                                   R"({"roots": [{"name": "sceneLoader", "widget": "panel"}]})",
                                   "Consent panel missing"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
