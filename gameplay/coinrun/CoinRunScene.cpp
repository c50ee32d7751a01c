/*
 * Builds the coin-run level from the "coinrun" content entry. BuildCoinRunScene lays the ground
 * and the route first, then creates the GameManager and hands it the start pose, cars, levels,
 * reward, bonus-coin template, screens and camera through its public fields. One pass over the
 * route's points places waypoints, road strips, coins and linked lap gates, and the finish arch
 * closes the road. GameManager::Awake reads those fields to spawn the car and aim the camera, so
 * they must be filled before it runs.
 */
#include "gameplay/coinrun/CoinRunScene.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "audio/SoundManager.h"
#include "combat/effects/ParticlesEffectNearToPlayer.h"
#include "combat/effects/ParticlesPlayback.h"
#include "combat/effects/Rotator.h"
#include "combat/effects/rotate.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/MeshRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/coinrun/FinishLine.h"
#include "gameplay/coinrun/GameManager.h"
#include "gameplay/coinrun/LapTriggerScript.h"
#include "gameplay/coinrun/RouteCoin.h"
#include "gameplay/coinrun/Waypoint.h"
#include "gameplay/content/ArenaContent.h"
#include "gameplay/content/ContentLibrary.h"
#include "gameplay/content/PrefabsContainer.h"
#include "packages/vehicle/ChaseCamera.h"
#include "persistence/PlayerPrefsHandler.h"
#include "ui/ContentEntry.h"
#include "ui/UiLayout.h"

