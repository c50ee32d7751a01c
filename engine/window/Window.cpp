/*
 * Owns the SDL window and its OpenGL context, and keeps both in step with the sizes and modes held
 * by Application and Display. Open builds everything or returns null with a reason.
 * ApplyResolution and FollowDisplay compare the wanted state with the last known one, act on a
 * difference, and end in RefreshSize, which publishes the size really obtained. PaceFrame holds
 * the frame rate and returns the frame's length in seconds, while ReadPixels copies out the back
 * buffer.
 */
#include "engine/window/Window.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"

namespace engine {

namespace {

constexpr int kDefaultFrameRate = 60;

// A rate of zero or less means the default, so the division is always by a positive number: 60
// gives about 0.0167 seconds.
double TargetFrameSeconds() {
  const int rate = Application::TargetFrameRate();
  return 1.0 / (rate > 0 ? rate : kDefaultFrameRate);
}

// SDL falls back to its invisible drivers when there is no display; only take them when
// asked for by name.
bool RealDisplay() {
  // Needs the video subsystem started, since SDL has no current driver name before that.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked && driver == asked;
}

// The display's resolutions, largest first (as SDL lists them), each size once.
void ReportModes(SDL_Window* window) {
  const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  std::vector<Display::Size> sizes;
  for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    const Display::Size size{mode.w, mode.h};
    // SDL lists a size once per refresh rate and pixel format; 1920x1080 at 60 and at 144 Hz
    // becomes one entry.
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  Display::SetModes(std::move(sizes));
}

// The display's mode nearest the size, for full screen.
void UseDisplayMode(SDL_Window* window, int width, int height) {
  // Zero for format and refresh rate leaves both to SDL, which then prefers the desktop's own.
  const SDL_DisplayMode wanted{0, width, height, 0, nullptr};
  SDL_DisplayMode closest{};
  if (SDL_GetClosestDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &wanted,
                                &closest) &&
      SDL_SetWindowDisplayMode(window, &closest) == 0)
    return;
  Log::Warning(std::string("No full-screen mode near ") + std::to_string(width) + "x" +
               std::to_string(height) + ": " + SDL_GetError());
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Uint64 lastFrame = 0;
  Display::Mode mode = Display::Mode::Windowed;
  bool vsync = false;

