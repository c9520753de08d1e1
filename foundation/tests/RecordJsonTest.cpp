// Records read through their registered fields: object references inside a record (a record
// field, a record inside a record, a list of records) resolve against the scene document being
// read, as the component's own references do.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/storage/Resources.h"
#include "foundation/util/RecordJson.h"

namespace {

struct Marker {
    engine::Ref<engine::Transform> at;
    int weight = 0;
};
FOUNDATION_RECORD_JSON(Marker)

struct Route {
    Marker start;
    std::vector<Marker> stops;
};
FOUNDATION_RECORD_JSON(Route)

class RouteHolder : public engine::MonoBehaviour {
public:
    Route route;
};

}  // namespace

ENGINE_REGISTER(Marker, "Tests.Records.Marker") {
    type.Field("at", &Marker::at).Field("weight", &Marker::weight);
}
ENGINE_REGISTER(Route, "Tests.Records.Route") {
    type.Field("start", &Route::start).Field("stops", &Route::stops);
}
ENGINE_REGISTER(RouteHolder, "Tests.Records.RouteHolder", engine::MonoBehaviour) {
    type.Field("route", &RouteHolder::route);
}

namespace {

class RecordJsonTest : public engine::testing::EngineFixture {};

TEST_F(RecordJsonTest, ReferencesInsideRecordsResolveAgainstTheSceneDocument) {
    engine::Resources::InjectText("scenes/Route.json", R"({"objects":[
        {"id":"a","name":"A"},{"id":"b","name":"B"},
        {"id":"holder","name":"Holder","components":[{"type":"Tests.Records.RouteHolder","fields":{"route":{
          "start":{"at":"a/Engine.Transform","weight":1},
          "stops":[{"at":"b/Engine.Transform","weight":2},{"at":"gone/Engine.Transform","weight":3}]}}}]}]})");
    engine::SceneManager::RegisterSceneAsset(0, "Route", "scenes/Route.json");
    engine::testing::LogCapture log;
    engine::SceneManager::LoadSceneImmediate(0);
    const Route& route = engine::GameObject::Find("Holder")->GetComponent<RouteHolder>()->route;
    EXPECT_EQ(route.start.at.get(), engine::GameObject::Find("A")->transform());
    EXPECT_EQ(route.start.weight, 1);
    ASSERT_EQ(route.stops.size(), 2u);
    EXPECT_EQ(route.stops[0].at.get(), engine::GameObject::Find("B")->transform());
    EXPECT_EQ(route.stops[1].at.get(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "reference gone/Engine.Transform matches no object"));
    EXPECT_EQ(engine::TypeRegistry::CurrentResolver(), nullptr) << "no resolver outlives its read";
}

}  // namespace
