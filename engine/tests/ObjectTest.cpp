// Objects and handles: a destroyed object reads absent wherever a handle to it is kept, the
// registry's walk order and safety, lookups by type, name, path and tag, components by type name,
// and messages sent by name.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "Recorder.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

// Exercises object lifetime and the ways of finding objects. Tests build small hierarchies, then
// destroy, deactivate or message parts of them and compare the lookups with lists worked out by
// hand. Destroy takes effect when a frame is stepped, DestroyImmediate at once, and several tests
// depend on that difference. The journal and one static handle outlive a single test, so the first
// is reset before each test and the second at the end of the test that uses it.
class ObjectTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal::Get().Reset();
    }
};

// Keeps a handle inside a component, one of the kinds of storage compared below.
struct Holder : MonoBehaviour {
    Ref<GameObject> target;
};

Ref<GameObject> staticHandle;

TEST_F(ObjectTest, DestroyedObjectsReadAbsentInEveryKindOfStorage) {
    GameObject* doomed = GameObject::Create("Doomed");
    auto* holder = GameObject::Create("Holder")->AddComponent<Holder>();
    holder->target = doomed;
    staticHandle = doomed;
    // The second entry refers to the transform, to show that an object's components go absent
    // along with it.
    std::vector<Ref<Object>> list{Ref<Object>(doomed), Ref<Object>(doomed->transform())};
    Ref<GameObject> copy = holder->target;
    Event<int> event;
    int calls = 0;
    // The subscription is tied to the doomed object, so its death must end it without an explicit
    // unsubscribe.
    event.Subscribe(doomed, [&](int) { ++calls; });
    event.Raise(1);

    // Destruction waits for the end of the frame, so the handle still reads present until Step has
    // run.
    Object::Destroy(doomed);
    EXPECT_TRUE(holder->target) << "present until the end of the frame";
    Step();
    EXPECT_FALSE(holder->target);
    EXPECT_EQ(holder->target.get(), nullptr);
    EXPECT_FALSE(staticHandle);
    EXPECT_FALSE(list[0]);
    EXPECT_FALSE(list[1]) << "its components went with it";
    EXPECT_TRUE(copy == holder->target) << "handles to one dead object stay equal";
    EXPECT_TRUE(copy == nullptr);
    // The handler must not run again: the count stays at 1 from the first raise, and the dead
    // owner's subscription is gone from the event.
    event.Raise(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);
    // This handle has static lifetime, so it is emptied here and not carried into later tests.
    staticHandle.reset();
}

TEST_F(ObjectTest, InstanceIdsAreUniqueAndNeverReused) {
    GameObject* a = GameObject::Create("A");
    const int64_t first = a->GetInstanceID();
    EXPECT_NE(a->transform()->GetInstanceID(), first);
    Object::DestroyImmediate(a);
    GameObject* b = GameObject::Create("B");
    // B is created after A is gone. A larger id shows that ids keep rising, so a stale one can't
    // come to mean a new object.
    EXPECT_GT(b->GetInstanceID(), first);
    EXPECT_EQ(b->GetType(), TypeRegistry::Find("Engine.GameObject"));
}

// The changes happen inside the walk's own callback, which is where a registry that moved its
// entries would skip objects or visit dead ones.
TEST_F(ObjectTest, RegistryWalkSkipsObjectsAddedAndRemovedDuringIt) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 100; ++i) made.push_back(GameObject::Create("O" + std::to_string(i)));
    std::vector<std::string> visited;
    ObjectRegistry::ForEach([&](Object* o) {
        auto* go = dynamic_cast<GameObject*>(o);
        // The registry also holds components, such as each object's transform, so these are passed
        // over.
        if (!go) return;
        visited.push_back(go->name());
        // While visiting O1, the objects O2 to O89 are destroyed and one is added. The walk should
        // go on straight to O90.
        if (go->name() == "O1") {
            Object::DestroyImmediate(made[2]);
            for (int i = 3; i < 90; ++i) Object::DestroyImmediate(made[i]);  // enough to want compaction
            GameObject::Create("Late");
        }
    });
    // O0, O1 and O90 to O99 make 12. The object created during the walk is not visited, but the
    // search afterwards finds it as the 13th.
    EXPECT_EQ(visited.size(), 12u);
    EXPECT_EQ(visited[2], "O90");
    EXPECT_EQ(std::count(visited.begin(), visited.end(), "Late"), 0);
    EXPECT_EQ(Object::FindObjectsOfType<GameObject>().size(), 13u);
}

TEST_F(ObjectTest, FindObjectsOfTypeInCreationOrderInactiveOnlyWhenAsked) {
    auto* a = MakeRecorder("A");
    auto* b = MakeRecorder("B");
    auto* c = MakeRecorder("C", b->transform());
    // C is below B, so it becomes inactive as well without being switched off itself.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Object::FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a}));
    EXPECT_EQ(Object::FindObjectsOfType<Recorder>(true), (std::vector<Recorder*>{a, b, c}));
    EXPECT_EQ(Object::FindObjectOfType<MonoBehaviour>(), a);
    Object::DestroyImmediate(a->gameObject());
    // Only the inactive B and C are left, so a plain search finds nothing until inactive objects
    // are asked for.
    EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Recorder>(true), b);
}

