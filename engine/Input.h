#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
};

// All of what the player is pressing at one moment, to tell what changed.
struct InputSnapshot {
  std::set<std::string> buttons;
  std::set<std::string> keys;
  std::set<std::string> padButtons;
  std::map<std::string, float> axes;
  glm::vec2 mouse{0.0f};
  std::array<bool, 3> mouseButtons{};
};

// What the player is pressing. The window feeds it every frame; tests set it directly.
// Keys are named by where they sit, as a US keyboard labels that place ("W", "Left Shift",
// "Return"), so a binding stays in its place on any layout; KeyLabel gives the name the
// player's own layout prints there. Pad buttons are named as SDL names them ("a", "start",
// "dpup").
class Input {
 public:
  // The next key or pad button pressed while a screen waits for one.
  struct Pressed {
    enum class Kind { Key, PadButton } kind = Kind::Key;
    std::string name;
  };

  static bool GetButton(const std::string& name);
  static void SetButton(const std::string& name, bool down);
  // Analogue controls ("Steer" -1..1, "Throttle" and "Brake" 0..1); 0 when never set.
  static float GetAxis(const std::string& name);
  static void SetAxis(const std::string& name, float value);
  static bool GetKey(const std::string& key);
  static void SetKey(const std::string& key, bool down);
  static bool GetPadButton(const std::string& name);
  static void SetPadButton(const std::string& name, bool down);
  // A pad pulled out lets go of every button it held.
  static void ReleasePadButtons();
  // The pad buttons SDL knows, by name.
  static const std::vector<std::string>& PadButtonNames();
  // A short name to show for a pad button ("A", "LB", "D-pad up"); the name itself if unknown.
  static std::string PadButtonLabel(std::string_view name);

  // While capturing, the next key or pad button pressed is kept for the screen that asked
  // and reaches nothing else.
  static void StartCapture();
  static void StopCapture();
  static bool Capturing();
  // True when the press was taken by the capture.
  static bool OfferCapture(Pressed pressed);
  // What was captured, once; capturing stops with it.
  static std::optional<Pressed> TakeCaptured();

  // The label the player's keyboard shows for the key at that place; the window sets how it
  // is found, headless it is the place's own name.
  static std::string KeyLabel(std::string_view key);
  static void SetKeyLabeler(std::function<std::string(std::string_view)> labeler);

  static glm::vec2 mousePosition();
  static void SetMousePosition(glm::vec2 position);
  static bool GetMouseButton(int button);
  static void SetMouseButton(int button, bool down);
  static const std::vector<Touch>& touches();
  static void SetTouches(std::vector<Touch> touches);
  static int touchCount() { return static_cast<int>(touches().size()); }
  static InputSnapshot Snapshot();
};

}  // namespace engine
