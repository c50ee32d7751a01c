/*
 * Keeps the combat marks on the player's screen in step with the level. A coroutine started on
 * enable runs Place at the end of each frame, which finds the main camera and positions the
 * reticle first and the lock bracket second. Both go through Put, which turns a world point into
 * anchors inside the mark's parent. ShotLanded arrives from outside at any moment and only moves a
 * deadline, hitShownUntil_, which the next PlaceReticle reads to show the hit marker where the
 * reticle stands.
 */
#include "gameplay/hud/CombatHud.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <optional>

#include "audio/GlobalAudioPlayer.h"
#include "combat/effects/HitFlash.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/UiPointer.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/PlayerAim.h"
#include "gameplay/level/PlayerConsumables.h"
#include "packages/weapons/WeaponController.h"
#include "packages/weapons/WeaponLauncher.h"

namespace game {
namespace {

// The bracket starts this much larger than the car and closes in as the lock comes.
constexpr float kLockOpenScale = 2.0f;

// Each side is held at 1 or more, so a window that reports no size still gives a positive area to
// work with.
glm::vec2 WindowSize() {
  return {static_cast<float>(std::max(1, engine::Application::ScreenWidth())),
          static_cast<float>(std::max(1, engine::Application::ScreenHeight()))};
}

// Called every frame, so it touches the object only when its state really changes; a null mark is
// ignored.
void Show(engine::Image* mark, bool shown) {
  if (mark && mark->gameObject().activeSelf() != shown) mark->gameObject().SetActive(shown);
}

// Puts the mark over a point of the world as the camera sees it; hidden behind the camera.
bool Put(engine::Image* mark, glm::vec3 world, const engine::Camera& camera) {
  if (!mark) return false;
  auto* rect = mark->GetComponent<engine::RectTransform>();
  const engine::Transform* parent = mark->transform().parent();
  const glm::vec3 pixel = camera.WorldToScreenPoint(world);
  // A point nearer than the near plane, or behind the camera, has no usable pixel position, so the
  // mark is hidden instead.
  if (!rect || !parent || pixel.z < camera.nearClipPlane) {
    Show(mark, false);
    return false;
  }
  const engine::Rect area = engine::UiPointer::InWindow(parent->gameObject(), WindowSize());
  if (area.width <= 0.0f || area.height <= 0.0f) {
    Show(mark, false);
    return false;
  }
  // The anchors are the pixel as a fraction of the parent's area: with the parent at x 100 and 800
  // wide, pixel 500 gives 0.5. Nothing is clamped, so a point beyond the parent's edge gives a
  // value outside 0 to 1.
  rect->anchorMin = rect->anchorMax =
      (glm::vec2(pixel) - glm::vec2(area.x, area.y)) / glm::vec2(area.width, area.height);
  rect->anchoredPosition = {0.0f, 0.0f};
  Show(mark, true);
  return true;
}

// The launcher whose aim the reticle shows: the guns, else the missile pod, while shown.
weapons::WeaponLauncher* Sight(weapons::WeaponController& arms) {
  weapons::WeaponLauncher* pod = nullptr;
  for (int index = 0; index < static_cast<int>(arms.launchers.size()); ++index) {
    weapons::WeaponLauncher* launcher = arms.GetLauncher(index);
    if (!launcher || !launcher->isActiveAndEnabled()) continue;
    // Bullets win wherever they stand in the list, while any other kind is only remembered, the
    // first one found being kept.
    if (launcher->kind == weapons::WeaponLauncher::kBullets) return launcher;
    if (!pod) pod = launcher;
  }
  return pod;
}

CombatHud* Find() {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  engine::GameObject* hud = registry ? registry->ui.gamePlayHud.get() : nullptr;
  return hud ? hud->GetComponentInChildren<CombatHud>(true) : nullptr;
}

}  // namespace

void CombatHud::ShotLanded(engine::GameObject& enemy) {
  HitFlash::Of(enemy).Flash();
  GlobalAudioPlayer::PlaySFX("HitMarker");
  // A further hit moves the deadline on: hits at 10.0 and 10.1 keep the marker up until 10.35.
  // Without a HUD the flash and the sound still happen.
  if (CombatHud* hud = Find()) hud->hitShownUntil_ = engine::Time::time() + kHitMarkerSeconds;
}

void CombatHud::OnEnable() { StartCoroutine(PlaceEveryFrame()); }

engine::Routine CombatHud::PlaceEveryFrame() {
  while (true) {
    co_await engine::Wait::EndOfFrame();
    Place();
  }
}

void CombatHud::Place() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    // The hit marker is hidden here too, because PlaceReticle, which otherwise hides it, is not
    // reached.
    for (engine::Image* mark : {reticle.get(), lockMarker.get(), hitMarker.get()})
      Show(mark, false);
    return;
  }
  PlaceReticle(*camera);
  PlaceLock(*camera);
}

