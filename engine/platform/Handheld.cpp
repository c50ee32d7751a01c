#include "engine/platform/Handheld.h"

#include "engine/Static.h"

namespace engine {
namespace {

Static<int> count;
// The motor belongs to the window, which outlives engines: not reset with them.
std::function<void()>& Motor() {
  static std::function<void()> motor;
  return motor;
}

}  // namespace

void Handheld::Vibrate() {
  count = count + 1;
  if (Motor()) Motor()();
}

int Handheld::vibrations() { return count; }

void Handheld::SetMotor(std::function<void()> motor) { Motor() = std::move(motor); }

}  // namespace engine