// A base and a derived class without members, used to tell an exact match from a match through the
// base.
struct Marker : MonoBehaviour {};
struct Special : Marker {};

// The tree is Root (m0, m0b) with children A (s1) and Hidden (m3). A1 (m2) is below A, and Deep
// (m4) below Hidden, which is inactive along with its child. Only s1 is a Special.
TEST_F(ObjectTest, ComponentLookupsOverTheHierarchyWithAndWithoutInactiveObjects) {
    auto make = [](const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        return go;
    };
    GameObject* root = make("Root", nullptr);
    auto* m0 = root->AddComponent<Marker>();
    auto* m0b = root->AddComponent<Marker>();
    GameObject* a = make("A", root);
    auto* s1 = a->AddComponent<Special>();
    GameObject* a1 = make("A1", a);
    auto* m2 = a1->AddComponent<Marker>();
    GameObject* hidden = make("Hidden", root);
    auto* m3 = hidden->AddComponent<Marker>();
    auto* m4 = make("Deep", hidden)->AddComponent<Marker>();
    GameObject* deep = m4->gameObject();
    hidden->SetActive(false);
    m0->set_enabled(false);  // disabled components are still found

    using Markers = std::vector<Marker*>;
    EXPECT_EQ(root->GetComponent<Marker>(), m0);
    EXPECT_EQ(root->GetComponents<Marker>(), (Markers{m0, m0b}));
    EXPECT_EQ(a->GetComponent<Marker>(), s1) << "a derived type answers for its base";
    EXPECT_EQ(root->GetComponent<Special>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Special>(), s1);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(), (Markers{m0, m0b, s1, m2}));
    // The order is depth first, a parent before its children: m2 under A comes before m3, although
    // Hidden is closer to the root.
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true), (Markers{m0, m0b, s1, m2, m3, m4}));
    // The search starts at the object itself, and being inactive hides its own component too
    // unless inactive ones are asked for.
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(hidden->GetComponentInChildren<Marker>(true), m3);
    EXPECT_EQ(deep->GetComponentInParent<Marker>(), m0) << "inactive objects on the way are passed over";
    EXPECT_EQ(deep->GetComponentInParent<Marker>(true), m4);
    EXPECT_EQ(m2->GetComponentInParent<Special>(), s1);
    // Going upwards, the nearest object comes first, and components on one object keep the order
    // they were added in.
    EXPECT_EQ(a1->GetComponentsInParent<Marker>(), (Markers{m2, s1, m0, m0b}));

    // The same question was answered with s1 a moment ago, so the lookup must not return an answer
    // remembered from before the removal.
    Object::DestroyImmediate(s1);
    EXPECT_EQ(m2->GetComponentInParent<Special>(), nullptr);
    Marker* found = nullptr;
    // A failed lookup is reported by the return value. The component type wanted is taken from the
    // pointer passed in.
    EXPECT_FALSE(a->TryGetComponent(found));
    EXPECT_TRUE(a1->TryGetComponent(found));
    EXPECT_EQ(found, m2);
}

// Many more classes than a lookup's first table holds: each still answers rightly for a base
// it has and one it has not, however often it is asked.
template <int N>
struct Numbered : std::conditional_t<N % 3 == 0, Marker, MonoBehaviour> {};

// Each number gives a class of its own. The braced list is evaluated left to right, so entry i is
// the component of class i, which the i % 3 check below relies on.
template <int... N>
std::vector<Component*> AddNumbered(GameObject* go, std::integer_sequence<int, N...>) {
    return {go->AddComponent<Numbered<N>>()...};
}

TEST_F(ObjectTest, LookupsStayRightOverHundredsOfClasses) {
    GameObject* go = GameObject::Create("Many");
    const std::vector<Component*> all = AddNumbered(go, std::make_integer_sequence<int, 300>{});
    // The first round asks about each class for the first time, and the later two repeat the
    // questions, so answers must not change once many classes have been seen.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(ComponentAs<Marker>(all[i]) != nullptr, i % 3 == 0);
            // The language's own cast serves as the reference for the engine's lookup.
            EXPECT_EQ(ComponentAs<MonoBehaviour>(all[i]), dynamic_cast<MonoBehaviour*>(all[i]));
            EXPECT_EQ(ComponentAs<Special>(all[i]), nullptr);
        }
    }
    // The multiples of 3 from 0 to 297 are 100 classes.
    EXPECT_EQ(go->GetComponents<Marker>().size(), 100u);
}

