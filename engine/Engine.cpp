/*
 * Runs the game loop and owns the scenes, the store and the lists of components to call. Tick
 * leads each frame through fixed steps, starts, updates, routines and late updates, and then
 * through destroys and scene loads. Waking a component gives it a slot in live_; the unstarted and
 * hook lists hold slot numbers in rising order, which keeps calls in wake order. Slots are only
 * emptied while a frame runs and are closed up at its end. Walks that call hooks go by index or
 * through RefBase, because a hook may create or destroy others.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Remap.h"
#include "engine/Static.h"
#include "engine/replay/PlayerActions.h"
#include "engine/store/PersistentStore.h"
#include "engine/store/StoreAccess.h"

namespace engine {
namespace {
// Set by the constructor and cleared by the destructor, so it also serves as the test for a
// running engine.
Engine* current = nullptr;

// The object whose tree a destroy changes: the object itself, or a component's owner.
GameObject& TreeOf(Object& target) {
  if (auto* component = dynamic_cast<Component*>(&target)) return component->gameObject();
  return static_cast<GameObject&>(target);
}

std::unique_ptr<GameObject> CloneTree(const GameObject& source, RemapScope& scope);
}  // namespace

// Component::isActiveAndEnabled, inlined for the per-frame loops over every component.
inline bool Engine::Runs(const Component& c) {
  // Reads the cached activeInHierarchy_ flag, so a change of activation must refresh that flag
  // before the next loop runs.
  return c.enabled_ && c.awoken_ && c.owner_->activeInHierarchy_ && !c.destroying_;
}

Engine::Engine(std::unique_ptr<PersistentStore> store) {
  // Checked before anything else, so a refused second engine leaves the statics and the store of
  // the running one alone.
  if (current) throw std::logic_error("only one engine may run at a time");
  StaticRegistry::ResetAll();
  current = this;
  SetStore(std::move(store));
  persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad");
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  activeScene_ = scenes_.front().get();
}

Engine::~Engine() {
  // Scenes go while current and the store are still set, so OnDisable and OnDestroy can use both.
  // The persistent scene goes last, after the objects that may rely on it.
  for (auto& scene : scenes_) UnloadScene(*scene);
  UnloadScene(*persistentScene_);
  scenes_.clear();
  SetCurrentStore(nullptr);
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::SetStore(std::unique_ptr<PersistentStore> store) {
  // A null store is replaced by one in memory, so store_ is never null for the code that uses it.
  store_ = store ? std::move(store) : PersistentStore::InMemory();
  SetCurrentStore(store_.get());
}

void Engine::AddFixedStepHook(std::function<void(float)> hook) {
  fixedStepHooks_.push_back(std::move(hook));
}

// The receivers are held by reference, as a handler may destroy any of them.
template <class Handler>
void Engine::Dispatch(GameObject& target, Handler handle) {
  // visiting_ is shared as a stack: a nested walk adds its entries behind these and cuts them off
  // again when it ends. Entries are read by index because that growth may move the vector.
  const std::size_t first = visiting_.size();
  for (auto& c : target.components_) visiting_.emplace_back(c.get());
  const std::size_t end = visiting_.size();
  for (std::size_t i = first; i < end; ++i)
    if (auto* c = static_cast<Component*>(visiting_[i].GetObject()); c && c->isActiveAndEnabled())
      handle(*c);
  visiting_.resize(first);
}

std::size_t Engine::CollectTree(GameObject& root, bool includeInactive) {
  // Returns where this walk's entries begin. The caller must take the end before it runs any hook,
  // and must shrink visiting_ back to this point when done.
  const std::size_t first = visiting_.size();
  root.ForEachInTree(
      [&](GameObject& object) {
        for (std::size_t i = 0; i < object.components_.size(); ++i)
          visiting_.emplace_back(object.components_[i].get());
      },
      includeInactive);
  return first;
}

Component* Engine::Visited(std::size_t index) {
  // Null once the component is gone. The cast holds because only components are put in visiting_.
  return static_cast<Component*>(visiting_[index].GetObject());
}

void Engine::DispatchTriggerEnter(GameObject& target, Collider& other) {
  Dispatch(target, [&other](Component& c) { c.OnTriggerEnter(other); });
}

void Engine::DispatchCollisionEnter(GameObject& target, const Collision& collision) {
  Dispatch(target, [&collision](Component& c) { c.OnCollisionEnter(collision); });
}

void Engine::DispatchApplicationPause(bool paused) {
  std::vector<RefBase> receivers;  // a listener may destroy others
  ForEachObject(
      [&](GameObject& object) {
        for (auto& c : object.components_) receivers.emplace_back(c.get());
      },
      false);
  for (const RefBase& receiver : receivers)
    if (auto* c = static_cast<Component*>(receiver.GetObject()); c && c->isActiveAndEnabled())
      c->OnApplicationPause(paused);
}

// ---- the frame ----

void Engine::Tick(float realDeltaSeconds) {
  if (frameObserver_) frameObserver_->BeforeFrame(realDeltaSeconds);
  PlayerActions::EnterFrame();
  // A negative delta counts as 0, so the clocks never run backwards.
  const float real = std::max(0.0f, realDeltaSeconds);
  // Only game time is capped: with a maximum of 0.3 and a scale of 1, a 2-second hitch moves time
  // by 0.3 but realtime by 2.
  const float capped = std::min(real, time_.maximumDeltaTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  time_.deltaTime = capped * time_.timeScale;
  time_.realtime += real;
  time_.unscaledTime += real;
  time_.time += time_.deltaTime;

  mainThread_->Drain();
  RunFixedSteps();
  RunStartsAndUpdates();
  // Routines that wait for a frame resume after each Update and before LateUpdate, so late code
  // sees their changes.
  routines_.ResumeFrame();
  RunLateUpdates();
  routines_.ResumeEndOfFrame();
  // Objects asked to go during the frame leave only here, after the hook loops, so those loops can
  // hold plain pointers to components.
  ProcessDestroys();
  ProcessSceneLoads(real);
  RetryRefusedWrites(real);
  routines_.Sweep();
  // Renumbering slots is possible only now, when no loop is walking the lists by index.
  if (slotsGone_) CompactSlots();
  PlayerActions::LeaveFrame();
  if (frameObserver_) frameObserver_->AfterFrame();
}

// Changes the save file refused (a full disk, say) are kept by the store; once a second of
// real time it tries them again, so they reach the file as soon as there is room.
void Engine::RetryRefusedWrites(float realSeconds) {
  constexpr double kRetrySeconds = 1.0;
  writeRetryIn_ -= realSeconds;
  if (writeRetryIn_ > 0) return;
  // Set afresh instead of adding a second, so a long frame causes one retry and not a series.
  writeRetryIn_ = kRetrySeconds;
  if (store_->HasPendingWrites()) store_->RetryPendingWrites();
}

void Engine::RunFrames(int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i) Tick(frameSeconds);
}

void Engine::RunSeconds(double seconds, float frameSeconds) {
  // The small margin keeps rounding in the summed time from costing an extra frame. Realtime
  // advances only by frameSeconds, which therefore has to be above 0.
  const double end = time_.realtime + seconds - 1e-9;
  while (time_.realtime < end) Tick(frameSeconds);
}

namespace {
// Marks an entry taken out of a list. As the largest value it also loses each std::min in
// RunFixedStep, so an exhausted list never wins there.
constexpr std::uint32_t kNoSlot = UINT32_MAX;
}  // namespace

// The index is the position in the hook's list, not the slot in live_. The base versions of the
// three hooks set a bit in unusedHooks_, so a class that leaves one empty is called once and then
// dropped. An override must not call the base version, or its entry is dropped too.
void Engine::Call(Component& c, Component::PerFrameHook hook, std::size_t index) {
  switch (hook) {
    case Component::kFixedUpdateHook:
      c.FixedUpdate();
      break;
    case Component::kUpdateHook:
      c.Update();
      break;
    default:
      c.LateUpdate();
      break;
  }
  // Indexed again: the call may have woken components and grown the list.
  if (c.unusedHooks_ & (1u << hook)) {
    hooks_[hook][index] = kNoSlot;
    slotsGone_ = true;
  }
}

void Engine::RunFixedSteps() {
  // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01 for the next frame. A time
  // scale of 0 adds nothing.
  time_.accumulator += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // The margin lets a step run when rounding has left the sum a hair below a full step.
  while (time_.accumulator + 1e-9 >= step) {
    time_.accumulator -= step;
    time_.fixedTime += step;
    ++time_.fixedStepCount;
    time_.inFixedStep = true;
    // The size is taken anew for each step: a component woken during one step joins at the next.
    RunFixedStep(live_.size());
    for (auto& hook : fixedStepHooks_) hook(time_.fixedDeltaTime);
    time_.inFixedStep = false;
    routines_.ResumeFixedStep();
  }
}

// Components woken so far, in wake order: a first-frame Start for those that have not had it,
// then FixedUpdate. Both lists rise, so walking them side by side keeps the wake order.
void Engine::RunFixedStep(std::size_t count) {
  Slots& fixed = hooks_[Component::kFixedUpdateHook];
  // Lengths are fixed here because hooks may add entries to both lists while the walk goes on.
  const std::size_t starts = unstarted_.size();
  const std::size_t updates = fixed.size();
  std::size_t i = 0;
  std::size_t j = 0;
  while (true) {
    while (i < starts && unstarted_[i] == kNoSlot) ++i;
    while (j < updates && fixed[j] == kNoSlot) ++j;
    // For example, unstarted {3} and fixed {0, none, 3}: slot 0 updates, the gap is skipped, then
    // slot 3 starts and updates in the same step.
    const std::uint32_t a = i < starts ? unstarted_[i] : kNoSlot;
    const std::uint32_t b = j < updates ? fixed[j] : kNoSlot;
    const std::uint32_t slot = std::min(a, b);
    // One test ends the walk both for exhausted lists, where the slot is kNoSlot, and for
    // components woken after the step began.
    if (slot >= count) return;
    // Moves on whether or not Start ran; a component that is switched off keeps its entry for a
    // later try.
    if (slot == a) StartIfRunning(i++);
    if (slot == b) {
      if (Component* c = live_[slot]; c && c->started_ && Runs(*c))
        Call(*c, Component::kFixedUpdateHook, j);
      ++j;
    }
  }
}

void Engine::RunStartsAndUpdates() {
  // Taken before any Start, so components that a Start wakes wait for the next frame for both
  // Start and Update.
  const std::size_t count = live_.size();
  const std::size_t starts = unstarted_.size();
  for (std::size_t i = 0; i < starts; ++i) {
    // Fixed steps earlier in this frame may already have started this one.
    if (unstarted_[i] == kNoSlot) continue;
    if (unstarted_[i] >= count) break;
    StartIfRunning(i);
  }
  RunHook(Component::kUpdateHook, count);
}

void Engine::StartIfRunning(std::size_t index) {
  Component* c = live_[unstarted_[index]];
  if (!c || !Runs(*c)) return;
  // Taken out before Start is called, as Start may wake components and grow the list.
  unstarted_[index] = kNoSlot;
  slotsGone_ = true;
  c->started_ = true;
  c->Start();
}

void Engine::RunLateUpdates() { RunHook(Component::kLateUpdateHook, live_.size()); }

// Started components among the first `count` woken, in wake order.
void Engine::RunHook(Component::PerFrameHook hook, std::size_t count) {
  // The length is read again on each pass because calls may append; the slot test below still
  // stops at components woken meanwhile.
  for (std::size_t i = 0; i < hooks_[hook].size(); ++i) {
    const std::uint32_t slot = hooks_[hook][i];
    if (slot == kNoSlot) continue;
    if (slot >= count) return;
    Component* c = live_[slot];
    if (c && c->started_ && Runs(*c)) Call(*c, hook, i);
  }
}

// Drops destroyed components and slots taken out, keeping every list in wake order.
void Engine::CompactSlots() {
  slotsGone_ = false;
  // With live_ {A, none, C} the map becomes {0, none, 1}: C moves to slot 1, and a hook list {0,
  // 1, 2} becomes {0, 1}.
  remap_.assign(live_.size(), kNoSlot);
  std::uint32_t next = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (!live_[i]) continue;
    remap_[i] = next;
    live_[next] = live_[i];
    // The component's own index has to follow its move, as destroying it later clears live_ at
    // that index.
    live_[next]->liveIndex_ = next;
    ++next;
  }
  live_.resize(next);
  auto compact = [this](Slots& slots) {
    std::erase_if(slots, [this](std::uint32_t& slot) {
      if (slot != kNoSlot) slot = remap_[slot];
      return slot == kNoSlot;
    });
  };
  for (Slots& slots : hooks_) compact(slots);
  compact(unstarted_);
}

std::size_t Engine::ComponentCount() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [](const Component* c) { return c != nullptr; }));
}

// ---- lifecycle ----

void Engine::Awaken(Component& c) {
  // A component wakes once in its life; later activations reach only Enable.
  if (c.awoken_ || c.IsDestroying()) return;
  c.awoken_ = true;
  c.liveIndex_ = live_.size();
  const auto slot = static_cast<std::uint32_t>(live_.size());
  live_.push_back(&c);
  unstarted_.push_back(slot);
  // Entered in the lists before Awake runs, so whatever Awake wakes in turn gets a higher slot.
  // Each hook is assumed to be in use until its first call shows otherwise.
  for (Slots& slots : hooks_) slots.push_back(slot);
  c.Awake();
}

void Engine::Enable(Component& c) {
  if (c.enableRaised_ || !c.enabled_ || !c.awoken_ || c.IsDestroying()) return;
  if (!c.owner_->activeInHierarchy()) return;
  // Set before the call, so an OnEnable that leads back here does not run a second time.
  c.enableRaised_ = true;
  c.OnEnable();
}

void Engine::Disable(Component& c) {
  // OnDisable answers only an OnEnable that ran, which keeps the two in pairs however often
  // activation changes.
  if (!c.enableRaised_) return;
  c.enableRaised_ = false;
  c.OnDisable();
}

void Engine::WakeTree(GameObject& root) {
  // Every creation first, then every enable, as a scene's objects expect.
  const std::size_t first = CollectTree(root, false);
  const std::size_t end = visiting_.size();
  // Activity is tested again for each component, since an earlier Awake may have switched part of
  // the tree off.
  for (std::size_t i = first; i < end; ++i)
    if (Component* c = Visited(i); c && c->owner_->activeInHierarchy()) Awaken(*c);
  for (std::size_t i = first; i < end; ++i)
    if (Component* c = Visited(i)) Enable(*c);
  visiting_.resize(first);
}

void Engine::DisableTree(GameObject& root) {
  // The objects are already inactive when this runs, so the walk has to include inactive ones.
  const std::size_t first = CollectTree(root, true);
  const std::size_t end = visiting_.size();
  for (std::size_t i = first; i < end; ++i) {
    Component* c = Visited(i);
    // An OnDisable earlier in this walk may have switched an object back on; its components are
    // then left alone.
    if (!c || c->owner_->activeInHierarchy()) continue;
    // Needed apart from Disable, which leaves routines running: a component that is switched off
    // may still have some while its object is active.
    c->StopAllCoroutines();
    Disable(*c);
  }
  visiting_.resize(first);
}

void Engine::OnComponentAttached(Component& component) {
  GameObject& owner = *component.owner_;
  // In a scene under construction nothing wakes yet; ActivateScene does it once the builder has
  // finished.
  if (owner.IsTemplate() || owner.scene_ == building_ || !owner.activeInHierarchy()) return;
  Awaken(component);
  Enable(component);
}

void Engine::OnActivationChanged(GameObject& root, bool nowActive) {
  if (root.IsTemplate() || root.scene_ == building_) return;
  if (nowActive)
    WakeTree(root);
  else
    DisableTree(root);
}

void Engine::OnEnabledChanged(Component& component) {
  // Before waking, only the flag counts; Enable reads it when the component wakes.
  if (!component.awoken_) return;
  if (component.enabled_)
    Enable(component);
  else
    Disable(component);
}

// While a builder runs, new root objects belong to its scene, even if another scene is the active
// one.
Scene& Engine::creationScene() { return building_ ? *building_ : *activeScene_; }

// ---- instantiate and destroy ----

namespace {
std::unique_ptr<GameObject> CloneTree(const GameObject& source, RemapScope& scope) {
  // Copies one object's own fields; its children and components are left to the caller.
  auto copy = std::make_unique<GameObject>(source.name);
  copy->tag = source.tag;
  copy->layer = source.layer;
  copy->transform().localPosition = source.transform().localPosition;
  copy->transform().localRotation = source.transform().localRotation;
  copy->transform().localScale = source.transform().localScale;
  scope.Map(const_cast<GameObject*>(&source), copy.get());
  return copy;
}
}  // namespace

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
  RemapScope scope;
  // Objects first so that every reference target exists before components are copied.
  std::vector<std::pair<const GameObject*, GameObject*>> pairs;
  std::function<std::unique_ptr<GameObject>(const GameObject&)> copyTree =
      [&](const GameObject& source) {
        auto copy = CloneTree(source, scope);
        // Written to the field directly, so no activation hooks run on a half-built tree.
        copy->activeSelf_ = source.activeSelf_;
        pairs.emplace_back(&source, copy.get());
        for (const auto& child : source.children_) {
          if (child->IsDestroying()) continue;
          auto childCopy = copyTree(*child);
          childCopy->parent_ = copy.get();
          copy->children_.push_back(std::move(childCopy));
        }
        return copy;
      };
  std::unique_ptr<GameObject> root = copyTree(original);
  for (auto& [source, copy] : pairs) {
    for (const auto& component : source->components_) {
      if (component->IsDestroying()) continue;
      if (!component->clone_) {
        Log::Error("A component of '" + source->name + "' cannot be copied; left out");
        continue;
      }
      std::unique_ptr<Component> c = component->clone_(*component);
      // The component copy constructor does not carry this over, and without it the copy could not
      // be copied in turn.
      c->clone_ = component->clone_;
      c->owner_ = copy;
      scope.Map(component.get(), c.get());
      copy->components_.push_back(std::move(c));
    }
  }
  // Runs once all objects and components are mapped, so a reference to something copied later
  // still finds its copy.
  scope.Apply();

  GameObject& placed = *root;
  Scene* scene = parent ? parent->scene_ : &creationScene();
  placed.parent_ = parent;
  placed.transform().Moved();
  if (parent) {
    parent->children_.push_back(std::move(root));
    parent->MarkTreeChanged();
  } else {
    scene->roots_.push_back(std::move(root));
  }
  placed.AssignScene(scene);
  placed.RefreshActive();
  // Skipped without a scene, and in a scene under construction, where ActivateScene wakes the tree
  // later.
  if (scene && scene != building_ && placed.activeInHierarchy()) WakeTree(placed);
  return placed;
}

void Engine::Destroy(Object& target, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    // The delay runs on scaled game time, so it stands still while the time scale is 0. Until it
    // is over the target is not marked and goes on running.
    delayedDestroys_.push_back({RefBase(&target), time_.time + delaySeconds});
    return;
  }
  if (target.destroying_) return;
  // Only the root of a template is refused; objects below it can be destroyed.
  if (auto* object = dynamic_cast<GameObject*>(&target);
      object && object->IsTemplate() && !object->parent_) {
    Log::Error("Cannot destroy the template '" + object->name + "'");
    return;
  }
  // Marked at once, so hooks stop and lookups pass it over for the rest of the frame, although it
  // is freed only in ProcessDestroys.
  target.destroying_ = true;
  TreeOf(target).MarkTreeChanged();
  pendingDestroys_.emplace_back(&target);
}

void Engine::ProcessDestroys() {
  for (auto& delayed : delayedDestroys_)
    if (delayed.at <= time_.time + 1e-6)
      if (Object* target = delayed.target.GetObject()) Destroy(*target);
  // Must use the same time test as the loop above: an entry kept by mistake would be asked for
  // again, and one dropped early would be lost. Entries whose target is already gone leave too.
  std::erase_if(delayedDestroys_, [this](const DelayedDestroy& d) {
    return d.at <= time_.time + 1e-6 || !d.target.GetObject();
  });
  // Destroying can ask for more; those go to the emptied list for the next round. Both
  // lists keep their room, so a frame that destroys things allocates nothing.
  while (!pendingDestroys_.empty()) {
    destroyBatch_.swap(pendingDestroys_);
    for (auto& ref : destroyBatch_)
      if (Object* target = ref.GetObject()) DestroyNow(*target);
    destroyBatch_.clear();
  }
}

void Engine::DestroyNow(Object& target) {
  if (auto* object = dynamic_cast<GameObject*>(&target))
    DestroyObjectNow(*object);
  else if (auto* component = dynamic_cast<Component*>(&target))
    DestroyComponentNow(*component);
}

void Engine::DestroyObjectNow(GameObject& object) {
  RefBase self(&object);
  // Switching the tree off first sends OnDisable ahead of OnDestroy.
  if (object.activeInHierarchy()) {
    object.activeInHierarchy_ = false;
    for (auto& child : object.children_) child->RefreshActive();
    DisableTree(object);
  }
  object.ForEachInTree([&](GameObject& o) { o.destroying_ = true; });
  const std::size_t first = CollectTree(object, true);
  const std::size_t end = visiting_.size();
  for (std::size_t i = first; i < end; ++i) {
    Component* c = Visited(i);
    if (!c) continue;
    c->destroying_ = true;
    c->StopAllCoroutines();
    if (c->awoken_) {
      // Cleared before OnDestroy, so the frame loops already pass this slot over; one that never
      // woke has no slot and gets no OnDestroy.
      live_[c->liveIndex_] = nullptr;
      slotsGone_ = true;
      c->OnDestroy();
    }
  }
  visiting_.resize(first);
  // Hooks have run since the object was last touched, so it is looked up again before its fields
  // are read.
  if (!self.GetObject()) return;
  if (object.parent_) object.parent_->MarkTreeChanged();
  auto& owners = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  // From the back: unloading a scene destroys its roots last first.
  auto it = std::find_if(owners.rbegin(), owners.rend(),
                         [&](const auto& owned) { return owned.get() == &object; });
  if (it == owners.rend()) return;
  // Taken out of the list before it dies, so destructors run when the list is whole again. The
  // next line turns the reverse iterator into a forward one to the same element.
  std::unique_ptr<GameObject> dying = std::move(*it);
  owners.erase(std::next(it).base());
}

void Engine::DestroyComponentNow(Component& component) {
  component.destroying_ = true;
  component.StopAllCoroutines();
  // The component may still owe an OnDisable, which has to come before OnDestroy.
  Disable(component);
  if (component.awoken_) {
    live_[component.liveIndex_] = nullptr;
    slotsGone_ = true;
    component.OnDestroy();
  }
  component.owner_->MarkTreeChanged();
  auto& list = component.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (it != list.end()) {
    std::unique_ptr<Component> dying = std::move(*it);
    list.erase(it);
  }
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects: '" + object.name + "'");
    return;
  }
  // The persistent scene is not in scenes_, so a Single load does not unload what is moved there.
  if (object.IsTemplate() || object.scene_ == persistentScene_.get()) return;
  auto& roots = object.scene_->roots_;
  auto it = std::find_if(roots.begin(), roots.end(),
                         [&](const auto& owned) { return owned.get() == &object; });
  if (it == roots.end()) return;
  std::unique_ptr<GameObject> moving = std::move(*it);
  roots.erase(it);
  persistentScene_->roots_.push_back(std::move(moving));
  object.AssignScene(persistentScene_.get());
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder, double loadSeconds) {
  // Registering a name again replaces its builder, and a negative load time counts as 0.
  sceneRegistry_[name] = {std::move(builder), std::max(0.0, loadSeconds)};
}

bool Engine::IsSceneRegistered(const std::string& name) const {
  return sceneRegistry_.contains(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                       bool immediate) {
  auto operation = std::make_shared<AsyncOperation>();
  operation->sceneName_ = name;
  operation->mode_ = mode;
  auto entry = sceneRegistry_.find(name);
  if (entry == sceneRegistry_.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
    // The caller still gets an operation, but it is not queued and so never becomes done.
    operation->known_ = false;
    return operation;
  }
  // Even an immediate load waits in the queue; its scene is built at the end of a frame and not
  // inside this call.
  operation->loadSeconds_ = immediate ? 0.0 : entry->second.loadSeconds;
  pendingLoads_.push_back(operation);
  return operation;
}

void Engine::ProcessSceneLoads(double realDelta) {
  // Loads run one after another, as a real engine streams them.
  while (!pendingLoads_.empty()) {
    // A held-back load whose caller let go of it (its loading screen was closed or unloaded)
    // can never be let through: dropped, it stops holding up every load behind it.
    if (!pendingLoads_.front()->allowSceneActivation && pendingLoads_.front().use_count() == 1) {
      pendingLoads_.erase(pendingLoads_.begin());
      continue;
    }
    auto operation = pendingLoads_.front();
    operation->elapsed_ += realDelta;
    // The frame's time counts for the first load only; the next one in line starts from 0, but can
    // still finish now if it needs no time.
    realDelta = 0.0;
    const double loaded =
        operation->loadSeconds_ > 0.0 ? operation->elapsed_ / operation->loadSeconds_ : 1.0;
    // Halfway through loading this reads 0.45. It stops at 0.9 until activation, which sets it to
    // 1.
    operation->progress_ = static_cast<float>(0.9 * std::min(1.0, loaded));
    if (loaded < 1.0 || !operation->allowSceneActivation) return;
    // Removed before activation because the hooks of the new scene may queue loads themselves; the
    // local pointer keeps the operation alive.
    pendingLoads_.erase(pendingLoads_.begin());
    ActivateScene(*operation);
  }
}

void Engine::ActivateScene(AsyncOperation& operation) {
  const SceneEntry& entry = sceneRegistry_.at(operation.sceneName_);
  if (operation.mode_ == LoadSceneMode::Single) {
    // The old scenes are torn down before the new one is built, so the two never run side by side
    // in Single mode.
    for (auto& scene : scenes_) UnloadScene(*scene);
    scenes_.clear();
  }
  scenes_.push_back(std::make_unique<Scene>(operation.sceneName_));
  Scene& scene = *scenes_.back();
  if (operation.mode_ == LoadSceneMode::Single) activeScene_ = &scene;
  // While this is set, new objects join this scene and none of them wake, so the builder can set
  // up references between them in any order.
  building_ = &scene;
  entry.builder(scene);
  building_ = nullptr;
  std::vector<RefBase> roots;
  for (auto& root : scene.roots_) {
    root->RefreshActive();
    roots.emplace_back(root.get());
  }
  // Every creation of the scene first, then every enable.
  std::vector<RefBase> components;
  for (auto& ref : roots)
    if (auto* root = static_cast<GameObject*>(ref.GetObject()))
      root->ForEachInTree(
          [&](GameObject& o) {
            for (auto& c : o.components_) components.emplace_back(c.get());
          },
          false);
  for (auto& ref : components)
    if (auto* c = static_cast<Component*>(ref.GetObject()); c && c->owner_->activeInHierarchy())
      Awaken(*c);
  for (auto& ref : components)
    if (auto* c = static_cast<Component*>(ref.GetObject())) Enable(*c);
  operation.progress_ = 1.0f;
  // Done only after each Awake and OnEnable of the scene has run, so code that waits for it finds
  // the scene awake.
  operation.done_ = true;
}

void Engine::UnloadScene(Scene& scene) {
  // Tested anew on each pass, because OnDestroy may add or remove roots.
  while (!scene.roots_.empty()) {
    GameObject& root = *scene.roots_.back();
    DestroyObjectNow(root);
    // Drops a root that is still in place after its destruction, without which the loop would not
    // end.
    if (!scene.roots_.empty() && scene.roots_.back().get() == &root) scene.roots_.pop_back();
  }
  if (activeScene_ == &scene) activeScene_ = nullptr;
}

// ---- lookups ----

GameObject* FindGameObject(const std::string& nameOrPath) {
  // "Canvas/Panel/Title" looks for a root called Canvas and asks it for the child "Panel/Title"; a
  // plain name matches at any depth. A root without that child does not end the search.
  const auto slash = nameOrPath.find('/');
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        if (found || object.IsDestroying()) return;
        if (slash == std::string::npos) {
          if (object.name == nameOrPath) found = &object;
        } else if (!object.parent() && object.name == nameOrPath.substr(0, slash)) {
          GameObject* child = object.FindChild(nameOrPath.substr(slash + 1));
          // The child search may return an inactive object, while this function finds active ones
          // only.
          if (child && child->activeInHierarchy()) found = child;
        }
      },
      false);
  return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> found;
  Engine::Current().ForEachObject(
      [&](GameObject& object) {
        if (object.tag == tag && !object.IsDestroying()) found.push_back(&object);
      },
      false);
  return found;
}

}  // namespace engine
