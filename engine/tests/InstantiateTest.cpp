// Instantiate: the whole subtree is copied with its components' field values; references into
// the template point into the copy, others are kept; the copy's active and enabled states are
// the template's, and it wakes only once it is complete.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "Recorder.h"
#include "engine/storage/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/RecordFieldCopy.h"
#include "engine/core/TypeRegistry.h"

namespace engine::testing {
namespace {

// A component with one field for each way of referring to something: an object, another component,
// a transform and a list. Each has to be redirected on its own when a template is copied.
struct Linker : MonoBehaviour {
    Ref<GameObject> target;
    Ref<Linker> buddy;
    Ref<Transform> place;
    std::vector<Ref<GameObject>> list;
    int count = 0;
    // Left out of the registration below, so it is not copied. The -1 marks that Awake has not
    // run, and in a copy only Awake can change it.
    int countSeenInAwake = -1;
    void Awake() override { countSeenInAwake = count; }
};

// Has no ENGINE_REGISTER on purpose; registering it would defeat the test that expects it to be
// left out of a copy.
struct Unregistered : MonoBehaviour {};

// A record held by value, with references of its own.
struct Look {
    Ref<GameObject> shown;
    Ref<GameObject> elsewhere;
    int size = 0;
};
// Writes the record by its registered fields, with the resolver in force at the time of the call
// handling its references. The result of Find is dereferenced unchecked, so Look must be
// registered before this runs.
void to_json(Json& j, const Look& look) {
    j = TypeRegistry::ToJson(*TypeRegistry::Find<Look>(), &look, TypeRegistry::CurrentResolver());
}
// The counterpart of to_json: it fills the registered fields of an existing record, under the same
// condition that Look is registered.
void from_json(const Json& j, Look& look) {
    TypeRegistry::FromJson(*TypeRegistry::Find<Look>(), &look, j, TypeRegistry::CurrentResolver());
}

// Holds its references one level down, inside a record, where a copy that redirected only direct
// Ref fields would miss them.
struct Row : MonoBehaviour {
    Look look;
};

// An asset that can refer to itself, the smallest case of a reference into the template where
// there is no game object.
struct Settings : ScriptableObject {
    int level = 0;
    Ref<Settings> self;
};

}  // namespace

// Only fields listed here are carried into a copy. countSeenInAwake is absent so that a test can
// tell a copied value from one set by Awake.
ENGINE_REGISTER(Linker, "Tests.Linker", MonoBehaviour) {
    type.Field("target", &Linker::target)
        .Field("buddy", &Linker::buddy)
        .Field("place", &Linker::place)
        .Field("list", &Linker::list)
        .Field("count", &Linker::count);
}

// The body is empty because no field has to be copied, but the registration is still needed:
// without it Instantiate would leave the component out with an error.
ENGINE_REGISTER(Recorder, "Tests.Recorder", MonoBehaviour) {}

// Look is a plain record, so it is registered without a base type.
ENGINE_REGISTER(Look, "Tests.Look") {
    type.Field("shown", &Look::shown).Field("elsewhere", &Look::elsewhere).Field("size", &Look::size);
}
}  // namespace engine::testing
// Stands at global scope, which is why the namespace is closed before it and opened again after
// it, and why Look is named in full.
ENGINE_RECORD_FIELD_COPY(engine::testing::Look);
namespace engine::testing {
ENGINE_REGISTER(Row, "Tests.Row", MonoBehaviour) { type.Field("look", &Row::look); }

ENGINE_REGISTER(Settings, "Tests.Settings", ScriptableObject) {
    type.Field("level", &Settings::level).Field("self", &Settings::self);
}

namespace {

// Builds the same template for each test. Tests that need more add it to root before copying.
class InstantiateTest : public EngineFixture {
protected:
    // Template: Root(Linker) with child Child(Linker); Outside is not part of it.
    void SetUp() override {
        // The base comes first, since the objects below need a running engine.
        EngineFixture::SetUp();
        outside = GameObject::Create("Outside");
        root = GameObject::Create("Root");
        root->set_tag("Enemy");
        root->set_layer(3);
        child = GameObject::Create("Child");
        child->transform()->SetParent(root->transform());
        child->transform()->set_localPosition({0, 1, 0});
        rootLinker = root->AddComponent<Linker>();
        childLinker = child->AddComponent<Linker>();
        // The references run both ways: the root points down at the child's object, component and
        // transform, and the child points back up at the root's component. The list mixes a target
        // inside the template with one outside it.
        rootLinker->target = child;
        rootLinker->buddy = childLinker;
        rootLinker->place = child->transform();
        rootLinker->list = {Ref<GameObject>(child), Ref<GameObject>(outside)};
        // Set after AddComponent, when the root's own Awake has already run and seen 0. A copy
        // that sees 7 in Awake must therefore have had its fields filled first.
        rootLinker->count = 7;
        childLinker->target = outside;
        childLinker->buddy = rootLinker;
    }
    GameObject* outside = nullptr;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    Linker* rootLinker = nullptr;
    Linker* childLinker = nullptr;
};

TEST_F(InstantiateTest, CopiesTheSubtreeAndRedirectsReferencesIntoIt) {
    GameObject* copy = Object::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // Only the top object of the copy gets the suffix; the child keeps its plain name.
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copyChild->name(), "Child");
    EXPECT_EQ(copyChild->transform()->localPosition(), (Vector3{0, 1, 0}));