namespace game {
namespace {

using engine::GameObject;

const engine::Color kCoin{1.0f, 0.8f, 0.1f, 1.0f};
// Colours the lap gates and the waypoint boxes alike.
const engine::Color kGate{0.9f, 0.35f, 0.1f, 1.0f};
const engine::Color kFinish{0.95f, 0.95f, 0.95f, 1.0f};
// Measured between the centres of the posts, which puts them 7 either side of the road's middle, 2
// clear of the edge of a default road 10 wide.
constexpr float kGateWidth = 14.0f;
constexpr int kEnvironments = 4;

// Adds a renderer and no collider, so a box blocks nothing by itself. The size goes into the
// scale, which anything parented to the box would inherit.
GameObject& Box(const std::string& name, GameObject* parent, glm::vec3 position, glm::vec3 size,
                engine::Color colour) {
  auto& object = GameObject::Create(name, parent);
  object.transform().localPosition = position;
  object.transform().localScale = size;
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.mesh = "Cube";
  renderer.color = colour;
  return object;
}

// Degrees about the vertical axis, with 0 along +z and 90 along +x: from the origin to (10, 0, 0)
// gives 90. The x difference goes first in atan2 for that reason, and height plays no part.
float YawTowards(glm::vec3 from, glm::vec3 to) {
  return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}

void AddCoin(GameObject& parent, glm::vec3 at) {
  auto& coin = GameObject::Create("coin", &parent);
  coin.transform().localPosition = at + glm::vec3(0.0f, 1.2f, 0.0f);
  auto& trigger = coin.AddComponent<engine::SphereCollider>();
  // Wider than the model, for an easy pick-up: centred 1.2 up with radius 1.6, the sphere reaches
  // 0.4 below the route point.
  trigger.SetRadius(1.6f);
  trigger.SetIsTrigger(true);
  coin.AddComponent<RouteCoin>();
  auto& spin = coin.AddComponent<rotate>();
  spin.speedX = spin.speedZ = 0.0f;
  spin.speedY = 120.0f;
  Box("coinModel", &coin, glm::vec3(0.0f), glm::vec3(1.2f), kCoin)
      .GetComponent<engine::MeshRenderer>()
      ->model = "Coin";
}

// An arch across the road with a trigger box; returns the arch.
GameObject& AddArch(const std::string& name, GameObject& parent, glm::vec3 at, float yaw,
                    engine::Color colour) {
  // The origin is at road level in the middle of the arch, and the yaw points local z down the
  // road, so the posts on local x stand to either side.
  auto& arch = GameObject::Create(name, &parent);
  arch.transform().localPosition = at;
  arch.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  const float half = kGateWidth * 0.5f;
  Box("postLeft", &arch, {-half, 2.5f, 0.0f}, {0.6f, 5.0f, 0.6f}, colour);
  Box("postRight", &arch, {half, 2.5f, 0.0f}, {0.6f, 5.0f, 0.6f}, colour);
  // The extra 0.6 is one post thickness: the banner spans 7.3 each way, flush with the outer faces
  // of posts centred at 7.
  Box("banner", &arch, {0.0f, 5.2f, 0.0f}, {kGateWidth + 0.6f, 1.2f, 0.4f}, colour);
  auto& trigger = arch.AddComponent<engine::BoxCollider>();
  // Centred at half its height, so the box runs from the road up to 5.
  trigger.SetCenter({0.0f, 2.5f, 0.0f});
  trigger.SetSize({kGateWidth, 5.0f, 2.0f});
  trigger.SetIsTrigger(true);
  return arch;
}

// A lap gate with a burst of sparks when the player drives through where it can be seen.
LapTriggerScript& AddGate(GameObject& parent, glm::vec3 at, float yaw, int index) {
  // The number in the name is the route point's index, so gates at points 0 and 3 are lapTrigger0
  // and lapTrigger3.
  GameObject& arch = AddArch("lapTrigger" + std::to_string(index), parent, at, yaw, kGate);
  auto& sparks = GameObject::Create("gateEffect", &arch);
  sparks.transform().localPosition = {0.0f, 5.5f, 0.0f};
  // Held inactive while the particle system is set up, so that playOnAwake and loop are already
  // off when the object is switched on below.
  sparks.SetActive(false);
  auto& particles = sparks.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = false;
  particles.loop = false;
  particles.duration = 1.5f;
  sparks.SetActive(true);
  auto& burst = arch.AddComponent<ParticlesEffectNearToPlayer>();
  burst.particleSystemComponent = &particles;
  // Relies on AddArch naming its top box "banner"; rename it there and this lookup has nothing to
  // find.
  burst.rendererComponent = arch.FindChild("banner")->GetComponent<engine::MeshRenderer>();
  return arch.AddComponent<LapTriggerScript>();
}

// The finish: an arch that completes the run, a swinging flag and five fireworks to pick.
void AddFinish(GameObject& parent, glm::vec3 at, float yaw) {
  // FinishLine goes on the arch itself because that object carries the trigger box.
  GameObject& arch = AddArch("finishLine", parent, at, yaw, kFinish);
  arch.AddComponent<FinishLine>();
  auto& flag = Box("finishFlag", &arch, {kGateWidth * 0.5f + 2.0f, 4.0f, 0.0f}, {0.2f, 1.6f, 2.4f},
                   {0.9f, 0.1f, 0.1f, 1.0f});
  auto& swing = flag.AddComponent<Rotator>();
  // Starts and ends at 1 with -1 halfway, so one swing joins the next without a jump.
  swing.curve = engine::AnimationCurve({{0.0f, 1.0f}, {1.0f, -1.0f}, {2.0f, 1.0f}});
  swing.speed = 1.5f;
  auto& fireworks = GameObject::Create("fireworks", &arch);
  // Stays inactive until the five slots are filled and the effects configured, so nothing starts
  // on a half-built set.
  fireworks.SetActive(false);
  auto& playback = fireworks.AddComponent<ParticlesPlayback>();
  engine::Ref<engine::ParticleSystem>* slots[] = {&playback.particle1, &playback.particle2,
                                                  &playback.particle3, &playback.particle4,
                                                  &playback.particle5};
  // Spreads the effects evenly over the arch at x = -8, -4, 0, 4 and 8, lasting 1.0 to 2.2. Just
  // the first one plays on awake; the others wait to be started.
  for (int i = 0; i < 5; ++i) {
    auto& effect = GameObject::Create("Effect" + std::to_string(i + 1), &fireworks);
    effect.transform().localPosition = {-8.0f + 4.0f * static_cast<float>(i), 9.0f, 0.0f};
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = i == 0;
    particles.duration = 1.0f + 0.3f * static_cast<float>(i);
    *slots[i] = &particles;
  }
  fireworks.SetActive(true);
}

// One strip per leg, centred between its two points. It is turned by yaw alone, so it lies level
// at the mean height of the two ends.
void AddRoad(GameObject& parent, glm::vec3 from, glm::vec3 to, const ContentEntry& data) {
  const glm::vec3 middle = (from + to) * 0.5f;
  const float length = glm::length(to - from);
  const float width = data.Number("roadWidth", 10.0f);
  auto& road = GameObject::Create("road", &parent);
  // Half the strip's thickness of 0.04, so its underside rests at the height of the route points.
  road.transform().localPosition = middle + glm::vec3(0.0f, 0.02f, 0.0f);
  road.transform().SetLocalEulerAngles({0.0f, YawTowards(from, to), 0.0f});
  // The model takes the size of its box; a trigger, so the car never bumps on the strip.
  auto& strip = road.AddComponent<engine::BoxCollider>();
  // The added width carries the strip half a width past both points, which fills the corners where
  // legs meet: a leg of 50 on a road 10 wide gets a strip of 60.
  strip.SetSize({width, 0.04f, length + width});
  strip.SetIsTrigger(true);
  auto& renderer = road.AddComponent<engine::MeshRenderer>();
  renderer.mesh = data.Text("roadMesh", "Cube");
  renderer.color = data.Colour("roadColour", {});
}

// Parallel lists: gates[i] belongs to points[i], so both must grow together.
struct Route {
  std::vector<glm::vec3> points;
  std::vector<bool> gates;
};

Route ReadRoute(const ContentEntry& data) {
  Route route;
  for (const ContentEntry& point : data.List("route")) {
    // A point without a position lands on the origin rather than being dropped, which keeps the
    // indices in step with the content list.
    route.points.push_back(point.Vector("position", glm::vec3(0.0f)));
    route.gates.push_back(point.Flag("gate", false));
  }
  return route;
}

void AddRoute(GameObject& root, const ContentEntry& data) {
  const Route route = ReadRoute(data);
  // One leg is the least that gives the finish a direction, and the code after the loop reads the
  // last two points. On failure the rest of the scene is still built, without waypoints, coins or
  // a finish.
  if (route.points.size() < 2) {
    GameDebugExtensions::LogError(data.where() + ": the route needs two points or more", true);
    return;
  }
  // PlayerBot takes its route from this folder's children in order, so waypoints must be added in
  // driving order.
  auto& waypoints = GameObject::Create("waypoints", &root);
  auto& coins = GameObject::Create("coins", &root);
  // The floor of 2 also keeps the coin loop finite: a spacing of 0 or less would never reach the
  // end of the leg.
  const float spacing = std::max(data.Number("coinSpacing", 12.0f), 2.0f);
  LapTriggerScript* previous = nullptr;
  for (std::size_t i = 0; i < route.points.size(); ++i) {
    const glm::vec3 at = route.points[i];
    Box("Waypoint" + std::to_string(i), &waypoints, at + glm::vec3(0, 1, 0), {1, 2, 1}, kGate)
        .AddComponent<Waypoint>();
    // The last point has no leg after it, so leave before reading the next point. A gate flag
    // there has no effect, as the finish arch takes that place.
    if (i + 1 == route.points.size()) break;
    const glm::vec3 next = route.points[i + 1];
    AddRoad(root, at, next, data);
    const float length = glm::length(next - at);
    // Starts one spacing in and stops short of the last metre, so no coin sits on a waypoint. With
    // spacing 12, a leg of 50 gets coins at 12, 24, 36 and 48, and a leg of 48 gets three. A
    // zero-length leg skips the loop and so the division by length.
    for (float along = spacing; along < length - 1.0f; along += spacing)
      AddCoin(coins, at + (next - at) * (along / length));
    if (route.gates[i]) {
      LapTriggerScript& gate = AddGate(root, at, YawTowards(at, next), static_cast<int>(i));
      // Links gates in driving order, passing over points without one: gates at 0, 2 and 5 become
      // 0 to 2 to 5. The last gate's nextTrigger is not set here.
      if (previous) previous->nextTrigger = &gate;
      previous = &gate;
    }
  }
  const glm::vec3 last = route.points.back();
  AddFinish(root, last, YawTowards(route.points[route.points.size() - 2], last));
}

// A template rather than coins in play: it stays inactive, and GameManager::Awake instantiates and
// activates a copy in modes other than 0 and 1.
GameObject& AddBonusCoins(const ContentEntry& data) {
  auto& extra = GameObject::Create("coinsModePrefab");
  extra.SetActive(false);
  for (const ContentEntry& coin : data.List("bonusCoins"))
    AddCoin(extra, coin.Vector("position", glm::vec3(0.0f)));
  return extra;
}

// The selected environment's ground, sky and fog.
void AddGround(const ContentEntry& data) {
  int environment = PlayerPrefsHandler::SelectedEnvironment();
  // A stored selection outside 0 to 3 falls back to the first environment, before it is used as an
  // index.
  if (environment < 0 || environment >= kEnvironments) environment = 0;
  ArenaContent::ApplyAir(environment);
  const std::vector<ContentEntry> environments = data.List("environments");
  static const nlohmann::json kPlain = nlohmann::json::object();
  // The content may list fewer environments than the game has. The empty entry then makes the
  // lookups below take their defaults, a grey cube.
  const ContentEntry look = static_cast<std::size_t>(environment) < environments.size()
                                ? environments[static_cast<std::size_t>(environment)]
                                : ContentEntry(kPlain, "coinrun");
  auto& ground = GameObject::Create("ground");
  // With a box 1 high, a centre at -0.5 puts the surface at y = 0. It covers x from -175 to 425
  // and z from -270 to 330, so a route has to stay within that.
  ground.transform().localPosition = {125.0f, -0.5f, 30.0f};
  ground.AddComponent<engine::BoxCollider>().SetSize({600.0f, 1.0f, 600.0f});
  auto& renderer = ground.AddComponent<engine::MeshRenderer>();
  renderer.mesh = look.Text("mesh", "Cube");
  renderer.color = look.Colour("ground", {0.5f, 0.5f, 0.5f, 1.0f});
}

// The eye is a child of the rig and moves with it. The target is left unset here, since the car
// does not exist until GameManager::Awake spawns it.
void AddCamera(GameManager& manager) {
  auto& rig = GameObject::Create("chaseCamera");
  manager.chaseCamera = &rig.AddComponent<vehicle::ChaseCamera>();
  auto& eye = GameObject::Create("mainCamera", &rig);
  eye.tag = "MainCamera";
  eye.AddComponent<engine::Camera>();
  eye.AddComponent<engine::AudioListener>();
}

using Action = void (GameManager::*)();

// Matches the action names in the screen layout to GameManager methods. A request that is not an
// onClick, names an unknown action or sits on an object without a Button is logged and skipped,
// and the others are still wired.
void WireButtons(const UiLayout& layout, GameManager& manager) {
  static const std::map<std::string, Action> kActions{{"Pause", &GameManager::Pause},
                                                      {"Resume", &GameManager::Resume},
                                                      {"Home", &GameManager::Home},
                                                      {"Restart", &GameManager::Restart},
                                                      {"Next", &GameManager::Next}};
  for (const UiLayout::Request& request : layout.requests()) {
    const auto action = kActions.find(request.value);
    auto* button = request.object->GetComponent<engine::Button>();
    if (request.kind != "onClick" || action == kActions.end() || !button) {
      GameDebugExtensions::LogError(
          "'" + request.object->name + "' cannot run " + request.kind + " '" + request.value + "'",
          true);
      continue;
    }
    // Captures a Ref and looks it up on every click, so a button that outlives the manager does
    // nothing.
    button->onClick.AddListener([run = action->second, target = engine::Ref<GameManager>(manager)] {
      if (GameManager* live = target.get()) (live->*run)();
    });
  }
}

// Pairs widget names in the layout with GameManager members through member pointers; adding a
// widget takes one more row here and the matching field.
void BindScreens(const UiLayout& layout, GameManager& manager) {
  for (auto [name, field] : {std::pair{"pausePanel", &GameManager::pausePanel},
                             {"gameplayPanel", &GameManager::gameplayPanel},
                             {"missionCompletePanel", &GameManager::missionCompletePanel},
                             {"missionFailPanel", &GameManager::missionFailPanel},
                             {"nextButton", &GameManager::nextButton},
                             {"coinsObj", &GameManager::coinsObj},
                             {"adsCallerEnd", &GameManager::adsCallerEnd}})
    manager.*field = layout.Find(name);
  for (auto [name, field] : {std::pair{"countText", &GameManager::countText},
                             {"timerText", &GameManager::timerText},
                             {"coinsTextGameplay", &GameManager::coinsTextGameplay},
                             {"coinsTextGameover", &GameManager::coinsTextGameover},
                             {"coinsEarnedText", &GameManager::coinsEarnedText},
                             {"levelCompleteRewardText", &GameManager::levelCompleteRewardText},
                             {"coinsTextGameComplete", &GameManager::coinsTextGameComplete},
                             {"str", &GameManager::str}})
    manager.*field = layout.FindComponent<engine::Text>(name);
  manager.nitroBar = layout.FindComponent<engine::Image>("nitroBar");
  // The order matters: CompleteScreen lights the stars one after another as they stand in this
  // list.
  for (const char* star : {"star0", "star1", "star2"})
    manager.stars.emplace_back(layout.FindComponent<engine::Image>(star));
  manager.starYellow = "star_yellow";
  manager.starGrey = "star_grey";
}

// What a finished run pays on top of its coins; a negative value would charge the winner.
int LevelReward(const ContentEntry& data) {
  const int reward = data.Integer("levelReward", 0);
  // A missing value reads as 0 and passes silently; -50 is logged and pays 0.
  if (reward >= 0) return reward;
  GameDebugExtensions::LogError("coinrun: levelReward " + std::to_string(reward) +
                                    " is below 0; the run pays no level reward",
                                true);
  return 0;
}

}  // namespace

void BuildCoinRunScene(engine::Scene&) {
  const ContentEntry data = ContentEntry::Resource("coinrun");

  SoundManager::Create(nullptr, "coinRunMusic");
  AddGround(data);
  auto& world = GameObject::Create("route");
  AddRoute(world, data);
  auto& start = GameObject::Create("vehcileStartPos");
  // The key is spelled as in the content data. Correct the spelling here alone and the car would
  // start from the default (0, 0.6, 0).
  start.transform().localPosition = data.Child("vehcileStartPos").Vector("position", {0, 0.6f, 0});
  start.transform().SetLocalEulerAngles(
      {0.0f, data.Child("vehcileStartPos").Number("yaw", 0.0f), 0.0f});

  auto& manager = GameObject::Create("GameManager").AddComponent<GameManager>();
  const auto content = ContentLibrary::Build();
  manager.content = content;
  manager.vehiclesPrefabs = content->playerPrefabs;
  // With no list for the environment levelsPrefabs keeps its own value; left empty, it stops Next
  // from advancing and brings HighestUnlock down to 1.
  if (const auto* levels = content->LevelsOfEnvironment(PlayerPrefsHandler::SelectedEnvironment()))
    manager.levelsPrefabs = *levels;
  manager.vehcileStartPos = &start;
  manager.levelReward = LevelReward(data);
  manager.coinsModePrefab = &AddBonusCoins(data);

  const UiLayout layout("coinrun");
  BindScreens(layout, manager);
  WireButtons(layout, manager);
  AddCamera(manager);
}

}  // namespace game
