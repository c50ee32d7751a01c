#pragma once

#include <string_view>

#include "foundation/Singleton.h"

namespace game {

// The logging switch every game log line goes through. A line is written when forced, or when
// debugEnabled is on and onlyDebugInEditorMode is off.
// With no instance in the loaded scenes the switches read their defaults: only forced lines.
class GameDebugExtensions : public Singleton<GameDebugExtensions> {
 public:
  bool onlyDebugInEditorMode = kOnlyDebugInEditorModeByDefault;
  bool debugEnabled = kDebugEnabledByDefault;

  static bool OnlyDebugInEditorMode_Static();
  static bool DebugEnabled_Static();

  static void Log(std::string_view message, bool showForcefully = false);
  static void LogWarning(std::string_view message, bool showForcefully = false);
  static void LogError(std::string_view message, bool showForcefully = false);
  // The context object's name is added to the line, as the log has no other way to point at it.
  static void Log(std::string_view message, const engine::Object* context,
                  bool showForcefully = false);
  static void LogWarning(std::string_view message, const engine::Object* context,
                         bool showForcefully = false);
  static void LogError(std::string_view message, const engine::Object* context,
                       bool showForcefully = false);

 private:
  static constexpr bool kOnlyDebugInEditorModeByDefault = true;
  static constexpr bool kDebugEnabledByDefault = true;
};

}  // namespace game
