// Records kept in list fields resolve their object references as their owner's reading does: a
// scene document's ids, a settings asset's asset references; saved data resolves none.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/storage/Resources.h"
#include "foundation/util/RecordJson.h"

namespace {

class Tint : public engine::ScriptableObject {
public:
    int shade = 0;
};

// One record mixes a scene object reference, an asset reference and a plain number, so a single
// read shows which of them depend on a resolver.
struct Pen {
    engine::Ref<engine::GameObject> gate;
    engine::Ref<Tint> tint;
    int size = 0;
};
FOUNDATION_RECORD_JSON(Pen)

class Yard : public engine::MonoBehaviour {
public:
    std::vector<Pen> pens;
};

class YardPlan : public engine::ScriptableObject {
public:
    std::vector<Pen> pens;
};

}  // namespace

ENGINE_REGISTER(Tint, "Tests.Records.Tint", engine::ScriptableObject) {
    type.Field("shade", &Tint::shade);
}
ENGINE_REGISTER(Pen, "Tests.Records.Pen") {
    type.Field("gate", &Pen::gate).Field("tint", &Pen::tint).Field("size", &Pen::size);
}
ENGINE_REGISTER(Yard, "Tests.Records.Yard", engine::MonoBehaviour) {
    type.Field("pens", &Yard::pens);
}
ENGINE_REGISTER(YardPlan, "Tests.Records.YardPlan", engine::ScriptableObject) {
    type.Field("pens", &YardPlan::pens);
}

namespace {

using engine::Resources;

class RecordJsonTest : public engine::testing::EngineFixture {};

TEST_F(RecordJsonTest, RecordsInListsResolveReferencesLikeTheirOwner) {
    Resources::InjectText("scenes/Yard.json", R"({"objects":[
        {"id":"north","name":"North"},
        {"id":"yard","name":"Yard","components":[{"type":"Tests.Records.Yard","fields":{"pens":[
            {"gate":"north","tint":{"asset":"Records/red"},"size":3},{"gate":null,"size":1}]}}]}]})");
    auto red = std::make_unique<Tint>();
    red->shade = 7;
    // Kept because the move into Resources leaves red null; the pointer is the identity that the
    // resolved references are compared with.
    Tint* redAsset = red.get();
    Resources::Inject("Records/red", std::move(red));
    auto plan = std::make_unique<YardPlan>();
    engine::Json planJson = engine::Json::parse(R"({"pens":[{"tint":{"asset":"Records/red"},"size":2}]})");

    engine::SceneManager::RegisterSceneAsset(0, "Yard", "scenes/Yard.json");
    // Capturing starts before the load, so an error logged while references resolve would be
    // counted below.
    engine::testing::LogCapture log;
    engine::SceneManager::LoadSceneImmediate(0);
    auto* yard = engine::GameObject::Find("Yard")->GetComponent<Yard>();
    ASSERT_EQ(yard->pens.size(), 2u);
    EXPECT_EQ(yard->pens[0].gate.get(), engine::GameObject::Find("North"));
    EXPECT_EQ(yard->pens[0].tint.get(), redAsset);
    EXPECT_EQ(yard->pens[0].size, 3);
    // The second record has a null gate and no tint at all; a null reference reads as none and
    // logs no error.
    EXPECT_FALSE(yard->pens[1].gate);
    EXPECT_EQ(log.ErrorCount(), 0u);

    // Read with a resolver of its own; without one (saved data) references read as none.
    class Assets : public engine::ReferenceResolver {
    public:
        // Receives the whole reference node, here {"asset":"Records/red"}, and picks the path out
        // of it.
        engine::Object* Resolve(const engine::Json& j) const override {
            return Resources::LoadAsset(j["asset"].get<std::string>(), nullptr);
        }
    } assets;
    // The resolver is handed over for the outer object only, yet it has to reach the tint inside
    // each record of the list.
    engine::TypeRegistry::FromJson(*engine::TypeRegistry::Find<YardPlan>(), plan.get(), planJson, &assets);
    ASSERT_EQ(plan->pens.size(), 1u);
    EXPECT_EQ(plan->pens[0].tint.get(), redAsset);
    // Reads into the same plan again, whose one record already has its tint. The size of 1 below
    // shows that the list is replaced, not appended to, and the tint ends up empty while the plain
    // size is still read.
    engine::TypeRegistry::FromJson(*engine::TypeRegistry::Find<YardPlan>(), plan.get(), planJson);
    ASSERT_EQ(plan->pens.size(), 1u);
    EXPECT_FALSE(plan->pens[0].tint);
    EXPECT_EQ(plan->pens[0].size, 2);
    // The resolver is a local object, so a read that left it installed would leave a dangling
    // pointer once the test returns.
    EXPECT_EQ(engine::TypeRegistry::CurrentResolver(), nullptr);
}

}  // namespace
