/*
 * Filters game log lines before they reach the engine log. The public overloads pass a level to
 * Write, which asks ShouldWrite and adds the context's name only to lines that pass. The switches
 * come from the current instance, or from the class defaults when there is none.
 */
#include "foundation/GameDebugExtensions.h"

#include <string>

#include "engine/Log.h"

namespace game {
namespace {

// Callers must handle null, which stands for "use the defaults".
const GameDebugExtensions* Switches() {
  // Lines may be written while no engine runs (before start, after shutdown).
  return engine::Engine::HasCurrent() ? GameDebugExtensions::Instance() : nullptr;
}

// With the defaults both switches are on, so an unforced line gives true && !true and is dropped;
// forcing skips the switches altogether.
bool ShouldWrite(bool showForcefully) {
  return showForcefully || (GameDebugExtensions::DebugEnabled_Static() &&
                            !GameDebugExtensions::OnlyDebugInEditorMode_Static());
}

// "Jump" with a game object named Player as context becomes "Jump [Player]"; a component gives its
// owner's name. A null context fails both casts and leaves the message as it is.
std::string WithContext(std::string_view message, const engine::Object* context) {
  std::string line(message);
  if (const auto* object = dynamic_cast<const engine::GameObject*>(context))
    line += " [" + object->name + "]";
  else if (const auto* component = dynamic_cast<const engine::Component*>(context))
    line += " [" + component->gameObject().name + "]";
  return line;
}

void Write(engine::LogLevel level, std::string_view message, bool showForcefully) {
  if (ShouldWrite(showForcefully)) engine::Log::Write(level, message);
}

void Write(engine::LogLevel level, std::string_view message, const engine::Object* context,
           bool showForcefully) {
  // The context is read only after the filter passes, so dropped lines cost no casts or string
  // building.
  if (ShouldWrite(showForcefully)) engine::Log::Write(level, WithContext(message, context));
}

}  // namespace

bool GameDebugExtensions::OnlyDebugInEditorMode_Static() {
  const GameDebugExtensions* switches = Switches();
  return switches ? switches->onlyDebugInEditorMode : kOnlyDebugInEditorModeByDefault;
}

bool GameDebugExtensions::DebugEnabled_Static() {
  const GameDebugExtensions* switches = Switches();
  return switches ? switches->debugEnabled : kDebugEnabledByDefault;
}

void GameDebugExtensions::Log(std::string_view message, bool showForcefully) {
  Write(engine::LogLevel::Info, message, showForcefully);
}

void GameDebugExtensions::LogWarning(std::string_view message, bool showForcefully) {
  Write(engine::LogLevel::Warning, message, showForcefully);
}

void GameDebugExtensions::LogError(std::string_view message, bool showForcefully) {
  Write(engine::LogLevel::Error, message, showForcefully);
}

void GameDebugExtensions::Log(std::string_view message, const engine::Object* context,
                              bool showForcefully) {
  Write(engine::LogLevel::Info, message, context, showForcefully);
}

void GameDebugExtensions::LogWarning(std::string_view message, const engine::Object* context,
                                     bool showForcefully) {
  Write(engine::LogLevel::Warning, message, context, showForcefully);
}

void GameDebugExtensions::LogError(std::string_view message, const engine::Object* context,
                                   bool showForcefully) {
  Write(engine::LogLevel::Error, message, context, showForcefully);
}

}  // namespace game