// Hidden carries the same tag as Hero, so a tag search that overlooked the active state would
// return two objects.
TEST_F(ObjectTest, FindByNamePathAndTagSeesActiveObjectsOnly) {
    GameObject* root = GameObject::Create("World");
    GameObject* hero = GameObject::Create("Hero");
    hero->transform()->SetParent(root->transform());
    hero->set_tag("Player");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->set_tag("Player");
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::Find("Hero"), hero);
    // A path names parent before child, with or without a leading slash. The reversed path must
    // find nothing, so the order of the names matters.
    EXPECT_EQ(GameObject::Find("World/Hero"), hero);
    EXPECT_EQ(GameObject::Find("/World/Hero"), hero);
    EXPECT_EQ(GameObject::Find("Hero/World"), nullptr);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), hero);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{hero}));
    EXPECT_TRUE(hero->transform()->CompareTag("Player"));
}

TEST_F(ObjectTest, AddComponentByTypeNameAndItsErrors) {
    GameObject* go = GameObject::Create("A");
    LogCapture log;
    EXPECT_EQ(go->AddComponent("No.Such.Type"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "No.Such.Type"));
    EXPECT_EQ(go->AddComponent("Engine.MonoBehaviour"), nullptr) << "abstract";
    EXPECT_EQ(go->AddComponent("Engine.GameObject"), nullptr) << "not a component";
    EXPECT_EQ(go->AddComponent<Transform>(), nullptr) << "one transform per object";
    // The one component is the transform the object was created with. Each of the four refused
    // additions logged one error and left nothing behind.
    EXPECT_EQ(go->components().size(), 1u);
    EXPECT_EQ(log.Count(LogType::Error), 4u);

    // The refusal is checked after a frame, since Destroy is deferred. The transform has to remain
    // on its object.
    Object::Destroy(go->transform());
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "Transform can't be destroyed"));
    EXPECT_NE(go->transform(), nullptr);
}

// Registers its handlers in the constructor, so they are there as soon as the component exists.
// One takes no argument, the other expects an int.
struct Listener : MonoBehaviour {
    std::vector<std::string> heard;
    Listener() {
        RegisterMessage("Ping", [this] { heard.push_back("Ping"); });
        RegisterMessage("Hit", [this](const MessageArg& a) {
            heard.push_back("Hit " + std::to_string(std::get<int>(a)));
        });
    }
};

TEST_F(ObjectTest, SendMessageReachesBehavioursThatHaveTheMethod) {
    GameObject* parent = GameObject::Create("P");
    auto* onParent = parent->AddComponent<Listener>();
    auto* disabled = parent->AddComponent<Listener>();
    disabled->set_enabled(false);
    GameObject* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* onChild = child->AddComponent<Listener>();
    GameObject* hidden = GameObject::Create("H");
    hidden->transform()->SetParent(parent->transform());
    auto* onHidden = hidden->AddComponent<Listener>();
    hidden->SetActive(false);

    // SendMessage goes to the behaviours on this one object and not to its children.
    // BroadcastMessage below goes down the hierarchy too.
    parent->SendMessage("Hit", 3);
    EXPECT_EQ(onParent->heard, (std::vector<std::string>{"Hit 3"}));
    EXPECT_EQ(disabled->heard, (std::vector<std::string>{"Hit 3"})) << "disabled behaviours receive messages";
    EXPECT_TRUE(onChild->heard.empty());
    parent->BroadcastMessage("Ping");
    // Only the broadcast is in the list, which also confirms that the earlier "Hit" never came to
    // the child.
    EXPECT_EQ(onChild->heard, (std::vector<std::string>{"Ping"}));
    EXPECT_TRUE(onHidden->heard.empty()) << "inactive objects get none";

    LogCapture log;
    // The child has a listener, but none of its handlers goes by this name. A message that nobody
    // takes is logged as an error.
    child->SendMessage("Unknown");
    EXPECT_TRUE(log.Contains(LogType::Error, "Unknown"));
}

TEST_F(ObjectTest, EveryWholeRegistrySearchIsCounted) {
    GameObject* go = GameObject::Create("Target");
    go->set_tag("Finish");
    go->AddComponent<Recorder>();
    // The counter is compared with its value here, because searches made earlier may already be in
    // it.
    const uint64_t before = ObjectRegistry::SearchCount();
    Object::FindObjectOfType<Recorder>();
    Object::FindObjectsOfType<Recorder>();
    GameObject::Find("Target");
    GameObject::FindWithTag("Finish");
    GameObject::FindGameObjectsWithTag("Finish");
    // One for each of the five calls above, whether it returns a single object or a list.
    EXPECT_EQ(ObjectRegistry::SearchCount() - before, 5u);
    go->GetComponent<Recorder>();
    go->transform()->Find("none");
    EXPECT_EQ(ObjectRegistry::SearchCount() - before, 5u) << "lookups on one object search no registry";
}

}  // namespace
}  // namespace engine::testing
