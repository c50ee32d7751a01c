/*
 * Shows a recorded run in a window by simulating it again and drawing the state after each batch
 * of steps. WatchReplay loops over events, Advance and Draw; Advance turns the watcher's time into
 * whole recorded frames, and Draw adds the timeline over the picture. The simulation cannot go
 * backwards, so a jump back throws the whole Session away and steps a new one up to the wanted
 * frame. What must outlive a session, such as speed, pause, free camera and an earlier failed
 * check, is therefore kept in Viewer. Start has to succeed before any other Viewer method is
 * called, as they use the session without asking.
 */
#include "apps/ReplayViewer.h"

#include <GL/gl.h>
#include <SDL2/SDL_events.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <ostream>

#include "apps/ReplayCommand.h"
#include "apps/WindowRun.h"
#include "engine/Engine.h"
#include "engine/render/PngFile.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/replay/ReplayPlayback.h"
#include "engine/ui/Camera.h"
#include "engine/window/Window.h"

namespace {

constexpr std::array<float, 6> kSpeeds{0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
// An index into kSpeeds, not a speed: entry 2 is 1.0.
constexpr int kNormalSpeed = 2;
// Screenshots advance by this fixed step, so the pictured moment does not depend on how fast the
// machine draws.
constexpr float kShotFrameSeconds = 1.0f / 60.0f;
constexpr double kJumpSeconds = 5.0;
constexpr int kTimelinePixels = 14;
constexpr float kFreeSpeed = 20.0f;      // metres a second
constexpr float kTurnPerPixel = 0.005f;  // radians

// One play of the replay from its start, in an engine of its own.
struct Session {
  // Members are destroyed in reverse order, so the renderers and the playback go before the engine
  // they work with.
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::ReplayPlayback> playback;
  std::unique_ptr<engine::WorldRenderer> world;
  std::unique_ptr<engine::UiRenderer> ui;
};

// The engine comes first because StartReplay sets the run up in the current one. Returns null with
// the reason in `problem` when the run cannot be set up; the half-built session is then freed.
std::unique_ptr<Session> Begin(const engine::Replay& replay, engine::Window& window,
                               std::string& problem) {
  auto session = std::make_unique<Session>();
  session->engine = std::make_unique<engine::Engine>(engine::PersistentStore::InMemory());
  window.RefreshSize();  // the new engine reset the screen size
  if (!StartReplay(replay, problem)) return nullptr;
  session->playback = std::make_unique<engine::ReplayPlayback>(replay);
  session->world = std::make_unique<engine::WorldRenderer>();
  session->ui = std::make_unique<engine::UiRenderer>();
  return session;
}

// The camera a watcher flies: starts where the run's camera was.
struct FreeCamera {
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  float pitch = 0.0f;

  // Takes over position and direction but drops any roll. Forward is +Z, so a camera looking along
  // +X gets a yaw of a quarter turn. Pitch is negated because a positive turn about X tips +Z
  // downwards. The clamp keeps a rounding error just beyond 1 from making asin return NaN.
  void StartAt(const engine::Transform::Pose& pose) {
    position = pose.position;
    const glm::vec3 ahead = pose.rotation * glm::vec3(0, 0, 1);
    yaw = std::atan2(ahead.x, ahead.z);
    pitch = -std::asin(std::clamp(ahead.y, -1.0f, 1.0f));
  }
  // Pitch is applied first and yaw about the world's upright axis after it, which keeps the
  // horizon level.
  glm::quat rotation() const {
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
  }
  void Move(float seconds) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Each key reads as 0 or 1, so two opposite keys held together cancel out.
    const glm::vec3 way{static_cast<float>(keys[SDL_SCANCODE_D] - keys[SDL_SCANCODE_A]),
                        static_cast<float>(keys[SDL_SCANCODE_R] - keys[SDL_SCANCODE_F]),
                        static_cast<float>(keys[SDL_SCANCODE_W] - keys[SDL_SCANCODE_S])};
    // The direction is turned with the camera, so W while looking down also descends.
    position += rotation() * way * kFreeSpeed * seconds;
  }
  engine::Transform::Pose pose() const { return {position, rotation(), glm::vec3(1.0f)}; }
};

class Viewer {
 public:
  // Keeps references, so the replay and the window must outlive the viewer. `times_` holds running
  // sums: frames of 0.5 s and 0.25 s give 0.5 and 0.75.
  Viewer(const engine::Replay& replay, engine::Window& window) : replay_(replay), window_(window) {
    double at = 0.0;
    for (const engine::ReplayFrame& frame : replay.frames) {
      at += frame.seconds;
      times_.push_back(at);
    }
  }

