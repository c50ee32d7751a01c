#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

// The game's one SDL2 window with its OpenGL 3.3 core context. Pixel sizes are the drawable
// size, which differs from the window size on high-density screens.
class Window {
 public:
  struct Options {
    std::string title = "Car Combat";
    int width = 1280;
    int height = 720;
    bool hidden = false;
  };

  // Null, with the reason in `error`, when no display or no GL 3.3 context can be had.
  static std::unique_ptr<Window> Open(const Options& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool PollEvent(SDL_Event& event);
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  // Re-reads the drawable size and tells engine::Application about it.
  void RefreshSize();
  // Resizes the window (in full screen: changes the display mode) when the game asked
  // engine::Application for another resolution.
  void ApplyResolution();
  // Follows engine::Display's window mode and vsync when they change.
  void FollowDisplay();
  void Swap();
  void SetTitle(const std::string& title);
  // Sleeps out the rest of the frame at Application::TargetFrameRate() and returns the real
  // seconds since the previous call.
  float PaceFrame();
  // The back buffer as RGBA rows, top row first.
  std::vector<std::uint8_t> ReadPixels() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
};

}  // namespace engine
