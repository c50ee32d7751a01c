// A run that ends with changes the save refused fails, so a script or a bot run never
// passes on progress that the next launch will not find.
#include <fstream>
#include <string>

#include "apps/GameRun.h"
#include "engine/Log.h"
#include "support/RefusingSave.h"

namespace {

struct ScriptCase {
  const char* name;
  const char* refusedKey;
  int code;
};

class UnsavedAtExitTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(UnsavedAtExitTest, ScriptFailsWhenAChangeIsStillRefusedAtTheEnd) {
  engine::Log::SetConsole(false);
  RefusingSave save(GetParam().refusedKey);
  const auto script = save.file().parent_path() / "menu.scn";
  // The menu's first start stores the sound setting.
  std::ofstream(script) << "load MainMenu\nframes 5\nexpect int Sound 1\n";
  RunOptions run;
  run.headless = true;
  EXPECT_EQ(RunScript(save.Open(), run, script, 60.0), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Saves, UnsavedAtExitTest,
                         ::testing::Values(ScriptCase{"SoundRefused", "Sound", 4},
                                           ScriptCase{"NothingRefused", "Nothing", 0}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
