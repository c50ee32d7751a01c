/*
 * Turns a pick-up name into child objects under a root the caller supplies. Fill strips the
 * optional suffix, looks the rest up in a table of builders and runs the match. The builders share
 * Trigger for the common object chain and then add their own component to the trigger object it
 * returns. Bullets and missiles also read their amounts from the shop data each time one is built.
 */
#include "gameplay/content/PickUpContent.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "combat/pickups/CoinsPickUp.h"
#include "combat/pickups/Items.h"
#include "combat/pickups/PickUp.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "foundation/GameDebugExtensions.h"
#include "ui/ContentEntry.h"

namespace game {
namespace {

// Much larger than the unit-scaled look, so a car passing close beside the pick-up still touches
// the trigger.
const glm::vec3 kTriggerSize{3.0f, 2.5f, 3.0f};
const glm::vec3 kLookSize{1.0f, 1.0f, 1.0f};
constexpr float kLookHeight = 0.6f;

struct Look {
  const char* mesh;
  engine::Color colour;
};

// Root, a holder and the trigger object that carries the pick-up component, with its look
// below it: the components act on their root two levels up.
engine::GameObject& Trigger(engine::GameObject& root, const Look& look) {
  auto& holder = engine::GameObject::Create("Holder", &root);
  auto& trigger = engine::GameObject::Create("Trigger", &holder);
  auto& box = trigger.AddComponent<engine::BoxCollider>();
  box.SetSize(kTriggerSize);
  // As a trigger the box reports contact without stopping the car that drives through it.
  box.SetIsTrigger(true);
  auto& shape = engine::GameObject::Create("Look", &trigger);
  shape.transform().localPosition = {0.0f, kLookHeight, 0.0f};
  shape.transform().localScale = kLookSize;
  auto& renderer = shape.AddComponent<engine::MeshRenderer>();
  renderer.mesh = look.mesh;
  renderer.color = look.colour;
  return trigger;
}

std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
  return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, 0.5f});
}

// Rounds in a bullet or missile pick-up, from the "pickUps" of assets/shop.json; a missing or
// bad amount is logged and leaves the pick-up's own.
void SetRounds(PickUp& pickUp, const char* key) {
  const ContentEntry data = ContentEntry::Resource("shop").Child("pickUps");
  // The default of -1 folds a missing amount into the same check as a negative one; zero passes as
  // a valid amount.
  const int rounds = data.Integer(key, -1);
  if (rounds < 0) {
    GameDebugExtensions::LogError(data.where() + ": no usable " + key + " amount", true);
    return;
  }
  // The pick-up gives its share of 100, truncated: half a round over keeps float rounding off.
  pickUp.healthValuePercentage = (static_cast<float>(rounds) + 0.5f) / 100.0f;
}

void Consumable(engine::GameObject& root, PickUp::PickUpType type, const Look& look) {
  auto& pickUp = Trigger(root, look).AddComponent<PickUp>();
  pickUp.pickUpType = type;
  pickUp.pickUpSound = Clip("coin");
  if (type == PickUp::PickUpType::Bullets) SetRounds(pickUp, "bullets");
  if (type == PickUp::PickUpType::Missile) SetRounds(pickUp, "missiles");
}

void Item(engine::GameObject& root, Items::ItemType type, const Look& look) {
  Trigger(root, look).AddComponent<Items>().itemType = type;
}

void Coins(engine::GameObject& root) {
  engine::GameObject& trigger = Trigger(root, {"Coin", {1.0f, 0.84f, 0.0f, 1.0f}});
  auto& effect = engine::GameObject::Create("coinsParticleEffect", &trigger);
  effect.AddComponent<engine::ParticleSystem>().loop = false;
  // Inactive from the start, so the burst can't play until something switches the object on; the
  // component gets a pointer to it for that.
  effect.SetActive(false);
  auto& coins = trigger.AddComponent<CoinsPickUp>();
  coins.pickUpSound = Clip("coin");
  coins.coinsParticleEffect = &effect;
}

using Builder = std::function<void(engine::GameObject&)>;

// The table is built on the first call and reused afterwards. Its builders capture type and look
// by value, because the parameters they come from are gone once the helper lambdas return; the
// mesh names are string literals, so the copied pointers stay valid.
const std::map<std::string, Builder>& Builders() {
  using P = PickUp::PickUpType;
  using I = Items::ItemType;
  const auto consumable = [](P type, Look look) {
    return [type, look](engine::GameObject& root) { Consumable(root, type, look); };
  };
  const auto item = [](I type, Look look) {
    return [type, look](engine::GameObject& root) { Item(root, type, look); };
  };
  static const std::map<std::string, Builder> builders{
      {"Health", consumable(P::Health, {"Pickup_Health", {0.9f, 0.15f, 0.15f, 1.0f}})},
      {"Bullets", consumable(P::Bullets, {"Pickup_Bullets", {0.95f, 0.75f, 0.2f, 1.0f}})},
      {"Missile", consumable(P::Missile, {"Pickup_Missile", {0.3f, 0.45f, 0.95f, 1.0f}})},
      {"NOS", consumable(P::NOS, {"Pickup_NOS", {0.2f, 0.9f, 0.9f, 1.0f}})},
      {"HealthKit", item(I::Health, {"Pickup_HealthKit", {1.0f, 1.0f, 1.0f, 1.0f}})},
      {"MoneyBriefcase", item(I::MoneyBriefcase, {"Pickup_Briefcase", {0.45f, 0.3f, 0.15f, 1.0f}})},
      {"MoneyPack", item(I::MoneyPack, {"Pickup_Money", {0.2f, 0.7f, 0.25f, 1.0f}})},
      {"VideoCase", item(I::ShowRewardedVideo, {"Pickup_VideoCase", {0.8f, 0.3f, 0.9f, 1.0f}})},
      {"Coins", Coins},
  };
  return builders;
}

// Cuts a trailing "PickUp", matching case: "HealthPickUp" has 12 characters, loses the last 6 and
// becomes "Health". The name "PickUp" alone is returned unchanged, since the size test demands at
// least one character before the suffix.
std::string WithoutSuffix(const std::string& name) {
  const std::string suffix = "PickUp";
  if (name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    return name.substr(0, name.size() - suffix.size());
  return name;
}

}  // namespace

bool PickUpContent::Fill(const std::string& name, engine::GameObject& root) {
  const auto found = Builders().find(WithoutSuffix(name));
  // An unknown name leaves before anything is created, so the root stays as it was. On success
  // parts are only added: filling the same root twice gives it two holders.
  if (found == Builders().end()) {
    GameDebugExtensions::LogError("No pick-up named '" + name + "'", true);
    return false;
  }
  found->second(root);
  return true;
}

}  // namespace game
