/*
 * Checks which copy of a singleton component stays registered when several exist, in one scene,
 * across scene loads, and when a lookup comes before the copy's own Awake. The rule under test is
 * that the first registered copy wins and a later one loses only its component, not its object.
 * Surplus components disappear with the next frame, so the tests run a frame before counting
 * copies.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "foundation/DontDestroyOnLoadInstance.h"
#include "foundation/Singleton.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

class Wallet : public game::Singleton<Wallet> {};

// Asks for the singleton while its scene is still waking, before the singleton's own Awake.
class EarlyCaller : public engine::Component {
 public:
  Wallet* seen = nullptr;

 protected:
  void Awake() override { seen = Wallet::Instance(); }
};

class SingletonTest : public EngineTest {
 protected:
  static Wallet& AddWallet(const std::string& name, bool persistent, GameObject* parent = nullptr) {
    // Set up switched off, as a scene object is, so the flag is in place when it wakes.
    GameObject& object = GameObject::Create(name, parent);
    object.SetActive(false);
    auto& wallet = object.AddComponent<Wallet>();
    wallet.dontDestroyOnLoad = persistent;
    object.SetActive(true);
    return wallet;
  }

  // Being persistent means living in the engine's separate persistent scene, which loading another
  // scene doesn't clear.
  static bool IsPersistent(const GameObject& object) {
    return object.scene() == &engine::SceneManager::PersistentScene();
  }
};

TEST_F(SingletonTest, SecondCopyLosesItsComponentButKeepsItsObject) {
  Wallet& first = AddWallet("first", false);
  Wallet& second = AddWallet("second", false);
  // Taken before the frame, because the second component is destroyed during it and its reference
  // is dead from then on.
  GameObject& secondObject = second.gameObject();
  Frames(1);

  EXPECT_EQ(Wallet::Instance(), &first);
  EXPECT_EQ(secondObject.GetComponent<Wallet>(), nullptr);
  EXPECT_EQ(engine::FindGameObject("second"), &secondObject);
  EXPECT_EQ(engine::FindObjectsOfType<Wallet>().size(), 1u);
}

// The second copy starts as a child of holder. Only a root can move to the persistent scene, so it
// is detached, and that happens even though its component is then removed as a duplicate.
TEST_F(SingletonTest, BothCopiesMarkedPersistentBothObjectsSurviveAsRoots) {
  GameObject& holder = GameObject::Create("holder");
  Wallet& first = AddWallet("first", true);
  GameObject& second = AddWallet("second", true, &holder).gameObject();
  Frames(1);

  EXPECT_TRUE(IsPersistent(first.gameObject()));
  EXPECT_TRUE(IsPersistent(second));
  EXPECT_EQ(second.parent(), nullptr);
  EXPECT_EQ(second.GetComponent<Wallet>(), nullptr);
  EXPECT_EQ(Wallet::Instance(), &first);
}

TEST_F(SingletonTest, ReloadedScenesWithCopiesKeepTheFirstPersistentInstance) {
  engine::SceneManager::Register("MainMenu", [](engine::Scene&) { AddWallet("wallet", true); });
  engine::SceneManager::Register("GamePlay", [](engine::Scene&) { GameObject::Create("level"); });
  engine::SceneManager::LoadScene("MainMenu");
  Frames(1);
  Wallet* first = engine::FindObjectOfType<Wallet>();
  ASSERT_NE(first, nullptr);

  // No lookup in between: each returning copy must still find the first one registered.
  for (const char* scene : {"GamePlay", "MainMenu", "GamePlay", "MainMenu", "MainMenu"}) {
    engine::SceneManager::LoadScene(scene);
    Frames(2);
  }

  EXPECT_EQ(engine::FindObjectsOfType<Wallet>().size(), 1u);
  EXPECT_EQ(Wallet::Instance(), first);
}

TEST_F(SingletonTest, DestroyingTheRegisteredOneLetsTheNextCopyTakeOver) {
  Wallet& first = AddWallet("first", false);
  GameObject& spare = GameObject::Create("spare");
  // Off before the component is added, so this copy never wakes beside the first and isn't removed
  // as a duplicate. Once the first is destroyed, waking it registers it.
  spare.SetActive(false);
  Wallet& second = spare.AddComponent<Wallet>();
  ASSERT_EQ(Wallet::Instance(), &first);

  engine::Destroy(first.gameObject());
  Frames(1);
  EXPECT_EQ(Wallet::Instance(), nullptr);  // the only other copy is switched off

  spare.SetActive(true);
  Frames(1);
  EXPECT_EQ(Wallet::Instance(), &second);
  EXPECT_EQ(spare.GetComponent<Wallet>(), &second);
}

TEST_F(SingletonTest, InstanceFindsTheFirstActiveCopyBeforeItWakes) {
  engine::SceneManager::Register("MainMenu", [](engine::Scene&) {
    // The caller is created first, so its Awake runs before that of the wallet it asks for. The
    // lookup has to skip the switched-off wallet although that one comes earlier.
    GameObject::Create("caller").AddComponent<EarlyCaller>();
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Wallet>();
    GameObject::Create("shown").AddComponent<Wallet>();
  });
  // A lookup that finds nothing must not be remembered, or the wallets loaded next would stay
  // unseen.
  EXPECT_EQ(Wallet::Instance(), nullptr);

  engine::SceneManager::LoadScene("MainMenu");
  Frames(2);

  GameObject* shown = engine::FindGameObject("shown");
  ASSERT_NE(shown, nullptr);
  Wallet* expected = shown->GetComponent<Wallet>();
  ASSERT_NE(expected, nullptr);  // registered by the lookup, so its own Awake kept it
  EXPECT_EQ(engine::FindObjectOfType<EarlyCaller>()->seen, expected);
  EXPECT_EQ(Wallet::Instance(), expected);
}

// The menu object is the control: it goes with its scene, which shows that the change of scene
// really cleared what wasn't kept.
TEST_F(SingletonTest, DontDestroyOnLoadInstanceKeepsItsObjectThroughSceneChanges) {
  engine::SceneManager::Register("MainMenu", [](engine::Scene&) {
    GameObject::Create("music").AddComponent<game::DontDestroyOnLoadInstance>();
    GameObject::Create("menu");
  });
  engine::SceneManager::Register("GamePlay", [](engine::Scene&) { GameObject::Create("level"); });
  engine::SceneManager::LoadScene("MainMenu");
  Frames(1);
  engine::SceneManager::LoadScene("GamePlay");
  Frames(1);

  EXPECT_NE(engine::FindGameObject("music"), nullptr);
  EXPECT_EQ(engine::FindGameObject("menu"), nullptr);
}

}  // namespace
