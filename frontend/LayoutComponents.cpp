/*
 * Adds components to the objects a UI layout describes and fills them from the layout's widgets
 * and settings. Each attacher takes the object from the request, adds one component and looks up
 * widgets by name within that object. The shop attacher also reads its bundles from the shop
 * content through ShopBundle, then writes the same values into the component and onto the buy
 * buttons, so the price shown and the price charged come from one place.
 */
#include "frontend/LayoutComponents.h"

#include <limits>
#include <string>

#include "economy/InventoryController.h"
#include "economy/UpdateCoinBar.h"
#include "engine/Translation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GameDebugExtensions.h"
#include "ui/ContentEntry.h"
#include "ui/SceneLoader.h"

namespace game {
namespace {

// What one purchase costs in coins, and how many items it gives.
struct Bundle {
  int price;
  int size;
};

// A bundle of assets/shop.json; a missing or bad entry is logged and sells nothing (its
// price reads as the largest there is).
Bundle ShopBundle(const char* name, int size) {
  // The caller's size is the fallback when the entry names none. The price falls back to -1, which
  // the check below rejects, so an entry without a price is never taken for a free one.
  const ContentEntry bundles = ContentEntry::Resource("shop").Child("bundles");
  const ContentEntry bundle = bundles.Child(name);
  const int price = bundle.Integer("price", -1);
  const int bundleSize = bundle.Integer("size", size);
  // A price of 0 passes, so a free bundle is possible, but a size of 0 is refused.
  if (price < 0 || bundleSize <= 0) {
    GameDebugExtensions::LogError(bundle.where() + ": no usable price and size; not for sale",
                                  true);
    // The caller's size is returned here, not the one just read, which may be zero or negative.
    return {std::numeric_limits<int>::max(), size};
  }
  return {price, bundleSize};
}

// Shortens the lookups below; the search is limited to the tree of `within`, so two panels can use
// the same widget names.
template <class T>
engine::Ref<T> Widget(const UiLayout& layout, std::string_view name,
                      const engine::GameObject* within) {
  return layout.FindComponent<T>(name, within);
}

}  // namespace

void LayoutComponents::AttachSceneLoader(const UiLayout& layout, const UiLayout::Request& request) {
  auto& loader = request.object->AddComponent<SceneLoader>();
  const ContentEntry& settings = request.settings;
  loader.sceneName_s = settings.Text("sceneName_s", "");
  // The loader's current value is passed as the fallback, so a setting the layout leaves out keeps
  // the component's own default.
  loader.executeInStart = settings.Flag("executeInStart", loader.executeInStart);
  loader.autoLoadNextSceneOnComplete =
      settings.Flag("autoLoadNextSceneOnComplete", loader.autoLoadNextSceneOnComplete);
  loader.waitTimeToLoad = settings.Number("waitTimeToLoad", loader.waitTimeToLoad);
  loader.loadingBar_I = Widget<engine::Image>(layout, "loadingBar_I", request.object);
  loader.loadingValue_T = Widget<engine::Text>(layout, "loadingValue_T", request.object);
}

void LayoutComponents::AttachInventory(const UiLayout& layout, const UiLayout::Request& request) {
  auto& shop = request.object->AddComponent<InventoryController>();
  shop.healthTxt = Widget<engine::Text>(layout, "healthTxt", request.object);
  shop.missilesTxt = Widget<engine::Text>(layout, "missilesTxt", request.object);
  shop.bulletsTxt = Widget<engine::Text>(layout, "bulletsTxt", request.object);
  shop.nosTxt = Widget<engine::Text>(layout, "nosTxt", request.object);
  shop.errorPannel = layout.Find("errorPannel", request.object);
  shop.succesPannel = layout.Find("succesPannel", request.object);
  // Each bundle is read while the component still holds its default size, because that default is
  // the fallback; the fields are overwritten only afterwards.
  const Bundle health = ShopBundle("health", shop.healthKitsPerBundle);
  const Bundle missiles = ShopBundle("missiles", shop.missilesPerBundle);
  const Bundle bullets = ShopBundle("bullets", shop.bulletsPerBundle);
  const Bundle nos = ShopBundle("nos", shop.nosPerBundle);
  shop.coinsToPurchaseHealth = health.price;
  shop.healthKitsPerBundle = health.size;
  shop.coinsToPurchaseMissiles = missiles.price;
  shop.missilesPerBundle = missiles.size;
  shop.coinsToPurchaseBullets = bullets.price;
  shop.bulletsPerBundle = bullets.size;
  shop.coinsToPurchaseNOS = nos.price;
  shop.nosPerBundle = nos.size;
  // Each buy button shows what it sells: "+<size>  <price>".
  const std::pair<const char*, Bundle> labels[] = {{"buyHealthButton", health},
                                                   {"buyMissilesButton", missiles},
                                                   {"buyBulletsButton", bullets},
                                                   {"buyNOSButton", nos}};
  // The position in labels is also the index into buyButtons and buyColours: health 0, missiles 1,
  // bullets 2, NOS 3. Reordering labels changes which button each slot means.
  for (std::size_t at = 0; at < std::size(labels); ++at) {
    const auto& [name, bundle] = labels[at];
    engine::GameObject* button = layout.Find(name, request.object);
    // A layout without this button leaves its slot unset, and the later buttons keep their own
    // indices.
    if (!button) continue;
    if (auto* label = button->GetComponentInChildren<engine::Text>(true))
      label->text =
          engine::Fill(engine::Tr("+{1}   {2} COINS"),
                       {engine::FormatNumber(bundle.size), engine::FormatNumber(bundle.price)});
    // The colour is saved as the layout made it, so the button's normal look is still known after
    // its image is tinted.
    if (auto* image = button->GetComponent<engine::Image>()) {
      shop.buyButtons[at] = image;
      shop.buyColours[at] = image->color;
    }
  }
}

void LayoutComponents::AttachCoinBar(const UiLayout&, const UiLayout::Request& request) {
  auto& counter = request.object->AddComponent<UpdateCoinBar>();
  // The counter writes into the text on its own object, so the layout must place this component on
  // a text node.
  counter.coinsText = request.object->GetComponent<engine::Text>();
}

void LayoutComponents::AttachCoinsUpdater(const UiLayout&, const UiLayout::Request& request) {
  auto& counter = request.object->AddComponent<CoinsUpdater>();
  counter.coinsText = request.object->GetComponent<engine::Text>();
  // Both extensions default to empty, which leaves the number without added text.
  counter.leftExtensionText = request.settings.Text("leftExtensionText", "");
  counter.rightExtensionText = request.settings.Text("rightExtensionText", "");
}

}  // namespace game
