/*
 * Checks that the world poses Transform keeps between reads agree with poses worked out anew from
 * the local fields. FreshWorldMatrix is the reference and ExpectCachedPoseIsFresh compares the
 * two. The parameterised test runs each kind of write on three levels of a small Tree, and the
 * later tests cover pose versions, templates, late children and bodies moved by physics. Poses are
 * read before a write, since only a pose that is already cached can go stale.
 */
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/TestNames.h"

using namespace engine;

namespace {

// Single parts of a local field are read-only, so no write can pass the cached poses by.
template <class Field>
concept PartWritable = requires(Field& f) {
  // One way in is enough to count as writable: by member name here, or by index in the alternative
  // below.
  f.y = 1.0f;
}
|| requires(Field& f) { f[0] = 1.0f; };
template <class Field>
concept WholeWritable = requires(Field& f, const Field& other) {
  // Whole-field writes go through the operators of the field type, which is where a change can be
  // noticed. All three forms must compile.
  f = other;
  f += other;
  f *= 2.0f;
};
static_assert(!PartWritable<LocalVector> && !PartWritable<LocalRotation>);
// The plain glm::vec3 is the control: it proves that PartWritable can be true, so the refusals
// above do not come from an expression that fails for any type.
static_assert(PartWritable<glm::vec3> && WholeWritable<LocalVector>);

// The world matrix from the locals, multiplied down from the root: a reference that keeps
// nothing from one read to the next. The trees below use uniform scales, so it agrees with
// the per-axis composition of Transform.
glm::mat4 FreshWorldMatrix(const GameObject& object) {
  const Transform& t = object.transform();
  // Read from right to left: a point is scaled, then turned, then moved. Another order would give
  // a different matrix as soon as the object is both turned and moved.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(t.localPosition)) *
                          glm::mat4_cast(glm::quat(t.localRotation)) *
                          glm::scale(glm::mat4(1.0f), glm::vec3(t.localScale));
  // The parent goes on the left because the local matrix leads into the parent's space. For leaf
  // this unrolls to root * middle * leaf.
  return object.parent() ? FreshWorldMatrix(*object.parent()) * local : local;
}

// Compares all 16 elements; glm indexes the column first. The tolerance is there because two ways
// of composing the same pose can round differently.
void ExpectCachedPoseIsFresh(const GameObject& object) {
  SCOPED_TRACE(object.name);
  const glm::mat4 fresh = FreshWorldMatrix(object);
  const glm::mat4 cached = object.transform().localToWorldMatrix();
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) EXPECT_NEAR(cached[column][row], fresh[column][row], 1e-4f);
}

// root > middle > leaf, and a second root "other"; every pose turned, moved and scaled.
struct Tree {
  // References are initialised in the order of declaration, so a parent has to stand above its
  // children. Tree does not own the objects, and its end does not destroy them.
  GameObject& root = GameObject::Create("root");
  GameObject& middle = GameObject::Create("middle", &root);
  GameObject& leaf = GameObject::Create("leaf", &middle);
  GameObject& other = GameObject::Create("other");

  Tree() {
    Place(root, {1, 2, 3}, {0, 30, 0}, 2.0f);
    Place(middle, {0, 1, 4}, {10, 0, 20}, 0.5f);
    Place(leaf, {2, 0, -1}, {0, -45, 5}, 3.0f);
    Place(other, {-5, 0, 7}, {0, 0, 60}, 1.5f);
  }
  // Takes one number for the scale, which keeps it uniform as FreshWorldMatrix needs.
  static void Place(GameObject& object, glm::vec3 position, glm::vec3 euler, float scale) {
    object.transform().localPosition = position;
    object.transform().SetLocalEulerAngles(euler);
    object.transform().localScale = glm::vec3(scale);
  }
  std::vector<GameObject*> all() { return {&root, &middle, &leaf, &other}; }
  GameObject& Named(const std::string& name) {
    for (GameObject* object : all())
      if (object->name == name) return *object;
    // A mistyped target fails the test here rather than silently writing to some other object.
    throw std::invalid_argument(name);
  }
  void ReadAll() {
    // The result is dropped on purpose: the read is there to have the pose cached before something
    // changes.
    for (GameObject* object : all()) object->transform().WorldPose();
  }
};

