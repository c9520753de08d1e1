/*
 * Tests helpers that act on whole object trees: setting layers, clearing children, stripping
 * components, and finding or adding a component by type. The tree tests include inactive objects,
 * which a search limited to active ones would miss. Destruction takes effect with the frame, so
 * those tests step before they look at what is left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "SceneHelpersFixture.h"
#include "UtilitiesFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tests/UIFixture.h"
#include "foundation/util/HierarchyUtils.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using ::testing::ElementsAre;

TEST_F(SceneHelpersTest, LayersReachInactiveDescendantsAndDestroyChildrenKeepsTheKeepList) {
    GameObject* root = GameObject::Create("Root");
    GameObject* keep = Child(root, "Keep");
    GameObject* hidden = Child(root, "Hidden");
    GameObject* grandchild = Child(hidden, "Grandchild");
    hidden->SetActive(false);
    HierarchyUtils::SetLayerRecursively(root, 5);
    for (GameObject* go : {root, keep, hidden, grandchild}) EXPECT_EQ(go->layer(), 5) << go->name();

    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle and
    // could not be tested.
    const engine::Ref<GameObject> gone = hidden;
    HierarchyUtils::DestroyChildren(root, {keep});
    Step();
    EXPECT_FALSE(gone);
    ASSERT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject(), keep);
}

TEST_F(SceneHelpersTest, StripComponentsLeavesTransformsAndTheKeptTypesOnly) {
    engine::testing::LogCapture log;
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<engine::MeshFilter>();
    crate->AddComponent<engine::BoxCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    GameObject* anchor = GameObject::Create("Anchor");
    // A joint needs the rigidbody on its own object, so the order of removal matters: the joint
    // has to go before the body for the log to stay free of errors.
    crate->AddComponent<engine::FixedJoint>()->set_connectedBody(anchor->AddComponent<engine::Rigidbody>());
    GameObject* lid = Child(crate, "Lid");
    lid->SetActive(false);
    AddBox(lid, Vector3::zero, Vector3::one);
    const engine::Ref<engine::Rigidbody> bodyRef = body;

    HierarchyUtils::StripComponents(crate, {typeid(engine::MeshFilter)});
    Step();
    EXPECT_FALSE(bodyRef);
    // The transform and the kept mesh filter; the lid, which had no mesh filter to keep, is left
    // with its transform alone.
    ASSERT_EQ(crate->components().size(), 2u);
    EXPECT_NE(crate->GetComponent<engine::MeshFilter>(), nullptr);
    ASSERT_EQ(lid->components().size(), 1u) << "inactive descendants are stripped too";
    EXPECT_EQ(log.ErrorCount(), 0u);
}

// Carries no data; its type alone is what the lookups below search for.
class Marker : public engine::MonoBehaviour {};

TEST_F(UtilitiesTest, GetOrAddComponentAddsAtMostOne) {
    GameObject* object = GameObject::Create("Thing");
    Marker* a = HierarchyUtils::GetOrAddComponent<Marker>(object);
    Marker* b = HierarchyUtils::GetOrAddComponent<Marker>(object);
    // The second call must hand back the component added by the first.
    EXPECT_EQ(a, b);
    EXPECT_EQ(object->GetComponents<Marker>().size(), 1u);
}

TEST_F(UtilitiesTest, NearbyWithKeepsObjectsCarryingTheComponentInOrder) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->AddComponent<Marker>();
    c->AddComponent<Marker>();
    // The null entry stands between two matches, so it must be skipped without ending the walk or
    // upsetting the order.
    std::vector<GameObject*> nearby{a, b, nullptr, c};
    std::vector<GameObject*> kept;
    for (GameObject* go : HierarchyUtils::NearbyWith<Marker>(nearby)) kept.push_back(go);
    EXPECT_THAT(kept, ElementsAre(a, c));
}

}  // namespace
