/*
 * Runs the game in a window, from opening it to the loop of events, engine tick, sound, drawing
 * and swap that ends when the player quits or the screenshot is taken. SetUpWindowGame prepares
 * all that must stand before the first frame, and Describe and ReadWindowRun carry its options
 * through JSON so that a replay can be set up alike. The window opens before the engine takes the
 * store, and the order of the locals in RunWindowed decides what is shut down first.
 * ShowStartProblem reuses the event and drawing helpers around a small screen of its own.
 */
#include "apps/WindowRun.h"

#include <SDL2/SDL_events.h>

#include <ostream>
#include <string>

#include "apps/ReplayCommand.h"
#include "apps/RunKeeper.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Translation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/Handheld.h"
#include "engine/render/GraphicsMemory.h"
#include "engine/render/PngFile.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Gamepad.h"
#include "engine/window/InputRouter.h"
#include "engine/window/UiPointer.h"
#include "engine/window/Window.h"
#include "frontend/UiKeyboard.h"
#include "frontend/menu/MainMenu.h"
#include "frontend/settings/ControlBindings.h"
#include "frontend/settings/DisplayOptions.h"
#include "frontend/settings/HardCoreSystemSettingsController.h"
#include "frontend/settings/ShowFps.h"
#include "gameplay/bot/PlayerBot.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/hud/KeyboardDriving.h"
#include "gameplay/level/GameController.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/GameStateHandler.h"
#include "gameplay/replay/PlayerControlScope.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"
#include "persistence/Constants.h"
#include "persistence/GameSettings.h"
#include "ui/SceneLoader.h"

namespace {

// The fixed step makes a screenshot independent of the machine's speed: the default 120 frames are
// always 2 seconds of game time.
constexpr float kScreenshotStep = 1.0f / 60.0f;
// Returns the first problem in words, or an empty string. The frame count matters only when a
// screenshot is asked for.
std::string CheckOptions(const std::optional<PlayOptions>& play, const WindowOptions& window) {
  if (play)
    if (std::string problem = CheckPlayOptions(*play); !problem.empty()) return problem;
  if (window.screenshot && window.frames < 1) return "--frames must be at least 1";
  return {};
}

// A loading screen (backdrop, bar, percentage) that opens the selected mode's scene, as the
// menu does.
void RegisterLaunchScene() {
  engine::SceneManager::Register("WindowLaunch", [](engine::Scene&) {
    auto& canvas = engine::GameObject::Create("loadingCanvas");
    canvas.AddComponent<engine::Canvas>();
    engine::RectTransform::AddTo(canvas, {0, 0}, {1, 1}, {0, 0});
    canvas.AddComponent<engine::Image>().color = {0.08f, 0.09f, 0.12f, 1.0f};

    auto& bar = engine::GameObject::Create("loadingBar", &canvas);
    engine::RectTransform::AddTo(bar, {0.5f, 0.3f}, {0.5f, 0.3f}, {900, 40});
    auto& barImage = bar.AddComponent<engine::Image>();
    barImage.color = {0.95f, 0.62f, 0.12f, 1.0f};
    barImage.type = engine::Image::Type::Filled;
    barImage.fillAmount = 0.0f;

    auto& value = engine::GameObject::Create("loadingValue", &canvas);
    engine::RectTransform::AddTo(value, {0.5f, 0.4f}, {0.5f, 0.4f}, {600, 80});
    auto& text = value.AddComponent<engine::Text>();
    text.color = engine::Color::White();
    text.fontSize = 48;

    auto& loader = canvas.AddComponent<game::SceneLoader>();
    // Read when the scene is built, not when it is registered, because SetUpWindowGame stores the
    // chosen selections after registering.
    loader.sceneName_s = game::MainMenu::SceneOfSelectedMode();
    loader.executeInStart = true;
    // The loader works on the bar and text made above, so they have to exist before it is filled
    // in; the bar starts empty.
    loader.loadingBar_I = &barImage;
    loader.loadingValue_T = &text;
  });
}

struct Renderers {
  engine::WorldRenderer world;
  engine::UiRenderer ui;
  engine::InputRouter input;
  engine::Gamepads gamepads;
};

bool TogglesFullscreen(const SDL_Event& event) {
  // Repeats from a held key are ignored, or holding F11 would flip the mode back and forth.
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  return key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT));
}