struct WriteCase {
  std::string name;
  std::string target;
  // Gets the whole tree besides the target, for writes that need a second object, such as copying
  // a field from other or moving under it.
  std::function<void(Transform&, Tree&)> write;
};

// GoogleTest finds this by its name and argument types and uses it to print the parameter in
// messages.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name << " on " << c.target; }

class TransformWriteTest : public EngineTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(TransformWriteTest, EveryCachedPoseIsRightAfterTheWrite) {
  Tree tree;
  // Without this read there might be no cached pose yet, and a write that forgets to mark it out
  // of date would go unnoticed.
  tree.ReadAll();
  GetParam().write(tree.Named(GetParam().target).transform(), tree);
  // Looks at the whole tree and not just the target: children must follow, while parents and the
  // separate root must stay right.
  for (GameObject* object : tree.all()) ExpectCachedPoseIsFresh(*object);
  // And again after a second write on a pose that is already out of date.
  GetParam().write(tree.Named(GetParam().target).transform(), tree);
  for (GameObject* object : tree.all()) ExpectCachedPoseIsFresh(*object);
}

// Pairs 17 writes with three targets, 51 cases in all. The root has no parent, middle has both a
// parent and a child, and leaf has two ancestors.
std::vector<WriteCase> WriteCases() {
  std::vector<WriteCase> cases;
  const std::vector<std::pair<std::string, std::function<void(Transform&, Tree&)>>> writes = {
      {"assign position",
       [](Transform& t, Tree&) {
         t.localPosition = {4, -2, 9};
       }},
      {"add to position", [](Transform& t, Tree&) { t.localPosition += glm::vec3(1, 2, 3); }},
      {"subtract from position",
       [](Transform& t, Tree&) { t.localPosition -= glm::vec3(0, 1, 0); }},
      {"assign rotation",
       [](Transform& t, Tree&) {
         t.localRotation = Transform::Euler({20, 40, 60});
       }},
      {"multiply rotation",
       [](Transform& t, Tree&) {
         t.localRotation *= Transform::Euler({0, 15, 0});
       }},
      {"multiply scale", [](Transform& t, Tree&) { t.localScale *= 1.5f; }},
      {"divide scale", [](Transform& t, Tree&) { t.localScale /= 4.0f; }},
      {"copy another field",
       [](Transform& t, Tree& tree) { t.localPosition = tree.other.transform().localPosition; }},
      {"set world position",
       [](Transform& t, Tree&) {
         t.SetPosition({3, 3, 3});
       }},
      {"set world rotation",
       [](Transform& t, Tree&) {
         t.SetRotation(Transform::Euler({5, 80, 0}));
       }},
      {"set euler angles",
       [](Transform& t, Tree&) {
         t.SetEulerAngles({0, 120, 10});
       }},
      {"set local euler angles",
       [](Transform& t, Tree&) {
         t.SetLocalEulerAngles({30, 0, 0});
       }},
      {"translate",
       [](Transform& t, Tree&) {
         t.Translate({0, 0, 5});
       }},
      {"rotate",
       [](Transform& t, Tree&) {
         t.Rotate({0, 0, 90});
       }},
      {"look at",
       [](Transform& t, Tree&) {
         t.LookAt({20, 1, -3});
       }},
      {"reparent keeping world pose",
       [](Transform& t, Tree& tree) {
         // The test runs each write twice, so this one switches: the first call moves the object
         // under other, the second finds it there and makes it a root. Both calls thus change the
         // parent.
         t.gameObject().SetParent(t.parent() == &tree.other.transform() ? nullptr : &tree.other);
       }},
      {"reparent keeping local pose",
       [](Transform& t, Tree& tree) {
         // The last argument, false, selects keeping the local fields, so the world pose changes
         // with the new parent although no local field is written.
         t.gameObject().SetParent(t.parent() == &tree.other.transform() ? nullptr : &tree.other,
                                  false);
       }},
  };
  for (const auto& [name, write] : writes)
    for (const std::string target : {"root", "middle", "leaf"})
      cases.push_back({name, target, write});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Writes, TransformWriteTest, ::testing::ValuesIn(WriteCases()),
                         [](const ::testing::TestParamInfo<WriteCase>& param) {
                           // Test names may hold only letters, digits and underscores, and the
                           // write names contain spaces, so they pass through TestName.
                           return TestName(param.param.name, "_on_", param.param.target);
                         });

