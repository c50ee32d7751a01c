/*
 * Pins down the order in which components wake, start, update, sleep and die, and how object
 * trees, references, scenes and pausing behave around that. Small test components write their hook
 * calls to one shared list, and the tests compare that list with an exact sequence. The fixture
 * empties it before each test, and some tests empty it again once their setup has run. Time moves
 * when a test runs frames or seconds, so effects seen before that happen inside the call itself,
 * and the others wait for the loop.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Shared by the components of all tests here, so one list shows the order across objects.
std::vector<std::string> calls;

// Logs its hooks under a label, with two exceptions that keep the expected lists short: Update is
// logged the first time and then counted, and FixedUpdate is just counted.
class Recorder : public Component {
 public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  int updates = 0;
  int fixedUpdates = 0;

 protected:
  void Awake() override { calls.push_back(label_ + ".Awake"); }
  void OnEnable() override { calls.push_back(label_ + ".OnEnable"); }
  void Start() override { calls.push_back(label_ + ".Start"); }
  void Update() override {
    if (updates++ == 0) calls.push_back(label_ + ".Update");
  }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override {}
  void OnDisable() override { calls.push_back(label_ + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label_ + ".OnDestroy"); }

 private:
  std::string label_;
};

class LifecycleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calls.clear();
  }
};

// On an active object, Awake and OnEnable run inside AddComponent. Start waits for the next frame
// and comes directly before the first Update.
TEST_F(LifecycleTest, CreationEnableFirstFrameThenUpdate) {
  auto& object = GameObject::Create("car");
  object.AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
}

// Adding a component to a switched-off object calls no hook, however many frames pass.
// SetActive(true) then runs Awake and OnEnable before it returns, without needing a frame.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenSwitchedOn) {
  auto& object = GameObject::Create("panel");
  object.SetActive(false);
  auto& r = object.AddComponent<Recorder>();
  Frames(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(r.updates, 0);
  object.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

// Destroy just marks the object, so code later in the same frame can still use it. At the end of
// the frame OnDisable comes before OnDestroy, and references to the object then read as null.
TEST_F(LifecycleTest, DisableAndDestroyAreDeferredToEndOfFrame) {
  auto& object = GameObject::Create("car");
  object.AddComponent<Recorder>();
  Frames(1);
  calls.clear();
  Ref<GameObject> ref(object);
  Destroy(object);
  EXPECT_TRUE(ref) << "destroy waits for the end of the frame";
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

// The delay counts scaled time: two seconds at scale 0 use up none of it. Afterwards 0.9 s is
// still short of the 1.0 s delay, and another 0.2 s brings it to 1.1 s and past it.
TEST_F(LifecycleTest, DestroyAfterDelayUsesGameTime) {
  auto& object = GameObject::Create("debris");
  Ref<GameObject> ref(object);
  Destroy(object, 1.0f);
  Time::SetTimeScale(0.0f);
  Seconds(2.0);
  EXPECT_TRUE(ref);
  Time::SetTimeScale(1.0f);
  Seconds(0.9);
  EXPECT_TRUE(ref);
  Seconds(0.2);
  EXPECT_FALSE(ref);
}

// Objects made by a scene's builder wake as a group, so an OnEnable can rely on the Awake of the
// others. Made one by one at run time, a would be enabled before b woke. No Start is in the list,
// as none has run after this one frame.
TEST_F(LifecycleTest, SceneObjectsAllWakeBeforeAnyEnables) {
  SceneManager::Register("Level", [](Scene&) {
    GameObject::Create("a").AddComponent<Recorder>("a");
    GameObject::Create("b").AddComponent<Recorder>("b");
  });
  SceneManager::LoadScene("Level");
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
}

// One second at the default step gives 1.0 / 0.02 = 50 steps. At scale 0.3 and a step of 0.004 it
// gives 0.3 / 0.004 = 75, with one step of tolerance for the remainder carried between frames. At
// scale 0 no step runs.
TEST_F(LifecycleTest, FixedStepsAccumulateFromScaledTime) {
  auto& r = GameObject::Create("car").AddComponent<Recorder>();
  Seconds(1.0);
  EXPECT_EQ(r.fixedUpdates, 50);  // default step 0.02 s
  Time::SetFixedDeltaTime(0.004f);
  Time::SetTimeScale(0.3f);
  r.fixedUpdates = 0;
  Seconds(1.0);
  EXPECT_NEAR(r.fixedUpdates, 75, 1);
  Time::SetTimeScale(0.0f);
  r.fixedUpdates = 0;
  Seconds(1.0);
  EXPECT_EQ(r.fixedUpdates, 0);
}

// Destroying a component leaves its object alive: the reference to the component empties and the
// one to the object holds.
TEST_F(LifecycleTest, ReferencesReadEmptyAfterDestroy) {
  auto& object = GameObject::Create("enemy");
  auto& r = object.AddComponent<Recorder>();
  Ref<Recorder> componentRef(r);
  Ref<GameObject> objectRef(object);
  Destroy(r);
  Frames(1);
  EXPECT_FALSE(componentRef);
  EXPECT_TRUE(objectRef);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

// A search towards the parents begins at the object itself, which is why grandchild finds its own
// component. An object can be found by its full path or by its bare name. Switching off child
// hides everything below it from the default searches, although grandchild itself was never
// switched off, and passing true brings it back.
TEST_F(LifecycleTest, Lookups) {
  auto& root = GameObject::Create("root");
  auto& child = GameObject::Create("child", &root);
  auto& grandchild = GameObject::Create("grandchild", &child);
  auto& deep = grandchild.AddComponent<Recorder>("deep");
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep);
  EXPECT_EQ(grandchild.GetComponentInParent<Recorder>(), &deep);
  EXPECT_EQ(FindObjectOfType<Recorder>(), &deep);
  EXPECT_EQ(FindGameObject("root/child/grandchild"), &grandchild);
  EXPECT_EQ(FindGameObject("grandchild"), &grandchild);
  child.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &deep);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, ComponentsInChildrenComeDepthFirstWithoutSwitchedOffOrDyingOnes) {
  auto& root = GameObject::Create("root");
  auto& first = GameObject::Create("first", &root);
  auto& off = GameObject::Create("off", &root);
  auto& deep = GameObject::Create("deep", &first);
  // Components are added in a different order from the tree's, so a walk in creation order would
  // fail the comparison.
  std::vector<Recorder*> made = {
      &root.AddComponent<Recorder>("root"), &deep.AddComponent<Recorder>("deep"),
      &first.AddComponent<Recorder>("first"), &off.AddComponent<Recorder>("off")};
  Recorder& dying = first.AddComponent<Recorder>("dying");
  Destroy(dying);  // still there until the frame ends, but no longer found
  off.SetActive(false);

  auto visited = [&](bool includeInactive) {
    std::vector<Recorder*> seen;
    root.ForEachComponentInChildren<Recorder>([&](Recorder& r) { seen.push_back(&r); },
                                              includeInactive);
    return seen;
  };
  // A parent comes before its children and siblings keep their order: root, first, deep, off,
  // which are entries 0, 2, 1, 3 of made. The dying component is missing even here, so
  // includeInactive doesn't bring back what is being destroyed.
  const std::vector<Recorder*> all = {made[0], made[2], made[1], made[3]};
  const std::vector<Recorder*> active = {made[0], made[2], made[1]};
  EXPECT_EQ(visited(true), all);
  EXPECT_EQ(visited(false), active);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true), all);
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), active);
}

// A hook that switches other trees on and off while its own tree wakes: each tree's walk
// must finish over its own components, in order.
class Switcher : public Component {
 public:
  Ref<GameObject> switchOn;
  Ref<GameObject> switchOff;

 protected:
  void OnEnable() override {
    calls.push_back("switcher.OnEnable");
    if (switchOn) switchOn->SetActive(true);
    if (switchOff) switchOff->SetActive(false);
  }
};

// Waking root runs Awake over its whole tree before any OnEnable, hence c.Awake comes first. The
// switcher's OnEnable then wakes s completely and puts a to sleep, all nested inside root's own
// walk. That walk must resume afterwards and still reach c.OnEnable.
TEST_F(LifecycleTest, TreesSwitchedFromInsideAWakeAllWakeAndSleepInOrder) {
  auto& sleeping = GameObject::Create("sleeping");
  sleeping.SetActive(false);
  sleeping.AddComponent<Recorder>("s");
  auto& awake = GameObject::Create("awake");
  awake.AddComponent<Recorder>("a");
  auto& root = GameObject::Create("root");
  root.SetActive(false);
  auto& switcher = root.AddComponent<Switcher>();
  switcher.switchOn = &sleeping;
  switcher.switchOff = &awake;
  GameObject::Create("child", &root).AddComponent<Recorder>("c");
  calls.clear();

  root.SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "switcher.OnEnable", "s.Awake",
                                             "s.OnEnable", "a.OnDisable", "c.OnEnable"}));
}

// Turning the parent 90 degrees about y carries the child's local +z onto world +x, so 10 + 1
// gives x = 11 and z = 0. Detaching the child keeps its world position, so its local position has
// to be recomputed.
TEST_F(LifecycleTest, WorldTransformFollowsParent) {
  auto& parent = GameObject::Create("parent");
  auto& child = GameObject::Create("child", &parent);
  parent.transform().localPosition = {10, 0, 0};
  parent.transform().SetEulerAngles({0, 90, 0});
  child.transform().localPosition = {0, 0, 1};
  const glm::vec3 world = child.transform().position();
  EXPECT_NEAR(world.x, 11.0f, 1e-4f);
  EXPECT_NEAR(world.z, 0.0f, 1e-4f);
  child.SetParent(nullptr);
  EXPECT_NEAR(child.transform().position().x, 11.0f, 1e-4f);
  EXPECT_EQ(child.parent(), nullptr);
}

// Carries the three kinds of reference a copy must handle: to an object in the same tree, to one
// outside it, and to a component in the tree.
class Holder : public Component {
 public:
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  Ref<Recorder> sibling;
};

// References into the template's tree must point at the matching parts of the copy, or copied cars
// would share one wheel. References leaving the tree keep their target. The template stays asleep
// throughout, so the two logged calls come from the copy's wheel.
TEST_F(LifecycleTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
  auto outside = GameObject::CreateTemplate("world");
  auto prefab = GameObject::CreateTemplate("car");
  auto& wheel = GameObject::Create("wheel", prefab.get());
  auto& recorder = wheel.AddComponent<Recorder>("wheel");
  auto& holder = prefab->AddComponent<Holder>();
  holder.inside = &wheel;
  holder.outside = outside.get();
  holder.sibling = &recorder;
  EXPECT_TRUE(calls.empty()) << "templates never wake";

  GameObject& copy = Instantiate(*prefab);
  auto* copiedHolder = copy.GetComponent<Holder>();
  ASSERT_NE(copiedHolder, nullptr);
  EXPECT_EQ(copiedHolder->inside.get(), &copy.GetChild(0));
  EXPECT_EQ(copiedHolder->sibling.get(), copy.GetChild(0).GetComponent<Recorder>());
  EXPECT_EQ(copiedHolder->outside.get(), outside.get());
  EXPECT_EQ(holder.inside.get(), &wheel) << "the template keeps its own references";
  EXPECT_EQ(calls, (std::vector<std::string>{"wheel.Awake", "wheel.OnEnable"}));
}

// The object is marked after scene A has loaded, because it has to exist first, and before the
// change to B, which drops what isn't marked.
TEST_F(LifecycleTest, PersistentObjectsSurviveSceneChange) {
  SceneManager::Register("A", [](Scene&) {
    auto& keep = GameObject::Create("keep");
    keep.AddComponent<Recorder>("keep");
    GameObject::Create("drop").AddComponent<Recorder>("drop");
  });
  SceneManager::Register("B", [](Scene&) {});
  SceneManager::LoadScene("A");
  Frames(1);
  // The mark is set from outside the scene's builder, so an object can be made persistent after it
  // was created.
  DontDestroyOnLoad(*FindGameObject("keep"));
  SceneManager::LoadScene("B");
  Frames(1);
  EXPECT_NE(FindGameObject("keep"), nullptr);
  EXPECT_EQ(FindGameObject("drop"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

}  // namespace

namespace {

// Classes with different hooks, each call logged with the label.
class UpdateOnly : public Component {
 public:
  explicit UpdateOnly(std::string label) : label_(std::move(label)) {}

 protected:
  void Start() override { calls.push_back(label_ + ".Start"); }
  void Update() override { calls.push_back(label_ + ".Update"); }

 private:
  std::string label_;
};

// Takes part in the fixed and late phases but not in Update, so it must not appear between them.
class FixedAndLate : public Component {
 public:
  explicit FixedAndLate(std::string label) : label_(std::move(label)) {}

 protected:
  void Start() override { calls.push_back(label_ + ".Start"); }
  void FixedUpdate() override { calls.push_back(label_ + ".FixedUpdate"); }
  void LateUpdate() override { calls.push_back(label_ + ".LateUpdate"); }

 private:
  std::string label_;
};

// Sits between the logging components to show that a class without hooks doesn't disturb their
// order. It also serves as a plain component for the tree version cases.
class NoHooks : public Component {};

}  // namespace

// Each phase visits only the classes that have its hook, still in wake order, frame after
// frame; a first Start comes in the first phase the component takes part in.
TEST_F(LifecycleTest, EachPhaseKeepsWakeOrderOverClassesWithDifferentHooks) {
  auto& object = GameObject::Create("mixed");
  object.AddComponent<NoHooks>();
  object.AddComponent<FixedAndLate>("a");
  object.AddComponent<UpdateOnly>("b");
  object.AddComponent<NoHooks>();
  object.AddComponent<FixedAndLate>("c");
  const std::vector<std::string> frame = {"a.FixedUpdate", "c.FixedUpdate", "b.Update",
                                          "a.LateUpdate", "c.LateUpdate"};
  for (int i = 0; i < 3; ++i) {
    calls.clear();
    // A frame of 0.02 s equals the default fixed step, so each frame holds exactly one
    // FixedUpdate.
    Frames(1, 0.02f);
    std::vector<std::string> expected = frame;
    // In the first frame the Starts are mixed into the fixed step in wake order. b.Start falls
    // between a.FixedUpdate and c.Start although b has no FixedUpdate, and each Start still
    // precedes its component's own first call.
    if (i == 0)
      expected = {"a.Start",       "a.FixedUpdate", "b.Start",      "c.Start",
                  "c.FixedUpdate", "b.Update",      "a.LateUpdate", "c.LateUpdate"};
    EXPECT_EQ(calls, expected) << "frame " << i;
  }
  Destroy(*object.GetComponent<UpdateOnly>());
  // This frame lets the destruction take effect. The list is then cleared, so what gets compared
  // is a whole frame without b.
  Frames(1, 0.02f);
  calls.clear();
  Frames(1, 0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.FixedUpdate", "c.FixedUpdate", "a.LateUpdate",
                                             "c.LateUpdate"}));
}

// One case: an edit to a small tree, and whether the root's version must differ afterwards.
struct TreeChange {
  const char* name;
  std::function<void(GameObject& root, GameObject& child)> apply;
  bool changes;
};

class TreeVersionTest : public LifecycleTest, public ::testing::WithParamInterface<TreeChange> {};

// The edit is made on the child but the version is read from the root, so changes have to reach
// the ancestors. No frame runs in between: even a Destroy, which finishes at the end of the frame,
// must change the version at once. The versions are compared for being different, not for growing.
TEST_P(TreeVersionTest, ChangesWithTheTreeOnly) {
  auto& root = GameObject::Create("root");
  auto& child = GameObject::Create("child", &root);
  child.AddComponent<NoHooks>();
  const std::uint64_t before = root.treeVersion();
  GetParam().apply(root, child);
  EXPECT_EQ(root.treeVersion() != before, GetParam().changes);
}

// The last argument turns the name field into the test's name, so names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Changes, TreeVersionTest,
    ::testing::Values(
        TreeChange{"ChildAdded", [](GameObject&, GameObject& c) { GameObject::Create("g", &c); },
                   true},
        TreeChange{"ComponentAdded", [](GameObject&, GameObject& c) { c.AddComponent<NoHooks>(); },
                   true},
        TreeChange{"ChildSwitchedOff", [](GameObject&, GameObject& c) { c.SetActive(false); },
                   true},
        TreeChange{"ComponentDisabled",
                   [](GameObject&, GameObject& c) { c.GetComponent<NoHooks>()->SetEnabled(false); },
                   true},
        TreeChange{"ComponentDestroyed",
                   [](GameObject&, GameObject& c) { Destroy(*c.GetComponent<NoHooks>()); }, true},
        TreeChange{"ChildMovedOut", [](GameObject&, GameObject& c) { c.SetParent(nullptr); }, true},
        TreeChange{"ChildMoved",
                   [](GameObject&, GameObject& c) {
                     // Moving an object within the same parent changes no object, component or
                     // active state, so the version stays.
                     c.transform().SetPosition({1, 2, 3});
                   },
                   false},
        TreeChange{"RenamedAndRetagged",
                   [](GameObject& r, GameObject& c) {
                     r.name = "other";
                     c.tag = "Player";
                   },
                   false}),
    [](const auto& param) { return std::string(param.param.name); });

namespace {

// Records each pause message as true for leaving and false for coming back, and can switch off
// another listener while handling one.
class PauseListener : public Component {
 public:
  std::vector<bool> heard;
  PauseListener* switchOffOnPause = nullptr;

 protected:
  void OnApplicationPause(bool paused) override {
    heard.push_back(paused);
    if (switchOffOnPause) switchOffOnPause->gameObject().SetActive(false);
  }
};

}  // namespace

// A pause message must reach a persistent object and a nested child, but neither a disabled
// component nor one on an inactive object. The second SetPaused(true) changes nothing and must
// stay silent, so three calls give two messages.
TEST_F(LifecycleTest, LeavingForTheBackgroundAndComingBackReachEveryRunningComponentOnce) {
  auto& persistent = GameObject::Create("persistent").AddComponent<PauseListener>();
  DontDestroyOnLoad(persistent.gameObject());
  auto& child =
      GameObject::Create("child", &GameObject::Create("parent")).AddComponent<PauseListener>();
  auto& disabled = GameObject::Create("disabled").AddComponent<PauseListener>();
  disabled.SetEnabled(false);
  auto& inactive = GameObject::Create("inactive").AddComponent<PauseListener>();
  inactive.gameObject().SetActive(false);
  std::vector<AppState> states;
  // The new state is stored before the sizes are compared, so equal sizes mean the component had
  // already received this same message.
  Application::AppStateChanged().AddListener([&](AppState state) {
    states.push_back(state);
    EXPECT_EQ(persistent.heard.size(), states.size()) << "components hear it first";
  });

  Application::SetPaused(true);
  Application::SetPaused(true);
  Application::SetPaused(false);

  EXPECT_EQ(persistent.heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(child.heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(disabled.heard.empty());
  EXPECT_TRUE(inactive.heard.empty());
  EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
  EXPECT_FALSE(Application::IsPaused());
}

// The first listener was created first and hears the message first. It switches off the second
// before its turn, so the engine must check again whether a component is active just before
// calling it.
TEST_F(LifecycleTest, AComponentSwitchedOffByAnotherPauseListenerIsNotCalled) {
  auto& first = GameObject::Create("first").AddComponent<PauseListener>();
  auto& second = GameObject::Create("second").AddComponent<PauseListener>();
  first.switchOffOnPause = &second;
  Application::SetPaused(true);
  EXPECT_EQ(first.heard.size(), 1u);
  EXPECT_TRUE(second.heard.empty());
}