// A game left in the background pauses, as a tap on the pause button would (none while a
// panel or a loading screen covers it).
void PauseWhenUnfocused(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
  const game::GameStateHandler* state = game::GameStateHandler::Instance();
  game::GameController* controller = game::GameController::Instance();
  // Reached only with a level present that is neither paused, won nor failed. In the menu the
  // instances may be null, and then nothing is tapped.
  if (state && controller && !state->isGamePaused && !state->isLevelWinCalledFlag &&
      !state->isLevelFailedCalledFlag)
    engine::UiPointer::TapButton("btnPasue");
}

// Minimised or out of focus, the game is in the background.
struct Foreground {
  // Two flags, because either one alone puts the game in the background and their events come
  // separately. After minimising with loss of focus, RESTORED clears `minimised` but the game
  // stays paused until FOCUS_GAINED arrives.
  bool focused = true;
  bool minimised = false;

  void Follow(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return;
    switch (event.window.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused = true;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        minimised = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        minimised = false;
        break;
      default:
        // Other window events, such as a move or a resize, leave the paused state as it is.
        return;
    }
    engine::Application::SetPaused(minimised || !focused);
  }
};

// Drains the window's events; false once the player closed the window.
bool PumpEvents(engine::Window& window, Renderers& renderers, Foreground& foreground) {
  bool open = true;
  SDL_Event event;
  while (window.PollEvent(event)) {
    // The size is refreshed before the event goes further, since the input router below is given
    // the window's pixel size to work with.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      window.RefreshSize();
    // Alt+Enter is not also a menu's Return.
    if (TogglesFullscreen(event)) {
      game::DisplayOptions::ToggleFullScreen();
      continue;
    }
    PauseWhenUnfocused(event);
    foreground.Follow(event);
    // Gamepads come first, and an event they take does not reach the input router.
    if (renderers.gamepads.Handle(event)) continue;
    // A close request does not stop the loop: the events still queued are handled before false is
    // returned.
    if (renderers.input.Handle(event, window.pixelWidth(), window.pixelHeight())) open = false;
  }
  return open;
}

// A screenshot counts its frames from the first frame of play: the player's car is in the
// level and the level's loading screen has gone (or the menu is up); a level that never loads
// is shot all the same.
bool LevelIsIn() {
  const auto* registry = game::GameObjectsContainer::Instance();
  const auto* coinRun = game::GameManager::instance();
  // A coin run has its own manager and is in as soon as its car exists. Other levels need the
  // registered player and a loading screen that is missing or hidden.
  if (coinRun && coinRun->vehicleObj.get()) return true;
  if (!registry || !registry->player.get()) return false;
  const auto* loader = registry->AssetsLoader.get();
  return !loader || !loader->gameObject().activeInHierarchy();
}

bool MenuIsUp() { return game::MainMenu::Instance() != nullptr; }

// The speakers are open for the life of one windowed run.
struct Speakers {
  explicit Speakers(bool open) {
    if (open) engine::AudioBackend::OpenSpeakers();
  }
  // Clears the backend whether or not the speakers were opened, so a silent run ends in the same
  // state as one with sound.
  ~Speakers() { engine::AudioBackend::SetCurrent(nullptr); }
  Speakers(const Speakers&) = delete;
  Speakers& operator=(const Speakers&) = delete;
};

// What a driver that tells nothing gets: a mid-range card.
constexpr int kUnknownGraphicsMemory = 4096;

