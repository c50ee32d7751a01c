/*
 * Copies one list's feed into the widget's own icons and links, then shows one icon at a time.
 * Feed finds the reader through the registry by listNoToGo, RecheckForData copies from it, and
 * Rotate walks the copied slots, setting GenaricURL to the link that ShowGame opens.
 * AdoptListNumber has to run before the first copy if the list is not the default.
 */
#include "ads/PromotionIcons.h"

#include "ads/CustomCrossPromotionalReferenceContainer.h"
#include "engine/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "foundation/GameDebugExtensions.h"

namespace game {
namespace {

constexpr float kSecondsPerGame = 4.0f;
constexpr float kSkipSeconds = 0.2f;

bool HasPicture(const std::vector<engine::Image*>& images, std::size_t i) {
  return i < images.size() && images[i] && images[i]->picture;
}

}  // namespace

void PromotionIcons::AdoptListNumber() {
  const int list = static_cast<int>(customPrmotionalListNo);
  if (list == 0 || list == 1) listNoToGo = list;
}

// Null when the registry does not exist or has no entry at this number; callers test for it.
JsonParsing* PromotionIcons::Feed() const {
  auto* registry = CustomCrossPromotionalReferenceContainer::Instance();
  if (!registry || listNoToGo < 0 ||
      static_cast<std::size_t>(listNoToGo) >= registry->jsonParsersArray.size())
    return nullptr;
  return registry->jsonParsersArray[static_cast<std::size_t>(listNoToGo)];
}

void PromotionIcons::RecheckForData() {
  JsonParsing* feed = Feed();
  if (!feed) return;
  GameUrlWithoutInternet = feed->GameUrlWithoutInternet;
  for (std::size_t i = 0; i < feed->GameImageArray.size() && i < GameImageArray.size(); ++i)
    if (GameImageArray[i] && feed->GameImageArray[i])
      GameImageArray[i]->picture = feed->GameImageArray[i]->picture;
}

bool PromotionIcons::AllImagesToDownloaded() const {
  JsonParsing* feed = Feed();
  if (!feed) return false;
  // Slot five is not tested, so a feed with four pictures counts as complete.
  for (std::size_t i = 0; i < 4; ++i)
    if (!HasPicture(feed->GameImageArray, i)) return false;
  return true;
}

// An index that matches no slot, such as -1, hides all the icons.
void PromotionIcons::EnableDisableImages(int EnableIndex) {
  for (std::size_t i = 0; i < GameImageArray.size(); ++i)
    if (GameImageArray[i])
      GameImageArray[i]->gameObject().SetActive(static_cast<int>(i) == EnableIndex);
}

void PromotionIcons::ShowGame() {
  GameDebugExtensions::Log("GenaricURL" + GenaricURL, this);
  engine::Application::OpenURL(GenaricURL);
}

void PromotionIcons::ShowGameWithId(int id) {
  if (id >= 0 && id <= 3)
    engine::Application::OpenURL(GameUrlWithoutInternet[static_cast<std::size_t>(id)]);
}

void PromotionIcons::ChangeGame(int game) {
  if (game < 1 || game > 5) return;
  // Without the stop, two rotations would switch the same icons against each other.
  rotation_.Stop();
  rotation_ = StartCoroutine(Rotate(game));
}

engine::Routine PromotionIcons::Rotate(int game) {
  while (true) {
    const auto index = static_cast<std::size_t>(game - 1);
    if (HasPicture(GameImageArray, index)) {
      GenaricURL = GameUrlWithoutInternet[index];
      EnableDisableImages(game - 1);
      co_await engine::Wait::Seconds(kSecondsPerGame);
    } else {
      // Still downloading: look at the feed again on the way round.
      if (game >= 4) RecheckForData();
      co_await engine::Wait::Seconds(kSkipSeconds);
    }
    // Games count from 1: 4 gives 5, and 5 gives 5 % 5 + 1 = 1. With no icon at all, a lap takes 5
    // x 0.2 = 1 s.
    game = game % 5 + 1;
  }
}

}  // namespace game
