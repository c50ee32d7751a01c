/*
 * Builds one canvas for the ads of both simulated networks, then drives those networks and mirrors
 * their state onto it every frame. Ensure finds or makes the persistent object and runs Build,
 * which stores the widget pointers that Update later uses without checking them. State flows from
 * the networks to the widgets: Update first lets a network advance, then reads what it shows. Only
 * the close button and the application's pause send anything back. Widget arrays count networks
 * and slots from 0, while the networks count slots from 1.
 */
#include "packages/adnetwork/AdScreen.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/adnetwork/SimulatedAdNetwork.h"

namespace adnetwork {
namespace {

// Anchors are fractions of the parent's area. With sizeDelta at zero the rectangle is just the
// anchored area, so the layout scales with the window.
engine::GameObject& Widget(const std::string& name, engine::GameObject& parent, glm::vec2 min,
                           glm::vec2 max) {
  auto& object = engine::GameObject::Create(name, &parent);
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.anchorMin = min;
  rect.anchorMax = max;
  rect.sizeDelta = {0.0f, 0.0f};
  return object;
}

// The text goes through Tr here, so callers pass the untranslated string, marked with TrMark where
// it is a phrase. Labels made with an empty text are filled in by Update.
engine::Text& Label(const std::string& name, engine::GameObject& parent, glm::vec2 min,
                    glm::vec2 max, const std::string& text, int size) {
  auto& label = Widget(name, parent, min, max).AddComponent<engine::Text>();
  label.text = engine::Tr(text);
  label.color = engine::Color::White();
  label.fontSize = size;
  return label;
}

constexpr float kBannerBottom = 0.92f;  // banners take the top 8% of the window
constexpr float kBannerWidth = 0.3f;

// With a banner width of 0.3 the left edges are 0, 0.35 and 0.7, so a right-hand banner ends at
// the window's edge.
float LeftEdge(BannerPosition position) {
  switch (position) {
    case BannerPosition::TopLeft:
      return 0.0f;
    case BannerPosition::TopCenter:
      return (1.0f - kBannerWidth) / 2.0f;
    case BannerPosition::TopRight:
      return 1.0f - kBannerWidth;
  }
  return 0.0f;
}

void Place(engine::GameObject& banner, BannerPosition position) {
  auto* rect = banner.GetComponent<engine::RectTransform>();
  const float left = LeftEdge(position);
  // Comparing the left edge is enough because the vertical anchors are the same for each position.
  // The exact float comparison holds since the stored value came from the same calculation. Build
  // creates banners with the top-left anchors, so returning early at 0 leaves a correct rectangle.
  if (rect->anchorMin.x == left) return;
  rect->anchorMin = {left, kBannerBottom};
  rect->anchorMax = {left + kBannerWidth, 1.0f};
}

// A card says when the player declined personalised ads.

SimulatedAdNetwork& Network(int index) {
  return index == 0 ? SimulatedAdNetwork::First() : SimulatedAdNetwork::Mediation();
}

}  // namespace

AdScreen& AdScreen::Ensure() {
  if (auto* screen = engine::FindObjectOfType<AdScreen>()) return *screen;
  auto& root = engine::GameObject::Create("AdScreen");
  engine::DontDestroyOnLoad(root);
  auto& screen = root.AddComponent<AdScreen>();
  screen.Build();
  return screen;
}

void AdScreen::Build() {
  auto& canvas = gameObject().AddComponent<engine::Canvas>();
  canvas.sortingOrder = 1000;
  // Banners first: a full-screen ad covers them.
  for (int network = 0; network < 2; ++network)
    for (int slot = 0; slot < 2; ++slot) {
      // The second slot of the first network becomes "banner_first_2".
      auto& banner = Widget("banner_" + Network(network).name() + "_" + std::to_string(slot + 1),
                            gameObject(), {0.0f, kBannerBottom}, {kBannerWidth, 1.0f});
      Place(banner, Network(network).PositionOf(slot + 1));
      // The stand-in banner opens nothing, so taps go through it to the screen below.
      auto& picture = banner.AddComponent<engine::Image>();
      picture.color = {0.95f, 0.8f, 0.2f, 1.0f};
      picture.raycastTarget = false;
      auto& label = Label("bannerLabel", banner, {0, 0}, {1, 1}, "", 24);
      label.color = engine::Color::Black();
      // Hidden until Update finds that the network shows this slot.
      banner.SetActive(false);
      banners_[network][slot] = &banner;
      bannerLabels_[network][slot] = &label;
    }

  fullScreen_ = &Widget("fullScreenAd", gameObject(), {0, 0}, {1, 1});
  fullScreen_->AddComponent<engine::Image>().color = {0.08f, 0.08f, 0.12f, 1.0f};
  auto& creative = Widget("adCreative", *fullScreen_, {0.2f, 0.3f}, {0.8f, 0.82f});
  creative.AddComponent<engine::Image>().color = {0.93f, 0.45f, 0.1f, 1.0f};
  Label("adHeadline", creative, {0.05f, 0.55f}, {0.95f, 0.85f}, engine::TrMark("MONSTER TRUCKS"),
        72);
  Label("adTagline", creative, {0.05f, 0.35f}, {0.95f, 0.55f},
        engine::TrMark("Crush the arena. Free to play."), 36);
  auto& install = Widget("adInstall", creative, {0.35f, 0.08f}, {0.65f, 0.26f});
  install.AddComponent<engine::Image>().color = {0.1f, 0.55f, 0.2f, 1.0f};
  Label("adInstallLabel", install, {0, 0}, {1, 1}, engine::TrMark("INSTALL"), 36);
  label_ = &Label("adLabel", *fullScreen_, {0.02f, 0.9f}, {0.5f, 0.98f}, "", 28);
  label_->alignment = engine::TextAnchor::MiddleLeft;
  countdown_ = &Label("adCountdown", *fullScreen_, {0.3f, 0.14f}, {0.7f, 0.24f}, "", 36);
  auto& closeObject = Widget("adCloseButton", *fullScreen_, {0.92f, 0.86f}, {0.98f, 0.96f});
  closeObject.AddComponent<engine::Image>().color = {0.8f, 0.1f, 0.1f, 1.0f};
  close_ = &closeObject.AddComponent<engine::Button>();
  Label("adCloseLabel", closeObject, {0, 0}, {1, 1}, "X", 40);
  // Both networks are asked because the button does not know whose ad is up. Close refuses when a
  // network shows nothing or its countdown is still running, so the extra call changes nothing.
  close_->onClick.AddListener([] {
    for (int network = 0; network < 2; ++network) Network(network).Close();
  });
  fullScreen_->SetActive(false);
}

void AdScreen::OnApplicationPause(bool paused) {
  for (int network = 0; network < 2; ++network) Network(network).SetAppPaused(paused);
}

void AdScreen::Update() {
  const SimulatedAdNetwork* shown = nullptr;
  for (int network = 0; network < 2; ++network) {
    SimulatedAdNetwork& ads = Network(network);
    // Runs before the reads below, so an ad that closes itself in this call is already gone from
    // this frame's picture.
    ads.Update();
    // If both networks show an ad at once, the later one in the loop, mediation, is drawn.
    if (ads.IsShowing()) shown = &ads;
    // An empty optional differs from both true and false, so the first frame always writes the
    // labels. After that they are translated again only when the consent state changes.
    if (personalised_[network] != ads.PersonalisedAds()) {
      personalised_[network] = ads.PersonalisedAds();
      for (engine::Text* label : bannerLabels_[network])
        label->text = ads.PersonalisedAds()
                          ? engine::Tr("Ad: play Monster Trucks")
                          : engine::Tr("Ad (non-personalised): play Monster Trucks");
    }
    for (int slot = 0; slot < 2; ++slot) {
      engine::GameObject& banner = *banners_[network][slot];
      banner.SetActive(ads.IsBannerShown(slot + 1));
      // A hidden banner is not moved; it takes its current position in the frame it appears.
      if (banner.activeSelf()) Place(banner, ads.PositionOf(slot + 1));
    }
  }
  fullScreen_->SetActive(shown != nullptr);
  if (!shown) return;
  // Rounding up keeps the number at 1 until the time is really over: 4.2 seconds reads 5, 0.1
  // reads 1. Zero therefore means SecondsLeft is 0, the same condition Close requires.
  const int left = static_cast<int>(std::ceil(shown->SecondsLeft()));
  label_->text = engine::Fill(shown->PersonalisedAds()
                                  ? engine::Tr("Ad from the {1} network")
                                  : engine::Tr("Ad from the {1} network (non-personalised)"),
                              {shown->name()});
  const bool rewarded = shown->ShowingFormat() == AdFormat::RewardedInterstitial;
  countdown_->text =
      left > 0
          ? engine::Fill(rewarded ? engine::Tr("Reward in {1}") : engine::Tr("Closes in {1}"),
                         {engine::FormatNumber(left)})
          : (rewarded ? engine::Tr("Tap X to collect your reward") : engine::Tr("Tap X to close"));
  // The button appears only once Close would accept the click.
  close_->gameObject().SetActive(left == 0);
}

}  // namespace adnetwork