// The device tuning and the stored sound settings, before the first scene.
void TuneToDevice(const WindowOptions& options) {
  engine::Application::SetGraphicsMemorySize(
      options.graphicsMemory.value_or(kUnknownGraphicsMemory));
  // Kept across scene loads, because it is made before the first scene is opened.
  engine::GameObject::Create("HardCoreSystemSettingsController")
      .AddComponent<game::HardCoreSystemSettingsController>()
      .dontDestroyOnLoad = true;
  // The player's own choices over what the tuning picked.
  game::DisplayOptions::Apply();
  // Either the option or the player's saved setting is enough to show the counter.
  if (!options.showFps && !game::GameSettings::Load().showFPSCounter) return;
  auto& counter = engine::GameObject::Create("ShowFps");
  engine::DontDestroyOnLoad(counter);
  // The high order puts the counter over canvases with a lower one.
  counter.AddComponent<engine::Canvas>().sortingOrder = 100;
  engine::RectTransform::AddTo(counter, {0, 0}, {1, 1}, {0, 0});
  counter.AddComponent<game::ShowFps>();
}

// The gamepads go with the window: no buzz reaches them after it closes.
struct Motor {
  Motor() = default;
  ~Motor() { engine::Handheld::SetMotor(nullptr); }
  Motor(const Motor&) = delete;
  Motor& operator=(const Motor&) = delete;
};

void DrawFrame(engine::Window& window, Renderers& renderers) {
  // The world goes first, so that the UI lies on top of it.
  renderers.world.Draw(window.pixelWidth(), window.pixelHeight());
  renderers.ui.Draw(window.pixelWidth(), window.pixelHeight());
}

}  // namespace

void SetUpWindowGame(const std::optional<PlayOptions>& play, const WindowOptions& options,
                     const AddControls& controls) {
  RegisterLaunchScene();
  // Stored before LoadScene, because the launch scene asks for the selected mode to know what to
  // open.
  if (play) StoreSelections(*play);
  TuneToDevice(options);
  // The object holding the controls outlives scene changes, so the same controls serve the menu
  // and each level after it.
  auto& keyboard = engine::GameObject::Create("keyboardDriving");
  engine::DontDestroyOnLoad(keyboard);
  controls(keyboard);
  // In the window the player closes full-screen ads; a screenshot run lets them close alone.
  adnetwork::SimulatedAdNetwork::SetAutoClose(options.screenshot.has_value());
  // A chosen level wins over the consent screen, and with neither the game opens at the menu.
  engine::SceneManager::LoadScene(play                     ? "WindowLaunch"
                                  : options.startAtConsent ? "ConsentScene"
                                                           : game::Constants::mainMenuName);
}

nlohmann::ordered_json Describe(const std::optional<PlayOptions>& play,
                                const WindowOptions& options) {
  // Holds what SetUpWindowGame depends on. Without a level "play" is null, which ReadWindowRun
  // skips because it accepts only an object. The screenshot is kept as yes or no, without its
  // path.
  return {{"play", play ? Describe(*play) : nlohmann::ordered_json()},
          {"start_at_consent", options.startAtConsent},
          {"screenshot", options.screenshot.has_value()},
          {"graphics_memory", options.graphicsMemory.value_or(kUnknownGraphicsMemory)},
          {"show_fps", options.showFps}};
}

void ReadWindowRun(const nlohmann::ordered_json& described, std::optional<PlayOptions>& play,
                   WindowOptions& options) {
  if (const auto found = described.find("play"); found != described.end() && found->is_object())
    play = ReadPlayOptions(*found);
  options.startAtConsent = described.value("start_at_consent", false);
  // Only the presence of a value counts here: it makes SetUpWindowGame let ads close by
  // themselves, as they did in the recorded run.
  if (described.value("screenshot", false)) options.screenshot = "";
  // Keys that are absent fall back to the same defaults a run without options would have, so a
  // description lacking this one is tuned for 4096 MB.
  options.graphicsMemory = described.value("graphics_memory", kUnknownGraphicsMemory);
  options.showFps = described.value("show_fps", false);
}

void UseDesktopHelpers() {
  engine::Application::SetLinkOpener(std::make_shared<engine::XdgLinkOpener>());
  engine::DesktopNotifications::SetNotifier(std::make_shared<engine::NotifySendNotifier>());
}