  bool Start(std::string& problem) {
    session_ = Begin(replay_, window_, problem);
    return session_ != nullptr;
  }

  // False once the window closes.
  bool HandleEvents() {
    SDL_Event event;
    while (window_.PollEvent(event)) {
      if (event.type == SDL_QUIT) return false;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        window_.RefreshSize();
      if (event.type == SDL_KEYDOWN) Key(event.key.keysym.sym);
      if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT)
        Click(event.button.x, event.button.y);
      if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) && free_) {
        camera_.yaw += static_cast<float>(event.motion.xrel) * kTurnPerPixel;
        // 1.5 radians is just short of a quarter turn, so the view cannot tip over backwards.
        camera_.pitch = std::clamp(
            camera_.pitch + static_cast<float>(event.motion.yrel) * kTurnPerPixel, -1.5f, 1.5f);
      }
    }
    return true;
  }

  // Plays on by `seconds` of the watcher's time at the chosen speed.
  void Advance(float seconds) {
    // Comes before the pause test and uses unscaled time, so the free camera flies at the same
    // pace while paused or at any speed.
    if (free_) camera_.Move(seconds);
    if (paused_) return;
    // Unspent time is carried to the next call. With recorded frames of 1/60 s and calls 1/60 s
    // apart, 2x pays for about two frames a call and 0.25x for one in about four calls.
    budget_ += seconds * kSpeeds[speed_];
    engine::ReplayPlayback& playback = *session_->playback;
    while (!playback.AtEnd() && budget_ >= replay_.frames[playback.frame()].seconds) {
      budget_ -= replay_.frames[playback.frame()].seconds;
      playback.Step();
    }
    // Time left over at the end is dropped, or it would pile up while the finished run stays on
    // screen.
    if (playback.AtEnd()) budget_ = 0.0;
  }

  void Draw() {
    const int width = window_.pixelWidth(), height = window_.pixelHeight();
    // No eye means the run's own camera.
    session_->world->SetEye(free_ ? std::optional(camera_.pose()) : std::nullopt);
    session_->world->Draw(width, height);
    session_->ui->Draw(width, height);
    DrawTimeline(width);
    window_.SetTitle(Title());
  }

  // `failed_` remembers a mismatch from a session that a jump back has since replaced.
  bool AllChecksHeld() const { return !session_->playback->mismatch() && !failed_; }

 private:
  void Key(SDL_Keycode key) {
    // A jump back destroys the playback behind this reference, so it is used before the jumps
    // below and not after them.
    engine::ReplayPlayback& playback = *session_->playback;
    if (key == SDLK_SPACE) paused_ = !paused_;
    if (key == SDLK_PERIOD || (key == SDLK_RIGHT && paused_)) playback.Step();
    // The equals key counts as plus, since on many keyboards plus is that key with Shift.
    if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS)
      speed_ = std::min<int>(speed_ + 1, kSpeeds.size() - 1);
    if (key == SDLK_MINUS || key == SDLK_KP_MINUS) speed_ = std::max(speed_ - 1, 0);
    if (key == SDLK_c) SwitchCamera();
    if (key == SDLK_LEFT) JumpTo(Now() - kJumpSeconds);
    if (key == SDLK_RIGHT && !paused_) JumpTo(Now() + kJumpSeconds);
    if (key == SDLK_HOME) JumpToFrame(0);
    // The digit key codes follow one another, so 5 gives 5/10, the middle of the run.
    if (key >= SDLK_0 && key <= SDLK_9) JumpTo(Length() * (key - SDLK_0) / 10.0);
  }

  void Click(int x, int y) {
    // Mouse y counts from the top and the bar lies at the bottom. The clickable strip is twice the
    // bar's height to be easier to hit: in a window 720 high it starts at 692.
    if (y < window_.pixelHeight() - kTimelinePixels * 2) return;
    JumpTo(Length() * x / std::max(window_.pixelWidth(), 1));
  }

  void SwitchCamera() {
    // With no main camera to start from, the free camera stays where it was last.
    free_ = !free_;
    if (free_)
      if (const engine::Camera* main = engine::Camera::main())
        camera_.StartAt(main->transform().WorldPose());
  }

  // frame() counts the frames already played, so the time is the end of the one before it, and 0
  // before the first.
  double Now() const {
    const std::size_t frame = session_->playback->frame();
    return frame == 0 ? 0.0 : times_[frame - 1];
  }
  double Length() const { return times_.empty() ? 0.0 : times_.back(); }

  // Lands on the last frame end before the asked time. With ends at 1, 2 and 3, a jump to 2.5
  // finds index 2, plays two frames and stands at 2. A time before the start counts as 0, and one
  // past the end plays the whole run.
  void JumpTo(double seconds) {
    const auto at = std::lower_bound(times_.begin(), times_.end(), std::max(seconds, 0.0));
    JumpToFrame(static_cast<std::size_t>(at - times_.begin()));
  }

  // Back means again from the start: the simulation only runs forward.
  void JumpToFrame(std::size_t frame) {
    // Equal to the number of frames is allowed and means the end of the run.
    frame = std::min(frame, replay_.frames.size());
    if (frame < session_->playback->frame()) {
      // Noted before the session goes, as its mismatch is lost with it.
      failed_ = failed_ || session_->playback->mismatch().has_value();
      // Freed before Begin makes the next one, so two engines never exist side by side.
      session_.reset();
      std::string problem;
      session_ = Begin(replay_, window_, problem);
    }
    while (session_->playback->frame() < frame) session_->playback->Step();
    // Time saved up before the jump must not push the playback past the chosen frame.
    budget_ = 0.0;
  }

  void DrawTimeline(int width) {
    // A clear limited by the scissor box fills a rectangle without shaders or vertices. Scissor
    // coordinates start at the lower left, so y 0 is the bottom edge.
    const auto bar = [](int x, int w, float r, float g, float b) {
      glScissor(x, 0, std::max(w, 0), kTimelinePixels);
      glClearColor(r, g, b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    };
    glEnable(GL_SCISSOR_TEST);
    bar(0, width, 0.1f, 0.1f, 0.12f);
    const double done = Length() > 0 ? Now() / Length() : 0.0;
    const bool held = AllChecksHeld();
    // The played part is amber while the checks hold and turns red once one has failed.
    bar(0, static_cast<int>(width * done), held ? 0.95f : 0.85f, held ? 0.62f : 0.15f, 0.12f);
    // Left on, the scissor test would confine later drawing and clearing to the bar.
    glDisable(GL_SCISSOR_TEST);
  }

  std::string Title() const {
    const auto clock = [](double seconds) {
      // Fractions are cut off: 75.9 s reads 1:15.
      const int whole = static_cast<int>(seconds);
      char text[16];
      std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
      return std::string(text);
    };
    char speed[16];
    std::snprintf(speed, sizeof speed, "%gx", kSpeeds[speed_]);
    std::string title = "Car Combat replay  " + clock(Now()) + " / " + clock(Length()) + "  " +
                        speed + (paused_ ? "  paused" : "") +
                        (free_ ? "  free camera" : "  follow camera");
    if (const auto& mismatch = session_->playback->mismatch())
      title += "  DIFFERS: " + mismatch->text;
    return title;
  }

  const engine::Replay& replay_;
  engine::Window& window_;
  std::unique_ptr<Session> session_;
  std::vector<double> times_;  // real time at the end of each frame
  double budget_ = 0.0;
  int speed_ = kNormalSpeed;
  bool paused_ = false;
  bool free_ = false;
  bool failed_ = false;
  FreeCamera camera_;
};

}  // namespace

