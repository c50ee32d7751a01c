#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Runs a scenario script against the running engine: loads scenes, steps simulated frames,
// presses buttons, edits the save and checks what the screens show.
class ScenarioRunner {
 public:
  enum ExitCode { kPassed = 0, kFailed = 1, kMalformed = 2, kHung = 3 };
  // Scripts are short; a larger file is a mistake (or /dev/zero), not a scenario.
  static constexpr std::size_t kMaxScriptBytes = 1 << 20;

  struct Options {
    // Simulated seconds before a scenario counts as hung; frames and real time are capped by it
    // too.
    double maxSeconds = 600.0;
  };

  // A command the game adds (the engine knows nothing of bots). Both functions get the words
  // after the command's name: `validate` (optional) says why they are malformed before the
  // script runs, `run` what it expected when it failed.
  struct ExtraCommand {
    using Check = std::function<std::optional<std::string>(const std::vector<std::string>&)>;
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    Check validate;
    Check run;
  };
  // For the life of the current engine.
  static void AddCommand(const std::string& name, ExtraCommand command);

  explicit ScenarioRunner(std::ostream& out) : out_(out) {}

  int RunFile(const std::filesystem::path& file, const Options& options);
  int Run(std::string_view text, const std::string& fileName, const Options& options);

 private:
  std::ostream& out_;
};

// A JSON snapshot of the loaded scenes: objects, active state, texts, slider and fill values,
// interactable flags, the time scale and the game time.
std::string DumpScenes();

}  // namespace engine
