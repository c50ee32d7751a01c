#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"

namespace engine {
class MeshRenderer;
}

namespace game {

// Lights a car's paint up for a moment when a shot lands on it, so the shooter sees the hit
// where they aim. Each flash starts the moment again; the paint comes back as it was.
class HitFlash : public engine::Component {
 public:
  static constexpr float kSeconds = 0.08f;
  static constexpr engine::Color kFlash{1.0f, 0.95f, 0.8f, 1.0f};

  // The car's flash, made on its first hit.
  static HitFlash& Of(engine::GameObject& car);

  void Flash();
  // Gives the paint back at once (a car about to be wrecked).
  void Restore();
  bool flashing() const { return !painted_.empty(); }

 protected:
  void OnDisable() override;

 private:
  engine::Routine FadeBack();
  void GiveBackPaint();

  struct Painted {
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Color paint;
  };
  std::vector<Painted> painted_;
  engine::RoutineHandle fade_;
};

}  // namespace game
