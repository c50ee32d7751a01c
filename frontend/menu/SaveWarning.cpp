/*
 * Polls the save store four times a second and shows a banner while writes are pending. Create
 * builds a canvas that survives scene changes, and the coroutine started on enable drives Show for
 * as long as it runs.
 */
#include "frontend/menu/SaveWarning.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Translation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Often enough to be seen at once, rarely enough to cost nothing.
constexpr double kCheckSeconds = 0.25;

}  // namespace

SaveWarning& SaveWarning::Create() {
  auto& root = engine::GameObject::Create("saveWarningCanvas");
  engine::DontDestroyOnLoad(root);
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortingOrder = 1000;  // above every screen
  engine::RectTransform::AddTo(root, {0, 0}, {1, 1}, {0, 0});

  auto& banner = engine::GameObject::Create("saveWarning", &root);
  // Just under the ad banners' strip (the top 8%), which would hide it.
  auto& place = engine::RectTransform::AddTo(banner, {0.5f, 0.92f}, {0.5f, 0.92f}, {1100, 60});
  place.pivot = {0.5f, 1.0f};
  banner.AddComponent<engine::Image>().color = {0.55f, 0.05f, 0.05f, 0.9f};
  auto& text = banner.AddComponent<engine::Text>();
  text.color = engine::Color::White();
  text.fontSize = 24;
  banner.SetActive(false);

  // The component sits on the root, not on the banner, so hiding the banner does not disable the
  // object that runs the checks.
  auto& warning = root.AddComponent<SaveWarning>();
  warning.banner = &banner;
  warning.message = &text;
  return warning;
}

void SaveWarning::OnEnable() { StartCoroutine(Watch()); }

engine::Routine SaveWarning::Watch() {
  while (true) {
    Show(engine::Engine::Current().store().HasPendingWrites());
    co_await engine::Wait::RealSeconds(kCheckSeconds);
  }
}

void SaveWarning::Show(bool failing) {
  auto* shown = banner.get();
  // A check that runs before Create has set the banner ends here, and a later one takes over.
  if (!shown) return;
  // The text is refilled on each failing check, since the reason can change while the banner is
  // up.
  if (failing)
    if (auto* text = message.get())
      text->text = engine::Fill(
          engine::Tr("Progress not saved ({1}). It is kept and saved as soon as the disk allows."),
          {engine::Engine::Current().store().WriteProblem()});
  if (shown->activeSelf() != failing) shown->SetActive(failing);
}

}  // namespace game
