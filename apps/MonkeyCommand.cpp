/*
 * Drives the game with random input and stops at the first broken rule or when the simulated time
 * is up. RunMonkey builds the engine, starts the services and launches a scene, then alternates
 * Monkey::Step, which acts and ticks frames, with Watch::Check, which reads the state they left.
 * Tally gathers the counts and latest acts that Summary turns into the final JSON line. The acts
 * and the fallback level are both drawn from the run's seed.
 */
#include "apps/MonkeyCommand.h"

#include <deque>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "apps/PlayCommand.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/window/UiPointer.h"
#include "gameplay/hud/KeyboardDriving.h"
#include "persistence/Constants.h"
#include "ui/SceneLoader.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kLongestLoadingScreen = 10.0;
const char* const kCounts[] = {"Coins", "bulletCount", "missileCount", "healthCount", "NosCount"};
constexpr int kEnvironments = 4;
// What the keyboard and the buttons of the level answer to.
const char* const kKeys[] = {"W", "S", "A", "D", "Space"};
const char* const kButtons[] = {"Fire1", "Fire2", "Nitro", "Health"};

struct Tally {
  std::deque<std::string> lastActs;  // the latest few, for the report of a broken rule
  long steps = 0;
  long presses = 0;
  long typed = 0;
  long drives = 0;
  long pauses = 0;
  std::map<std::string, long> scenes;  // frames spent in each active scene
};

// Breaks of the rules that must hold after every step; empty when all hold.
class Watch {
 public:
  // Returns the first break found and skips the later rules. A count that was never saved has no
  // key and is passed over.
  std::string Check() {
    for (const char* key : kCounts)
      if (engine::Prefs::HasKey(key) && engine::Prefs::GetInt(key) < 0)
        return std::string(key) + " is negative (" + std::to_string(engine::Prefs::GetInt(key)) +
               ")";
    for (int env = 0; env < kEnvironments; ++env) {
      const std::string key = "UnlockLevelWRTEnv" + std::to_string(env);
      const int unlocked = engine::Prefs::GetInt(key, 1);
      if (engine::Prefs::HasKey(key) && (unlocked < 1 || unlocked > 21))
        return key + " is " + std::to_string(unlocked) + ", outside 1..21";
    }
    return LoadingScreen();
  }

 private:
  // Times the screen from the last check that saw no active loader, so screens that follow each
  // other between two checks count as one. If the last clear check was at 30.0 s and a loader is
  // still active at 40.5 s, the 10.5 s exceed the limit.
  std::string LoadingScreen() {
    const game::SceneLoader* shown = nullptr;
    for (auto* loader : engine::FindObjectsOfType<game::SceneLoader>())
      if (loader->isActiveAndEnabled()) shown = loader;
    const double now = engine::Engine::Current().time().realtime;
    // With no loader the difference below becomes zero, which keeps the message from dereferencing
    // a null `shown`.
    if (!shown) loadingSince_ = now;
    if (now - loadingSince_ > kLongestLoadingScreen)
      return "the loading screen '" + shown->gameObject().name + "' toward '" + shown->sceneName_s +
             "' has been up for more than 10 s (time scale " +
             std::to_string(engine::Engine::Current().time().timeScale) + ")";
    return {};
  }

