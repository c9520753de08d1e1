#include "engine/core/RecordKeys.h"

#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;

struct Row {
    const char* json;
    bool read;
    int value;
    size_t errors;
    size_t notes;  // plain information lines
};

// A missing key is how a record says "the default": it is told as information; a null or a value of
// the wrong type is an error.
TEST(RecordKeys, AMissingNullOrWrongTypedKeyKeepsTheValueAndIsLogged) {
    const Row rows[] = {
        {R"({"count": 4})", true, 4, 0, 0},      {R"({})", false, 7, 0, 1},
        {R"({"count": null})", false, 7, 1, 0},  {R"({"count": "four"})", false, 7, 1, 0},
        {R"({"count": [1]})", false, 7, 1, 0},   {R"({"count": 2.0})", true, 2, 0, 0},
    };
    for (const Row& row : rows) {
        Engine::Initialize();
        LogCapture log;
        int count = 7;
        EXPECT_EQ(ReadRecordKey(Json::parse(row.json), "Tests.Keys.Row", "count", count), row.read) << row.json;
        EXPECT_EQ(count, row.value) << row.json;
        EXPECT_EQ(log.Count(LogType::Error, "Tests.Keys.Row.count"), row.errors) << row.json;
        EXPECT_EQ(log.Count(LogType::Log, "Tests.Keys.Row.count"), row.notes) << row.json;
        Engine::Shutdown();
    }
}

TEST(RecordKeys, ABadKeyIsLoggedOncePerRunAndTheValueFallsBack) {
    Engine::Initialize();
    LogCapture log;
    const nlohmann::json bad = nlohmann::json::parse(R"({"speed": "fast", "name": 3})");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RecordValue(bad, "Tests.Keys.Once", "speed", 1.5), 1.5);
        EXPECT_EQ(RecordValue(bad, "Tests.Keys.Once", "name", std::string("x")), "x");
        EXPECT_EQ(RecordValue(bad, "Tests.Keys.Once", "absent", 4), 4);
    }
    EXPECT_EQ(log.Count(LogType::Error, "Tests.Keys.Once.speed"), 1u);
    EXPECT_EQ(log.Count(LogType::Error, "Tests.Keys.Once.name"), 1u);
    EXPECT_EQ(log.Count(LogType::Log, "Tests.Keys.Once.absent"), 1u);
    // No object at all: nothing read, logged once for the record.
    EXPECT_FALSE(IsRecordObject(Json::array(), "Tests.Keys.List"));
    EXPECT_FALSE(IsRecordObject(Json::array(), "Tests.Keys.List"));
    EXPECT_EQ(RecordValue(Json(), "Tests.Keys.List", "speed", 2), 2);
    EXPECT_EQ(log.Count(LogType::Error, "Tests.Keys.List"), 1u);

    // A new run logs it again.
    Engine::Shutdown();
    Engine::Initialize();
    EXPECT_EQ(RecordValue(bad, "Tests.Keys.Once", "speed", 1.5), 1.5);
    EXPECT_EQ(log.Count(LogType::Error, "Tests.Keys.Once.speed"), 2u);
    Engine::Shutdown();
}

}  // namespace