int WatchReplay(const engine::Replay& replay, const ViewerOptions& options, std::ostream& err) {
  std::string error;
  const auto window = engine::Window::Open({}, &error);
  if (!window) {
    err << "carcombat replay: " << error << "\n";
    return kNoDisplay;
  }
  // Declared after the window, so it is destroyed first and its renderers go while the window
  // still exists.
  Viewer viewer(replay, *window);
  if (!viewer.Start(error)) {
    err << "carcombat replay: " << error << "\n";
    return 2;
  }
  for (int frame = 1; viewer.HandleEvents(); ++frame) {
    viewer.Advance(options.screenshot ? kShotFrameSeconds : window->PaceFrame());
    viewer.Draw();
    // Read before Swap(), after which the back buffer's content is undefined. The default 120
    // frames of 1/60 s show the run about 2 s in; a count below 1 shoots the first frame.
    if (options.screenshot && frame >= options.frames) {
      if (!engine::PngFile::Write(*options.screenshot, window->pixelWidth(), window->pixelHeight(),
                                  window->ReadPixels())) {
        err << "carcombat replay: cannot write " << options.screenshot->string() << "\n";
        return 1;
      }
      break;
    }
    window->Swap();
  }
  return viewer.AllChecksHeld() ? 0 : 1;
}