  // Starts at zero, so a loader active from the first check on is timed from the start of the run.
  double loadingSince_ = 0.0;
};

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  // One random act, then a random number of frames.
  void Step(Tally& tally) {
    std::string act;
    // Out of ten equal draws, four press a button, one types, one pauses and four (6 to 9) drive.
    switch (Pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
        act = PressAButton();
        // Adds 1 only when something was pressed; an empty act is neither counted nor remembered,
        // but its frames still run.
        tally.presses += !act.empty();
        break;
      case 4:
        act = TypeIntoAField();
        tally.typed += !act.empty();
        break;
      case 5:
        engine::Input::SetButton("Pause", true);
        act = "pause key";
        ++tally.pauses;
        break;
      default:
        Drive();
        act = "drive";
        ++tally.drives;
    }
    // Noted before the frames run, so an act whose frames throw is already in the report.
    if (!act.empty()) Remember(tally, act);
    const int frames = 1 + Pick(60);
    for (int i = 0; i < frames; ++i) {
      engine::Engine::Current().Tick(kFrameSeconds);
      // Released after the first tick, so a pause press lasts one frame. Keys and buttons set by
      // Drive are left as they are.
      engine::Input::SetButton("Pause", false);
      if (auto* scene = engine::SceneManager::GetActiveScene()) ++tally.scenes[scene->name()];
    }
  }

 private:
  // The distribution includes both ends, hence `count - 1`; `count` must be at least 1.
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  // The widgets a finger can reach now: shown, working and not covered by a panel.
  template <class T>
  std::vector<T*> Usable() {
    std::vector<T*> usable;
    for (T* widget : engine::FindObjectsOfType<T>())
      if (widget->IsInteractable() && !engine::UiPointer::Covering(*widget))
        usable.push_back(widget);
    return usable;
  }

  // Keeps the newest 20 acts, oldest first, each stamped with the engine's time, as in "12.35 s:
  // drive".
  static void Remember(Tally& tally, const std::string& act) {
    constexpr std::size_t kRemembered = 20;
    std::ostringstream line;
    line.precision(2);
    line << std::fixed << engine::Engine::Current().time().realtime << " s: " << act;
    tally.lastActs.push_back(line.str());
    if (tally.lastActs.size() > kRemembered) tally.lastActs.pop_front();
  }

  // Buttons pressed less often are likelier, so that the monkey wanders on to new screens
  // rather than circling the first one's back and help buttons. Returns what it pressed.
  std::string PressAButton() {
    auto buttons = Usable<engine::Button>();
    if (buttons.empty()) return {};
    std::vector<double> weights;
    // A button never pressed weighs 1 and one pressed three times weighs 1/4, so between those two
    // the new one is picked 80% of the time. Counts go by object name, so buttons that share a
    // name share a count across scenes.
    for (auto* button : buttons) weights.push_back(1.0 / (1 + pressed_[button->gameObject().name]));
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    engine::Button* button = buttons[pick(random_)];
    const std::string name = button->gameObject().name;
    // Counted before the tap's result is known, so a button whose tap fails also becomes less
    // likely, though the tally does not count it as a press.
    ++pressed_[name];
    return engine::UiPointer::Tap(*button) ? "press " + name : std::string();
  }

  std::string TypeIntoAField() {
    auto fields = Usable<engine::InputField>();
    if (fields.empty()) return {};
    auto* field = fields[static_cast<std::size_t>(Pick(static_cast<int>(fields.size())))];
    // Length 0 to 39, so an empty text is also tried.
    std::string text(static_cast<std::size_t>(Pick(40)), ' ');
    // Pick(255) gives 0 to 254, and adding 1 shifts that to 1 to 255.
    for (char& c : text) c = static_cast<char>(1 + Pick(255));  // any byte but NUL
    field->Type(text);
    field->EndEdit();
    return "type into " + field->gameObject().name;
  }

  // Sets every key and button anew: a key is down half the time, a button a quarter. Opposite keys
  // may be down together, and the state holds until a later Drive changes it.
  void Drive() {
    for (const char* key : kKeys) engine::Input::SetKey(key, Pick(2) == 0);
    for (const char* button : kButtons) engine::Input::SetButton(button, Pick(4) == 0);
  }

  std::mt19937_64 random_;
  std::map<std::string, long> pressed_;
};

// Reads the time from the current engine, so it must be called while that engine exists.
nlohmann::ordered_json Summary(const RunOptions& run, const Tally& tally) {
  return {{"seed", run.seed},
          {"steps", tally.steps},
          {"sim_seconds", engine::Engine::Current().time().realtime},
          {"presses", tally.presses},
          {"typed", tally.typed},
          {"drives", tally.drives},
          {"pauses", tally.pauses},
          {"scene_frames", tally.scenes}};
}

// The game's first scene; before the menu exists, a random level through the loading screen.
void Launch(std::uint64_t seed) {
  if (engine::SceneManager::IsRegistered("MainMenu")) {
    engine::SceneManager::LoadScene("MainMenu");
    return;
  }
  // Only the low 32 bits of the seed count here. The draws give mode 0 to 3, environment 0 to 3
  // and level 0 to 19, within what CheckPlayOptions accepts; the vehicle stays 0.
  std::mt19937 random(static_cast<unsigned>(seed));
  PlayOptions play;
  play.mode = static_cast<int>(random() % 4);
  play.env = static_cast<int>(random() % kEnvironments);
  play.level = static_cast<int>(random() % 20);
  StoreSelections(play);
  engine::SceneManager::LoadScene(game::Constants::gamePlayName);
}

}  // namespace

int RunMonkey(std::unique_ptr<engine::PersistentStore> store, const RunOptions& run,
              const MonkeyOptions& monkey, std::ostream& out) {
  // Must exist before the services, objects and scenes below, which work on the current engine.
  engine::Engine engine(std::move(store));
  StartServices(run);
  auto& keyboard = engine::GameObject::Create("keyboardDriving");
  // Keeps the keyboard object across scene loads, so driving still works after the monkey moves to
  // another scene.
  engine::DontDestroyOnLoad(keyboard);
  keyboard.AddComponent<game::KeyboardDriving>();
  Launch(run.seed);

  Monkey player(run.seed);
  Watch watch;
  Tally tally;
  std::string broken;
  // Time is checked only between steps, so the last step may run up to 60 frames past the limit.
  while (broken.empty() && engine.time().realtime < monkey.seconds) {
    // Counted before the step runs, so `at_step` names the failing step, starting from 1.
    ++tally.steps;
    try {
      player.Step(tally);
      broken = watch.Check();
    } catch (const std::exception& e) {
      broken = std::string("exception: ") + e.what();
    }
  }
  auto summary = Summary(run, tally);
  summary["result"] = broken.empty() ? "ok" : "broken";
  if (!broken.empty()) {
    summary["broken"] = broken;
    summary["at_step"] = tally.steps;
    summary["last_acts"] = tally.lastActs;
  }
  out << summary.dump() << "\n";
  return broken.empty() ? 0 : 1;
}