void CombatHud::PlaceReticle(const engine::Camera& camera) {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  weapons::WeaponController* arms = registry ? registry->Player_Weapons_Component() : nullptr;
  weapons::WeaponLauncher* launcher = arms ? Sight(*arms) : nullptr;
  bool placed = false;
  if (launcher) {
    const engine::Transform& muzzle = launcher->muzzlePoint().transform();
    const glm::vec3 nose = launcher->transform().forward();
    // The search follows the car's heading on the ground, so pitching over a bump does not tilt
    // it. A car pointing straight up has almost no flat heading to normalize, so it gets no
    // sighting and keeps the free aim.
    const glm::vec3 flat(nose.x, 0.0f, nose.z);
    std::optional<Sighting> sighting;
    if (glm::length(flat) > 1e-3f)
      sighting = EnemyInSight(muzzle.position(), glm::normalize(flat), launcher->range,
                              kGunSightDegrees, *registry);
    // The aim assist has turned the muzzle to the enemy it holds: the reticle goes that far.
    const float reach = sighting ? glm::length(sighting->toward) : kFreeAimMetres;
    placed = Put(reticle.get(), muzzle.position() + muzzle.forward() * reach, camera);
    // Put returns true only for a mark that exists, so the reticle can be used here without
    // another test.
    if (placed) reticle->color = sighting ? kOnTarget : kFreeAim;
  } else {
    Show(reticle.get(), false);
  }
  // The marker needs a placed reticle as well as time left, so it disappears with the reticle even
  // before the deadline.
  const bool hit = placed && engine::Time::time() < hitShownUntil_;
  if (hit && hitMarker && reticle) {
    auto* from = reticle->GetComponent<engine::RectTransform>();
    auto* to = hitMarker->GetComponent<engine::RectTransform>();
    if (from && to) {
      // Anchors are fractions of a parent's area, so the copy lands on the reticle only while both
      // marks' parents cover the same area.
      to->anchorMin = from->anchorMin;
      to->anchorMax = from->anchorMax;
      to->anchoredPosition = {0.0f, 0.0f};
    }
  }
  Show(hitMarker.get(), hit);
}

void CombatHud::PlaceLock(const engine::Camera& camera) {
  GameObjectsContainer* registry = GameObjectsContainer::Instance();
  engine::GameObject* player = registry ? registry->player.get() : nullptr;
  const auto* consumables = player ? player->GetComponent<PlayerConsumables>() : nullptr;
  engine::GameObject* candidate = consumables ? consumables->missileLock().candidate() : nullptr;
  if (!candidate || !lockMarker || !Put(lockMarker.get(), AimPoint(*candidate), camera)) {
    Show(lockMarker.get(), false);
    return;
  }
  const float progress = consumables->missileLock().progress();
  lockMarker->color = progress >= 1.0f ? kLocked : kLocking;
  // Progress 0 gives scale 2, 0.25 gives 1.75 and 1 gives the bracket's own size. Progress is not
  // clamped here, so it has to arrive within 0 to 1.
  const float scale = kLockOpenScale - (kLockOpenScale - 1.0f) * progress;
  lockMarker->transform().localScale = glm::vec3(scale, scale, 1.0f);
}

}  // namespace game
