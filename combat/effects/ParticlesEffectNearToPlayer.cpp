/*
 * Plays a particle burst when the tagged object enters the trigger while the renderer is visible,
 * then blocks further bursts until a timer in Update has run its course.
 */
#include "combat/effects/ParticlesEffectNearToPlayer.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"

namespace game {

void ParticlesEffectNearToPlayer::Update() {
  if (timeDelay == 0.0f || timeDelay == waitTimeToStopTrigger) couldPlay = timeDelay != 0.0f;
  if (timeDelay >= 0.0f && timeDelay <= waitTimeToStopTrigger) {
    timeDelay += engine::Time::deltaTime();
    // Clamping to the exact cooldown lets the equality test above match on the next frame and
    // allow a burst again.
    if (timeDelay > waitTimeToStopTrigger) timeDelay = waitTimeToStopTrigger;
  }
}

void ParticlesEffectNearToPlayer::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(targetTag) || !couldPlay) return;
  if (!rendererComponent || !rendererComponent->isVisible()) return;
  if (particleSystemComponent) particleSystemComponent->Play();
  timeDelay = 0.0f;
}

}  // namespace game