  // The order matters: the context goes before its window, and both before the video subsystem.
  // The null checks let this also clean up an Open that stopped halfway.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

std::unique_ptr<Window> Window::Open(const Options& options, std::string* error) {
  const auto fail = [error](const std::string& what) {
    // SDL's error is read before the caller's return destroys Impl, whose SDL calls could replace
    // it.
    const std::string reason = SDL_GetError();
    if (error) *error = reason.empty() ? what : what + " (" + reason + ")";
    return nullptr;
  };
  constexpr const char* kNoDisplay = "no display: run with --headless";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(kNoDisplay);
  // Created only after the subsystem has started, because its destructor shuts that subsystem
  // down. From here on, each early return cleans up through it.
  auto impl = std::make_unique<Impl>();
  if (!RealDisplay()) {
    // SDL itself reported no failure here, so an older error text must not end up in the message.
    SDL_ClearError();
    return fail(kNoDisplay);
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!impl->window) return fail("no display: run with --headless");
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) return fail("no OpenGL 3.3 core context");
  // Pacing is ours, so a compositor's vsync never stalls the simulation.
  SDL_GL_SetSwapInterval(0);
  // Starts the clock, so the first PaceFrame measures from here and not from zero.
  impl->lastFrame = SDL_GetPerformanceCounter();
  ReportModes(impl->window);
  std::unique_ptr<Window> window(new Window(std::move(impl)));
  window->RefreshSize();
  return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
Window::~Window() = default;

// False means the queue is empty, so a caller can loop until then to drain the frame's events.
bool Window::PollEvent(SDL_Event& event) { return SDL_PollEvent(&event) != 0; }

void Window::RefreshSize() {
  // The drawable size is in pixels and can be larger than the window's size in screen units on
  // high-density displays.
  SDL_GL_GetDrawableSize(impl_->window, &pixelWidth_, &pixelHeight_);
  Application::SetResolution(pixelWidth_, pixelHeight_, false);
}

void Window::ApplyResolution() {
  const int width = Application::ScreenWidth(), height = Application::ScreenHeight();
  if (width == pixelWidth_ && height == pixelHeight_) return;
  if (impl_->mode == Display::Mode::FullScreen) {
    UseDisplayMode(impl_->window, width, height);
  } else {
    // The window is sized in screen units, which high-density screens make smaller than pixels.
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(impl_->window, &windowWidth, &windowHeight);
    // A window 1440 units wide with 2880 pixels has density 2, so a wanted 1920x1080 pixels makes
    // it 960x540 units. The check on pixelWidth_ keeps the density from becoming zero, which is
    // divided by below.
    const double density = pixelWidth_ > 0 ? static_cast<double>(pixelWidth_) / windowWidth : 1.0;
    SDL_SetWindowSize(impl_->window, static_cast<int>(width / density),
                      static_cast<int>(height / density));
  }
  // The system may grant another size than the one asked for; reading it back replaces the request
  // with the real size.
  RefreshSize();
}

void Window::FollowDisplay() {
  if (const bool vsync = Display::VSync(); vsync != impl_->vsync) {
    // Stored before the attempt, so a driver that refuses is warned about once and not on every
    // call.
    impl_->vsync = vsync;
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0)
      Log::Warning(std::string("Vsync could not be switched: ") + SDL_GetError());
  }
  const Display::Mode mode = Display::WindowMode();
  if (mode == impl_->mode) return;
  // The size asked for before the switch, which a full screen takes as its display mode and
  // a window comes back to.
  const int width = Application::ScreenWidth(), height = Application::ScreenHeight();
  // The display mode is chosen before the switch, since SDL applies it when the window goes full
  // screen.
  if (mode == Display::Mode::FullScreen) UseDisplayMode(impl_->window, width, height);
  const Uint32 flags = mode == Display::Mode::FullScreen   ? SDL_WINDOW_FULLSCREEN
                       : mode == Display::Mode::Borderless ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                                           : 0;
  if (SDL_SetWindowFullscreen(impl_->window, flags) != 0)
    Log::Warning(std::string("The window mode could not be changed: ") + SDL_GetError());
  // Recorded even after a failure, so the same switch is not tried again on each call.
  impl_->mode = mode;
  RefreshSize();
  // RefreshSize has just overwritten the requested size with the current one. Asking for the
  // earlier size again lets ApplyResolution see a difference and resize the window.
  if (mode == Display::Mode::Windowed) Application::SetResolution(width, height, false);
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

float Window::PaceFrame() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto elapsed = [&] {
    return static_cast<double>(SDL_GetPerformanceCounter() - impl_->lastFrame) / frequency;
  };
  // At 60 frames a second with 5 ms used, 11.67 ms remain: the sleep takes 10 ms, as the cast
  // drops the fraction, and the loop spins through the rest. A frame already over its target skips
  // both waits.
  const double target = TargetFrameSeconds();
  // Sleep most of the wait, then spin the last millisecond: SDL_Delay overshoots.
  if (const double wait = target - elapsed(); wait > 0.002)
    SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000.0));
  while (elapsed() < target) {
  }
  // Read before lastFrame moves on, because elapsed counts from it. The value has no upper limit,
  // so a long stall is returned in full.
  const double seconds = elapsed();
  impl_->lastFrame = SDL_GetPerformanceCounter();
  return static_cast<float>(seconds);
}

std::vector<std::uint8_t> Window::ReadPixels() const {
  const auto rowBytes = static_cast<std::size_t>(pixelWidth_) * 4;
  std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(pixelHeight_));
  // Packs the rows without padding, so each takes exactly rowBytes whatever alignment was set
  // earlier.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The finished frame is in the back buffer only until Swap, after which its contents are
  // undefined, so call this before swapping.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, pixelWidth_, pixelHeight_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // OpenGL returns the bottom row first. With a height of 1080, row 0 of the result is copied from
  // row 1079.
  for (int row = 0; row < pixelHeight_; ++row)
    std::memcpy(&topDown[static_cast<std::size_t>(row) * rowBytes],
                &bottomUp[static_cast<std::size_t>(pixelHeight_ - 1 - row) * rowBytes], rowBytes);
  return topDown;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(impl_->window, title.c_str());
}

}  // namespace engine
