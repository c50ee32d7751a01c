/*
 * Paints a car's renderers in the flash colour and keeps their own colours until a short routine,
 * an explicit restore or disabling gives them back. The saved list doubles as the flashing state.
 */
#include "combat/effects/HitFlash.h"

#include "engine/GameObject.h"
#include "engine/ui/MeshRenderer.h"

namespace game {

HitFlash& HitFlash::Of(engine::GameObject& car) {
  if (auto* flash = car.GetComponent<HitFlash>()) return *flash;
  return car.AddComponent<HitFlash>();
}

void HitFlash::Flash() {
  if (!isActiveAndEnabled()) return;
  // During a flash the renderers already carry the flash colour, so saving again would record it
  // as the car's paint.
  if (!flashing())
    for (engine::MeshRenderer* renderer :
         gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
      painted_.push_back({renderer, renderer->color});
      renderer->color = kFlash;
    }
  fade_.Stop();
  fade_ = StartCoroutine(FadeBack());
}

void HitFlash::Restore() {
  fade_.Stop();
  GiveBackPaint();
}

void HitFlash::GiveBackPaint() {
  for (const Painted& part : painted_)
    if (part.renderer) part.renderer->color = part.paint;
  painted_.clear();
}

void HitFlash::OnDisable() { Restore(); }

engine::Routine HitFlash::FadeBack() {
  co_await engine::Wait::Seconds(kSeconds);
  GiveBackPaint();
}

}  // namespace game
