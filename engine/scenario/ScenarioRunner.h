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

  // A command that game code adds, for what the engine knows nothing of. `run` returns
  // nothing when the line held, else what it found instead; `out` is the runner's output.
  struct Extension {
    std::size_t minArgs = 0;
    std::size_t maxArgs = 0;
    bool expectation = false;  // written "expect NAME ..."
    std::function<std::optional<std::string>(const std::vector<std::string>& args,
                                             std::ostream& out)>
        run;
  };
  // Lasts until the engine restarts.
  static void AddCommand(const std::string& name, Extension extension);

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
