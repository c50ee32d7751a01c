#pragma once

#include <array>
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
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
  std::map<std::string, float> axes;
  glm::vec2 mouse{0.0f};
  std::array<bool, 3> mouseButtons{};
};

// What the player is pressing. The window feeds it every frame; tests set it directly.
class Input {
 public:
  static bool GetButton(const std::string& name);
  static void SetButton(const std::string& name, bool down);
  // Analogue controls ("Steer" -1..1, "Throttle" and "Brake" 0..1); 0 when never set.
  static float GetAxis(const std::string& name);
  static void SetAxis(const std::string& name, float value);
  static bool GetKey(const std::string& key);
  static void SetKey(const std::string& key, bool down);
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