class TransformCacheTest : public EngineTest {};

TEST_F(TransformCacheTest, ReadsOfStillObjectsKeepThePoseAndMovesBelowDoNotTouchParents) {
  Tree tree;
  tree.ReadAll();
  const std::uint64_t root = tree.root.transform().poseVersion();
  const std::uint64_t middle = tree.middle.transform().poseVersion();
  const std::uint64_t leaf = tree.leaf.transform().poseVersion();
  tree.ReadAll();
  // A second read with no write in between must not count as a change.
  EXPECT_EQ(tree.leaf.transform().poseVersion(), leaf);

  // No pose is read between this write and the checks, so poseVersion() by itself has to show the
  // move, for leaf as well, whose own fields are untouched.
  tree.middle.transform().localPosition += glm::vec3(1, 0, 0);
  EXPECT_EQ(tree.root.transform().poseVersion(), root);
  EXPECT_NE(tree.middle.transform().poseVersion(), middle);
  EXPECT_NE(tree.leaf.transform().poseVersion(), leaf);
}

TEST_F(TransformCacheTest, CopiesOfATemplateAndObjectsMadeUnderAMovedParentArePlacedRight) {
  Tree tree;
  auto prefab = GameObject::CreateTemplate("prefab");
  auto& inner = GameObject::Create("inner", prefab.get());
  inner.transform().localPosition = {0, 0, 2};
  tree.ReadAll();

  // The copy is made after ReadAll, below three parents whose poses are already cached. Its child
  // sits five levels deep.
  GameObject& copy = Instantiate(*prefab, &tree.leaf);
  ExpectCachedPoseIsFresh(copy.GetChild(0));
  // Moves the top of the chain after the copy's child was read, so late is created under a parent
  // whose cached pose has just gone out of date.
  tree.root.transform().localPosition = {9, 9, 9};
  GameObject& late = GameObject::Create("late", &copy);
  late.transform().localPosition = {1, 1, 1};
  ExpectCachedPoseIsFresh(copy.GetChild(0));
  ExpectCachedPoseIsFresh(late);
}

TEST_F(TransformCacheTest, ChildrenOfABodyFollowWhatPhysicsWritesBack) {
  auto& ground = GameObject::Create("ground");
  ground.transform().localPosition = {0, -0.5f, 0};
  ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
  auto& body = GameObject::Create("body");
  body.transform().localPosition = {0, 4, 0};
  // The tilt makes the body turn as it lands, so the children are carried round as well as down.
  body.transform().SetEulerAngles({20, 0, 35});
  body.AddComponent<BoxCollider>();
  body.AddComponent<Rigidbody>();
  auto& mast = GameObject::Create("mast", &body);
  mast.transform().localPosition = {0, 1, 0};
  auto& flag = GameObject::Create("flag", &mast);
  flag.transform().localPosition = {0.5f, 0.5f, 0};
  const glm::vec3 start = flag.transform().position();

  for (int frame = 0; frame < 90; ++frame) {
    // Steps a single frame at a time, so that each pose written by physics meets a child pose
    // cached in the frame before.
    Frames(1);
    ExpectCachedPoseIsFresh(flag);
  }
  EXPECT_LT(body.transform().position().y, 1.0f);  // it fell and landed
  // Keeps the loop above from passing merely because nothing moved.
  EXPECT_GT(glm::distance(flag.transform().position(), start), 1.0f);
}

TEST_F(TransformCacheTest, AnInterpolatedBodyPlacesItsChildrenEveryFrame) {
  auto& body = GameObject::Create("body");
  body.transform().localPosition = {0, 10, 0};
  body.AddComponent<BoxCollider>();
  body.AddComponent<Rigidbody>().SetInterpolation(RigidbodyInterpolation::Interpolate);
  auto& child = GameObject::Create("child", &body);
  child.transform().localPosition = {0, 2, 0};
  for (int frame = 0; frame < 30; ++frame) {
    // Thirty frames of 1/144 s make about 0.21 s, a short fall. The last check therefore asks only
    // that the child is below its starting height, 10 + 2 = 12.
    Frames(1, 1.0f / 144.0f);
    ExpectCachedPoseIsFresh(child);
  }
  EXPECT_LT(child.transform().position().y, 12.0f);
}

}  // namespace