    auto* l = copy->GetComponent<Linker>();
    auto* cl = copyChild->GetComponent<Linker>();
    // Both pointers are dereferenced below, so a missing component ends the test here.
    ASSERT_TRUE(l && cl);
    EXPECT_NE(l, rootLinker);
    EXPECT_EQ(l->target.get(), copyChild);
    EXPECT_EQ(l->buddy.get(), cl);
    EXPECT_EQ(l->place.get(), copyChild->transform());
    EXPECT_EQ(l->list[0].get(), copyChild);
    EXPECT_EQ(l->list[1].get(), outside) << "outside the template: kept";
    EXPECT_EQ(l->count, 7);
    EXPECT_EQ(l->countSeenInAwake, 7) << "fields are copied before Awake";
    EXPECT_EQ(cl->target.get(), outside);
    EXPECT_EQ(cl->buddy.get(), l);
    EXPECT_EQ(rootLinker->target.get(), child) << "the template is untouched";
    EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, ReferencesInsideRecordsPointIntoTheCopyToo) {
    auto* row = root->AddComponent<Row>();
    // Filled in member order: shown is inside the template, elsewhere is outside it, and size is
    // 3.
    row->look = {child, outside, 3};
    GameObject* copy = Object::Instantiate(root);
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    const auto* copied = copy->GetComponent<Row>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->look.shown.get(), copyChild);
    EXPECT_EQ(copied->look.elsewhere.get(), outside) << "outside the template: kept";
    EXPECT_EQ(copied->look.size, 3);
    EXPECT_EQ(row->look.shown.get(), child) << "the template is untouched";
}

TEST_F(InstantiateTest, ActiveAndEnabledStatesComeFromTheTemplate) {
    Journal::Get().Reset();
    root->AddComponent<Recorder>()->set_enabled(false);
    root->SetActive(false);
    // Throws away what the template itself noted while it was set up, so that later entries can
    // only come from the copy.
    Journal::Get().Take();
    GameObject* copy = Object::Instantiate(root);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Journal::Get().Take().empty()) << "an inactive copy stays asleep";
    copy->SetActive(true);
    // Activation brings Awake but no OnEnable, because the copied component is disabled like its
    // template.
    EXPECT_EQ(Journal::Get().Take(), (std::vector<std::string>{"Root(Clone).Awake"}));
    EXPECT_FALSE(copy->GetComponent<Recorder>()->enabled());
    // The journal is shared by all tests and this fixture does not clear it.
    Journal::Get().Reset();
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAnError) {
    root->AddComponent<Unregistered>();
    LogCapture log;
    GameObject* copy = Object::Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    // One component that can't be copied does not stop the others on the same object.
    EXPECT_NE(copy->GetComponent<Linker>(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Unregistered"));
}

TEST_F(InstantiateTest, ComponentTemplateGivesTheMatchingComponentOfTheCopy) {
    // Given a component, Instantiate copies the whole object that holds it and returns the
    // component's counterpart in the copy. Here the template is Child alone, so Root counts as
    // outside and the reference to it is kept.
    Linker* copied = Object::Instantiate(childLinker);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->gameObject()->name(), "Child(Clone)");
    EXPECT_EQ(copied->gameObject()->transform()->parent(), nullptr);
    EXPECT_EQ(copied->transform()->position(), (Vector3{0, 1, 0})) << "without a parent: the world pose";
    EXPECT_EQ(copied->buddy.get(), rootLinker) << "its parent was outside this template";
}

TEST_F(InstantiateTest, ParentAndPoseOptions) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->set_position({10, 0, 0});
    // With only a parent given, the local pose is kept: (0, 1, 0) under a holder at x 10, which
    // puts the copy at (10, 1, 0) in the world.
    GameObject* local = Object::Instantiate(child, holder->transform());
    EXPECT_EQ(local->transform()->parent(), holder->transform());
    EXPECT_EQ(local->transform()->localPosition(), (Vector3{0, 1, 0}));
    // The extra true keeps the world pose instead, so the copy stays at (0, 1, 0) although its
    // parent is at x 10.
    GameObject* world = Object::Instantiate(child, holder->transform(), true);
    EXPECT_EQ(world->transform()->position(), (Vector3{0, 1, 0}));
    // A pose passed in is a world pose even when a parent is given: the position reads back as (1,
    // 2, 3), not moved by the holder's 10.
    GameObject* posed = Instantiate(root, Vector3{1, 2, 3}, Quaternion::Euler(0, 90, 0), holder->transform());
    EXPECT_EQ(posed->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_LT(Quaternion::Angle(posed->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(posed->transform()->parent(), holder->transform());
    EXPECT_EQ(holder->transform()->childCount(), 3);
}

TEST_F(InstantiateTest, SettingsAssetsAreCopiedFieldByField) {
    auto* original = ScriptableObject::CreateInstance<Settings>();
    original->set_name("Tuning");
    original->level = 4;
    // The asset is its own template, so this reference points into it and must end up at the copy.
    original->self = original;
    auto* copy = Object::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name(), "Tuning(Clone)");
    EXPECT_EQ(copy->level, 4);
    EXPECT_EQ(copy->self.get(), copy);
}

TEST_F(InstantiateTest, ANullTemplateIsRefused) {
    LogCapture log;
    // The cast gives the null a type, which a bare nullptr lacks.
    EXPECT_EQ(Object::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "null"));
}

}  // namespace
}  // namespace engine::testing