int RunWindowed(std::unique_ptr<engine::PersistentStore>& store, const RunOptions& run,
                const std::optional<PlayOptions>& play, const WindowOptions& options,
                std::ostream& err) {
  // Checked before anything is opened, so bad options leave the store with the caller.
  if (const std::string problem = CheckOptions(play, options); !problem.empty()) {
    err << "carcombat: " << problem << "\n";
    return 2;
  }
  std::string error;
  // The window comes before the engine because the engine takes the store over. When no window
  // opens, the caller still holds the store and can go on without one.
  const auto window = engine::Window::Open({}, &error);
  if (!window) {
    if (play || options.screenshot) err << "carcombat: " << error << "\n";
    return kNoDisplay;
  }
  engine::Engine engine(std::move(store));
  window->RefreshSize();  // the new engine reset the screen size
  StartServices(run);
  game::ControlBindings::Load(game::ControlBindings::UserFile());
  // A screenshot run stays off the desktop.
  if (!options.screenshot) UseDesktopHelpers();
  // The memory the driver reports is written into a copy of the options before Describe sees them,
  // so a replay is tuned for this machine's card and not for the one it is played on. A report of
  // 0 or less leaves the value unset, and Describe and TuneToDevice then both use 4096.
  WindowOptions tuned = options;
  if (!tuned.graphicsMemory) {
    const int reported = engine::QueryGraphicsMemoryMegabytes();
    if (reported > 0) tuned.graphicsMemory = reported;
  }
  // A screenshot run is recorded only when asked; every other run keeps its replay.
  std::optional<RunKeeper> keeper;
  if (!options.screenshot || options.record)
    keeper.emplace(ReplayInfo("window", Describe(play, tuned)), options.record);
  SetUpWindowGame(play, tuned, [&play](engine::GameObject& keyboard) {
    game::AddPlayerControls(keyboard, [&play](engine::GameObject& controls) {
      controls.AddComponent<game::KeyboardDriving>();
      controls.AddComponent<game::UiKeyboard>();
      // The bot joins the keyboard components and does not replace them.
      if (play && play->bot) controls.AddComponent<game::PlayerBot>();
    });
  });
  // A screenshot run stays silent.
  const Speakers speakers(!options.screenshot);
  // With a level the count waits for the car, otherwise for the menu. A start at the consent
  // screen therefore counts nothing until the menu is reached or the limit below has passed.
  const auto shotCounts = play ? LevelIsIn : MenuIsUp;

  // Declared after the window and the engine, so the renderers are destroyed while both still
  // exist.
  Renderers renderers;
  engine::Handheld::SetMotor([&renderers] { renderers.gamepads.Rumble(); });
  // Declared after `renderers`, so it is destroyed first and takes away the motor callback before
  // the gamepads that callback refers to are gone.
  const Motor motorOff;
  // 3600 frames, a minute of game time at the screenshot's step. If the level never comes in,
  // counting starts at frame 3601, and a shot of 120 frames is taken at frame 3720.
  constexpr int kLoadingFramesAtMost = 60 * 60;
  int shotFrames = 0;
  Foreground foreground;
  for (int frame = 1; !engine::Application::IsQuitRequested(); ++frame) {
    // Closing the window leaves the loop by break, so the recording below is still closed.
    if (!PumpEvents(*window, renderers, foreground)) break;
    renderers.input.BeginFrame();
    engine.Tick(options.screenshot ? kScreenshotStep : window->PaceFrame());
    if (keeper) keeper->Follow(err);
    engine::AudioBackend::Current().Update();
    // Both calls come before DrawFrame, which reads the window's pixel size anew.
    window->FollowDisplay();
    window->ApplyResolution();
    DrawFrame(*window, renderers);
    // Tested after the tick, so the frame in which the level comes in already counts as the first.
    if (shotCounts() || frame > kLoadingFramesAtMost) ++shotFrames;
    if (options.screenshot && shotFrames >= options.frames) {
      // The pixels are read before Swap, while they are still those of the frame just drawn.
      if (!engine::PngFile::Write(*options.screenshot, window->pixelWidth(), window->pixelHeight(),
                                  window->ReadPixels())) {
        err << "carcombat: cannot write " << options.screenshot->string() << "\n";
        return 1;
      }
      break;
    }
    window->Swap();
  }
  if (keeper) keeper->Close(err);
  return 0;
}

