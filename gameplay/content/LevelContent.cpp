/*
 * Builds the level templates of all modes from the "levels" resource and stores them in the
 * container. Build goes through the arcade, survival and coin-run lists with BuildList, and makes
 * the single free-ride level directly with BuildLevel. BuildLevel assembles the spawn point,
 * controller, enemy groups, cut-scene triggers, pick-ups and stunt ramps under one root. Triggers
 * refer to groups by their index in the data, so the groups must all exist first and keep their
 * order. Bad references are logged and left out, and the rest of the level is still built.
 */
#include "gameplay/content/LevelContent.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "combat/ai/AIGroup.h"
#include "engine/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LookAtConstraint.h"
#include "foundation/GameDebugExtensions.h"
#include "gameplay/arena/CutSceneCameraController.h"
#include "gameplay/arena/CutSceneCameraInit.h"
#include "gameplay/arena/PerformStuntInstance.h"
#include "gameplay/content/PickUpContent.h"
#include "gameplay/content/PrefabsContainer.h"
#include "gameplay/level/GameObjectsContainer.h"
#include "gameplay/level/LevelController.h"
#include "ui/ContentEntry.h"

namespace game {
namespace {

using Template = PrefabsContainer::Template;
using Type = LevelController::LevelType;

constexpr int kEnvironments = 4;
constexpr int kLevelsPerEnvironment = 20;
// Over the lip only, raised above the placed point: a car that runs into the back of the ramp
// stays below it.
const glm::vec3 kStuntTriggerSize{8.0f, 4.0f, 3.0f};
const glm::vec3 kStuntTriggerRaise{0.0f, 1.8f, 0.0f};
// Where the shot is taken from, seen from the trigger.
constexpr glm::vec3 kCameraOffset{0.0f, 6.0f, -14.0f};

// Only the yaw is read, so placed objects always stand upright relative to their parent.
void Place(engine::GameObject& object, const ContentEntry& entry) {
  object.transform().localPosition = entry.Vector("position", glm::vec3(0.0f));
  object.transform().SetLocalEulerAngles({0.0f, entry.Number("yaw", 0.0f), 0.0f});
}

// Creates one spawn group and appends it to `groups`. Exactly one pointer is added per call, even
// when car names are unknown, so a group's position in the vector equals its index in the data.
void AddGroup(const ContentEntry& data, int index, bool waitsForTrigger,
              const LevelContent::Enemies& enemies, engine::GameObject& level,
              std::vector<AIGroup*>& groups) {
  auto& object = engine::GameObject::Create("AIGroup" + std::to_string(index), &level);
  Place(object, data);
  auto& group = object.AddComponent<AIGroup>();
  for (const std::string& name : data.Texts("m_Prefabs")) {
    const auto found = enemies.find(name);
    if (found != enemies.end() && found->second)
      group.m_Prefabs.push_back(found->second);
    else
      GameDebugExtensions::LogError(data.where() + ": no enemy car named '" + name + "'", true);
  }
  // Each setting falls back to the component's own initial value, so the data need list only what
  // differs.
  group.m_GroupColor = data.Colour("m_GroupColor", group.m_GroupColor);
  group.m_EnableSpawning = data.Flag("m_EnableSpawning", group.m_EnableSpawning);
  group.m_MakeAgentsChildren = data.Flag("m_MakeAgentsChildren", group.m_MakeAgentsChildren);
  group.m_IsSequntial = data.Flag("m_IsSequntial", group.m_IsSequntial);
  group.maxObjectsToInstantiate =
      data.Integer("maxObjectsToInstantiate", group.maxObjectsToInstantiate);
  group.m_GroupRadius = data.Number("m_GroupRadius", group.m_GroupRadius);
  group.m_MaxCountAtATime = data.Integer("m_MaxCountAtATime", group.m_MaxCountAtATime);
  group.m_SpawnInterval = data.Number("m_SpawnInterval", group.m_SpawnInterval);
  group.instantiateOnFacingPlayerFlag =
      data.Flag("instantiateOnFacingPlayerFlag", group.instantiateOnFacingPlayerFlag);
  group.initialWaitTimeToStart =
      data.Number("initialWaitTimeToStart", group.initialWaitTimeToStart);
  group.canShootBullets = data.Flag("canShootBullets", group.canShootBullets);
  group.canShootMissiles = data.Flag("canShootMissiles", group.canShootMissiles);
  // A group named by a trigger starts inactive; AddTrigger gives that trigger's CutSceneCameraInit
  // a reference to it.
  if (waitsForTrigger) object.SetActive(false);
  groups.push_back(&group);
}

// The shot's camera: the controller on cameraObject, the camera and its aim one level down.
engine::GameObject& AddShotCamera(engine::GameObject& trigger) {
  auto& cameraObject = engine::GameObject::Create("cameraObject", &trigger);
  // The offset is in the trigger's space and turns with its yaw: at 180 degrees the camera lies at
  // z = +14 from the trigger instead of -14.
  cameraObject.transform().localPosition = kCameraOffset;
  auto& aim = engine::GameObject::Create("lookAtConstraint", &cameraObject);
  aim.AddComponent<engine::Camera>();
  auto& constraint = aim.AddComponent<engine::LookAtConstraint>();
  // The source is added empty, as no target is known while the template is being built.
  constraint.AddSource({});
  cameraObject.AddComponent<CutSceneCameraController>().lookAtConstraint = &constraint;
  // Inactive from the start, so this camera is not live alongside the others when the level
  // appears.
  cameraObject.SetActive(false);
  return cameraObject;
}

// Needs the complete `groups` vector, because the indices in the data are resolved against it
// here.
void AddTrigger(const ContentEntry& data, int index, const std::vector<AIGroup*>& groups,
                engine::GameObject& level) {
  auto& trigger = engine::GameObject::Create("CutScene" + std::to_string(index), &level);
  Place(trigger, data);
  auto& box = trigger.AddComponent<engine::BoxCollider>();
  box.SetSize(data.Vector("size", {16.0f, 6.0f, 16.0f}));
  box.SetIsTrigger(true);
  auto& init = trigger.AddComponent<CutSceneCameraInit>();
  init.cameraObject = &AddShotCamera(trigger);
  for (int group : data.Integers("EnemyInstantiatorToEnable")) {
    // With three groups, 0 to 2 are valid. The negative test comes first because the cast to
    // size_t would turn -1 into a huge index.
    if (group >= 0 && group < static_cast<int>(groups.size()))
      init.EnemyInstantiatorToEnable.emplace_back(groups[static_cast<std::size_t>(group)]);
    else
      GameDebugExtensions::LogError(data.where() + ": no spawn group " + std::to_string(group),
                                    true);
  }
}

void AddPickUps(const ContentEntry& level, engine::GameObject& root) {
  auto& group = engine::GameObject::Create("pickUps", &root);
  for (const ContentEntry& entry : level.List("pickUps")) {
    const std::string type = entry.Text("type", "");
    auto& pickUp = engine::GameObject::Create(type + "PickUp", &group);
    Place(pickUp, entry);
    // An unknown type is only reported; the placed object stays in the level without content.
    if (!PickUpContent::Fill(type, pickUp))
      GameDebugExtensions::LogError(entry.where() + ": the pick-up is left empty", true);
  }
}

// The match is exact, including case; an unknown name gives nullopt, so the caller can tell it
// from a real stunt.
std::optional<GameObjectsContainer::StuntType> StuntTypeNamed(const std::string& name) {
  using T = GameObjectsContainer::StuntType;
  static const std::map<std::string, T> kTypes{{"RightFlatSpin", T::RightFlatSpin},
                                               {"LeftFlatSpin", T::LeftFlatSpin},
                                               {"RightBarrelRoll", T::RightBarrelRoll},
                                               {"LeftBarrelRoll", T::LeftBarrelRoll},
                                               {"BackFlip", T::BackFlip},
                                               {"FrontFlip", T::FrontFlip},
                                               {"FlatSpin", T::FlatSpin},
                                               {"BarrelRoll", T::BarrelRoll},
                                               {"Flip", T::Flip}};
  const auto found = kTypes.find(name);
  if (found == kTypes.end()) return std::nullopt;
  return found->second;
}

// The stunt triggers at the lips of the arena's ramps.
void AddStuntRamps(const ContentEntry& level, engine::GameObject& root) {
  auto& group = engine::GameObject::Create("stuntRamps", &root);
  for (const ContentEntry& entry : level.List("stuntRamps")) {
    const std::string name = entry.Text("stuntType", "");
    const auto type = StuntTypeNamed(name);
    // Checked before the trigger is created, so a bad entry leaves no object behind.
    if (!type) {
      GameDebugExtensions::LogError(entry.where() + ": no stunt named '" + name + "'", true);
      continue;
    }
    auto& trigger = engine::GameObject::Create("StuntRamp_" + name, &group);
    Place(trigger, entry);
    auto& box = trigger.AddComponent<engine::BoxCollider>();
    box.SetSize(entry.Vector("size", kStuntTriggerSize));
    // With the default height of 4, the box reaches from 0.2 below the placed point to 3.8 above
    // it (1.8 minus and plus 2).
    box.SetCenter(kStuntTriggerRaise);
    box.SetIsTrigger(true);
    trigger.AddComponent<PerformStuntInstance>().stuntType = *type;
  }
}

// Collects the group indices named by any trigger of the level. The set merges a group named by
// several triggers, and an index with no matching group has no effect here, since BuildLevel asks
// only about groups it builds.
std::set<int> GroupsWaitingForTriggers(const ContentEntry& level) {
  std::set<int> waiting;
  for (const ContentEntry& trigger : level.List("cutSceneTriggers"))
    for (int group : trigger.Integers("EnemyInstantiatorToEnable")) waiting.insert(group);
  return waiting;
}

Template BuildLevel(const ContentEntry& data, const std::string& name, Type type,
                    const LevelContent::Enemies& enemies) {
  Template root = engine::GameObject::CreateTemplate(name);
  auto& spawn = engine::GameObject::Create("playerPosition", root.get());
  Place(spawn, data.Child("playerPosition"));
  auto& controller = root->AddComponent<LevelController>();
  controller.levelType = type;
  controller.playerPosition = &spawn;
  controller.tagetkill = data.Integer("tagetkill", controller.tagetkill);

  // Gathered before the groups are built, because AddGroup must know at creation whether a group
  // starts inactive, while the triggers themselves can be made only afterwards.
  const std::set<int> waiting = GroupsWaitingForTriggers(data);
  std::vector<AIGroup*> groups;
  const std::vector<ContentEntry> groupData = data.List("AIGroups");
  for (std::size_t i = 0; i < groupData.size(); ++i) {
    const int index = static_cast<int>(i);
    AddGroup(groupData[i], index, waiting.contains(index), enemies, *root, groups);
  }
  const std::vector<ContentEntry> triggers = data.List("cutSceneTriggers");
  for (std::size_t i = 0; i < triggers.size(); ++i)
    AddTrigger(triggers[i], static_cast<int>(i), groups, *root);
  AddPickUps(data, *root);
  AddStuntRamps(data, *root);
  return root;
}

// `count` templates from the list under key; entries missing from the data stay null.
std::vector<Template> BuildList(const std::vector<ContentEntry>& list, std::size_t count,
                                const std::string& prefix, Type type,
                                const LevelContent::Enemies& enemies) {
  // Sized up front so that a level's slot equals its place in the data. With 20 expected and 18
  // given, slots 18 and 19 stay null; with 22 given, the last two are ignored. Either mismatch is
  // logged once.
  std::vector<Template> built(count);
  if (list.size() != count)
    GameDebugExtensions::LogError(prefix + ": " + std::to_string(list.size()) +
                                      " templates in the data, " + std::to_string(count) +
                                      " expected",
                                  true);
  for (std::size_t i = 0; i < std::min(count, list.size()); ++i)
    built[i] = BuildLevel(list[i], prefix + std::to_string(i), type, enemies);
  return built;
}

// The levels of one arcade environment. A missing environment gives an empty list, which BuildList
// reports and turns into null slots. Only the upper bound is tested, so `environment` must not be
// negative.
std::vector<ContentEntry> Environment(const ContentEntry& file, int environment) {
  const std::vector<ContentEntry> environments = file.List("arcade");
  if (environment < static_cast<int>(environments.size()))
    return environments[static_cast<std::size_t>(environment)].List("levels");
  return {};
}

}  // namespace

void LevelContent::Build(const Enemies& enemies, PrefabsContainer& prefabs) {
  // Stands in when the resource is missing. Both choices below are const lvalues, so the document
  // is picked without a copy, and being static the empty object outlives every entry that may
  // refer to it.
  static const nlohmann::json kNoLevels = nlohmann::json::object();
  const nlohmann::json* resource = engine::Resources::Load("levels");
  const ContentEntry file(resource ? *resource : kNoLevels, "levels");
  // Maps the environment index to its separate container field; the entries must follow the order
  // of the "arcade" list.
  std::vector<Template>* arcade[kEnvironments] = {&prefabs.ENV_1_levels, &prefabs.ENV_2_levels,
                                                  &prefabs.ENV_3_levels, &prefabs.ENV_4_levels};
  // Names combine environment and level, both counted from 0: the eighth level of the third
  // environment is "Level_2_7". Together the four lists hold 80 slots.
  for (int e = 0; e < kEnvironments; ++e)
    *arcade[e] = BuildList(Environment(file, e), kLevelsPerEnvironment,
                           "Level_" + std::to_string(e) + "_", Type::ArcadeMode, enemies);
  // Survival and coin run have one level per environment, so their expected count is
  // kEnvironments.
  prefabs.survivalModeLevels =
      BuildList(file.List("survival"), kEnvironments, "Survival_", Type::SurvivalMode, enemies);
  prefabs.coinModeLevels =
      BuildList(file.List("coinRun"), kEnvironments, "CoinRun_", Type::CashMode, enemies);
  // A single level rather than a list, so it skips BuildList and its count check and is never null
  // from a short list.
  prefabs.freeMode = BuildLevel(file.Child("freeRide"), "FreeRide", Type::FreeMode, enemies);
}

}  // namespace game
