/*
 * Saves game screens as PNG files, either for the whole screen tour or for a line in a scenario
 * script. Both ways open a window through OpenWindow and pass it to Shoot, which draws the current
 * engine's state and reads the pixels back. For machines without a display, one function tells
 * whether a script needs a window and another starts the same command again under xvfb-run and
 * passes on its exit code.
 */
#include "apps/ShotsCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ScreenTour.h"
#include "apps/UiCheckCommand.h"
#include "engine/Engine.h"
#include "engine/render/PngFile.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/scenario/ScenarioRunner.h"
#include "engine/window/Window.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"

namespace {

constexpr int kNoDisplay = 4;
// Set in the command run again under Xvfb, so that it never starts another.
constexpr const char* kUnderXvfb = "CARCOMBAT_UNDER_XVFB";

struct Drawing {
  engine::WorldRenderer world;
  engine::UiRenderer ui;
};

// The frame as the window shows it now, written as a PNG.
bool Shoot(engine::Window& window, const std::filesystem::path& file) {
  // The renderers last for one shot, so in the tour they are gone before the engine they drew is.
  Drawing drawing;
  drawing.world.Draw(window.pixelWidth(), window.pixelHeight());
  drawing.ui.Draw(window.pixelWidth(), window.pixelHeight());
  return engine::PngFile::Write(file, window.pixelWidth(), window.pixelHeight(),
                                window.ReadPixels());
}

std::unique_ptr<engine::Window> OpenWindow(glm::vec2 size, std::string* error) {
  engine::Window::Options options;
  options.title = "Car Combat screenshots";
  options.width = static_cast<int>(size.x);
  options.height = static_cast<int>(size.y);
  return engine::Window::Open(options, error);
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

int RunShots(const RunOptions& options, const std::filesystem::path& dir, glm::vec2 size,
             std::ostream& out, std::ostream& err) {
  std::string error;
  const auto window = OpenWindow(size, &error);
  if (!window) {
    err << "carcombat: " << error << "\n";
    return kNoDisplay;
  }
  // A folder that cannot be made does not throw; it is first noticed when a shot cannot be
  // written.
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  int failed = 0;
  int number = 0;
  for (const std::string& screen : tour::ScreenNames()) {
    engine::Engine engine(engine::PersistentStore::InMemory());
    window->RefreshSize();  // the new engine reset the screen size
    StartServices(options);
    std::ostringstream name;
    // The number goes up even when a screen fails, so it stays the screen's place in the tour: the
    // third, "title", is 03-title.png whatever happened to the first two.
    name << std::setw(2) << std::setfill('0') << ++number << "-" << screen << ".png";
    const std::filesystem::path file = dir / name.str();
    if (const std::string missing = tour::OpenScreen(screen); !missing.empty()) {
      err << "carcombat: " << missing << "\n";
      ++failed;
      continue;
    }
    if (!Shoot(*window, file)) {
      err << "carcombat: cannot write " << file.string() << "\n";
      ++failed;
      continue;
    }
    out << file.string() << "\n";
  }
  return failed ? 1 : 0;
}

void AddScreenshotScenarioCommand() {
  engine::ScenarioRunner::AddCommand(
      "screenshot",
      {1, 2, false,
       [](const std::vector<std::string>& words, std::ostream&) -> std::optional<std::string> {
         static std::unique_ptr<engine::Window> window;  // one for the run, opened on first use
         glm::vec2 size{1280, 720};
         if (words.size() == 2) {
           const std::optional<glm::vec2> asked = ParseWindowSize(words[1]);
           if (!asked) return "screenshot takes a size WxH, not '" + words[1] + "'";
           size = *asked;
         }
         std::string error;
         // A size given on a later shot is still parsed, but the window keeps the size of the
         // first.
         if (!window) window = OpenWindow(size, &error);
         if (!window) return "no window for the screenshot: " + error;
         window->RefreshSize();
         if (!Shoot(*window, words[0])) return "cannot write " + words[0];
         return std::nullopt;
       }});
}

bool ScriptTakesScreenshots(const std::filesystem::path& script) {
  std::ifstream in(script);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first;
    // The whole first word must match, after any indent; a script that cannot be read has no lines
    // and gives false.
    if (words >> first && first == "screenshot") return true;
  }
  return false;
}

std::optional<int> RerunUnderXvfb(int argc, char** argv) {
  if (HasDisplay() || std::getenv(kUnderXvfb) ||
      std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    return std::nullopt;
  std::error_code unknown;
  // The link gives the running binary's full path, where argv[0] may be relative or a bare name.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unknown);
  if (unknown) return std::nullopt;
  std::vector<std::string> words{"xvfb-run", "-a", "-s", "-screen 0 2560x1600x24", self.string()};
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  std::vector<char*> args;
  // These pointers reach into `words`, which must not change from here until execvp.
  for (std::string& word : words) args.push_back(word.data());
  args.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    setenv(kUnderXvfb, "1", 1);
    execvp(args[0], args.data());
    // Reached only when execvp failed; _exit leaves the output buffers copied from the parent
    // unflushed, so nothing is printed twice.
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return 1;
  // A child ended by a signal has no exit code and counts as 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