namespace {

// The problem in words on a dark screen, and a button that ends the run.
void BuildStartProblem(const std::string& problem) {
  auto& canvas = engine::GameObject::Create("startProblemCanvas");
  canvas.AddComponent<engine::Canvas>();
  engine::RectTransform::AddTo(canvas, {0, 0}, {1, 1}, {0, 0});
  canvas.AddComponent<engine::Image>().color = {0.08f, 0.09f, 0.12f, 1.0f};
  // Puts a white text centred on one point of the canvas: with both anchors equal, `size` is the
  // size of its box. The caller sets the words and the font size.
  const auto label = [&canvas](const char* name, glm::vec2 at, glm::vec2 size) -> engine::Text& {
    auto& object = engine::GameObject::Create(name, &canvas);
    engine::RectTransform::AddTo(object, at, at, size);
    auto& text = object.AddComponent<engine::Text>();
    text.color = engine::Color::White();
    return text;
  };
  engine::Text& title = label("startProblemTitle", {0.5f, 0.72f}, {1600, 100});
  title.text = engine::Tr("CAR COMBAT CANNOT START");
  title.fontSize = 64;
  engine::Text& body = label("startProblemText", {0.5f, 0.5f}, {1500, 260});
  // The problem is shown as it was passed in, while the title and the button go through Tr.
  body.text = problem;
  body.fontSize = 34;

  auto& quit = engine::GameObject::Create("startProblemQuit", &canvas);
  engine::RectTransform::AddTo(quit, {0.5f, 0.25f}, {0.5f, 0.25f}, {420, 120});
  quit.AddComponent<engine::Image>().sprite = "btn_grey";
  // Quit only sets the request that the loop in ShowStartProblem tests, so the button and closing
  // the window end in the same exit code.
  quit.AddComponent<engine::Button>().onClick.AddListener([] { engine::Application::Quit(); });
  auto& caption = engine::GameObject::Create("startProblemQuitLabel", &quit);
  engine::RectTransform::AddTo(caption, {0, 0}, {1, 1}, {0, 0});
  auto& text = caption.AddComponent<engine::Text>();
  text.text = engine::Tr("QUIT");
  text.fontSize = 40;
  text.color = engine::Color::White();
}

}  // namespace

int ShowStartProblem(const std::string& problem, const WindowOptions& options) {
  const auto window = engine::Window::Open({}, nullptr);
  if (!window) return kNoDisplay;
  engine::Engine engine;  // a throwaway store: the save is what could not be had
  // The language has to be set before BuildStartProblem, which translates its texts while building
  // them.
  engine::Translation::Use(options.language.value_or(engine::Translation::FromEnvironment()));
  window->RefreshSize();
  BuildStartProblem(problem);
  // The loop is a reduced form of the one in RunWindowed, with no services, sound, controls or
  // recording.
  Renderers renderers;
  Foreground foreground;
  for (int frame = 1; !engine::Application::IsQuitRequested(); ++frame) {
    if (!PumpEvents(*window, renderers, foreground)) break;
    renderers.input.BeginFrame();
    engine.Tick(options.screenshot ? kScreenshotStep : window->PaceFrame());
    DrawFrame(*window, renderers);
    // There is no level to wait for, so frames count from the first one. The exit code is 1 with
    // or without a picture, since the game did not start.
    if (options.screenshot && frame >= options.frames) {
      engine::PngFile::Write(*options.screenshot, window->pixelWidth(), window->pixelHeight(),
                             window->ReadPixels());
      break;
    }
    window->Swap();
  }
  return 1;
}
