/*
 * Checks a typed key-value store that turns each value into text and keeps it through SecurePrefs
 * under section, full stop, key. Reading converts the stored text, or the default text if nothing
 * is stored, into the type asked for, so a value may be written as one type and read as another.
 * Text that does not fit throws, and the stored value stays as it was. The asynchronous forms
 * follow the same path and report through a callback.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SecurePrefs.h"

namespace {

using engine::Json;
using engine::LogType;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;

class SaveStoreTest : public EngineFixture {};

TEST_F(SaveStoreTest, NothingStoredConvertsTheDefaultText) {
    EXPECT_EQ(SaveStore::Get<int>("s", "k", "0"), 0);
    EXPECT_EQ(SaveStore::Get<int>("s", "k", "5"), 5);
    // An empty default is not a conversion error: it gives the type's empty value, which is 0,
    // false, an empty string, a null node or no record.
    EXPECT_EQ(SaveStore::Get<int>("s", "k", ""), 0);
    EXPECT_EQ(SaveStore::Get<std::string>("s", "k", ""), "");
    EXPECT_FALSE(SaveStore::Get<bool>("s", "k", ""));
    EXPECT_EQ(SaveStore::Get<Json>("s", "k", "{}"), Json::object());
    EXPECT_TRUE(SaveStore::Get<Json>("s", "k", "").is_null());
    EXPECT_FALSE(SaveStore::Get<SaveStore::TestObject>("s", "k", "").has_value());
}

TEST_F(SaveStoreTest, ValuesLiveEncryptedUnderSectionDotKey) {
    SaveStore::Set("animal.Sparkit", "level", 3);
    EXPECT_EQ(SecurePrefs::GetString("animal.Sparkit.level"), "3");
    // Only the full stop joins the two, so these name one value.
    SaveStore::Set("a.b", "c", "shared");
    EXPECT_EQ(SaveStore::Get<std::string>("a", "b.c", ""), "shared");
    SaveStore::Set("a", "b.c", std::string("changed"));
    EXPECT_EQ(SaveStore::Get<std::string>("a.b", "c", ""), "changed");
}

TEST_F(SaveStoreTest, NumbersReadBackAsAnyNumberKindTheirTextFits) {
    SaveStore::Set("n", "f", 100.0f);
    // A whole float is written without a decimal part, and that is why the int read below
    // succeeds; 1.5f would be stored as "1.5" and fail.
    EXPECT_EQ(SecurePrefs::GetString("n.f"), "100");
    EXPECT_EQ(SaveStore::Get<int>("n", "f", ""), 100);
    EXPECT_EQ(SaveStore::Get<float>("n", "f", ""), 100.0f);
    EXPECT_EQ(SaveStore::Get<double>("n", "f", ""), 100.0);
    SaveStore::Set("n", "d", 0.1);
    EXPECT_EQ(SecurePrefs::GetString("n.d"), "0.1");
    SaveStore::Set("n", "b", true);
    // The capitalised spelling is part of the stored format, so changing it would alter what
    // existing keys hold.
    EXPECT_EQ(SecurePrefs::GetString("n.b"), "True");
    EXPECT_TRUE(SaveStore::Get<bool>("n", "b", ""));
    SaveStore::Set("n", "empty", std::string());
    // A stored empty string counts as present, so the default is not used.
    EXPECT_EQ(SaveStore::Get<std::string>("n", "empty", "dflt"), "");
}

TEST_F(SaveStoreTest, TextThatDoesNotConvertFailsTheReadAndChangesNothing) {
    SaveStore::Set("n", "x", 1.5f);
    EXPECT_THROW(SaveStore::Get<int>("n", "x", "0"), SaveStore::ConversionError);
    EXPECT_THROW(SaveStore::Get<bool>("n", "x", "0"), SaveStore::ConversionError);
    EXPECT_EQ(SaveStore::Get<float>("n", "x", "0"), 1.5f) << "the stored value is untouched";

    SaveStore::Set("n", "word", std::string("not json"));
    // For a plain node the JSON parser's own exception comes through, while a record read from the
    // same text reports ConversionError; callers have to catch different types.
    EXPECT_THROW(SaveStore::Get<Json>("n", "word", "{}"), Json::parse_error);
    EXPECT_THROW(SaveStore::Get<SaveStore::TestObject>("n", "word", ""), SaveStore::ConversionError);
    // Valid JSON of the wrong shape: an array cannot fill a record.
    SaveStore::Set("n", "array", Json::array({1, 2}));
    EXPECT_THROW(SaveStore::Get<SaveStore::TestObject>("n", "array", ""), SaveStore::ConversionError);
    // The default goes through the same conversion, so a bad default throws just as bad stored
    // text does.
    EXPECT_THROW(SaveStore::Get<int>("n", "missing", "five"), SaveStore::ConversionError);
}

TEST_F(SaveStoreTest, UndecryptableValueReadsAsTheEmptyValue) {
    LogCapture log;
    // Written beneath SecurePrefs, at the hashed name it looks up for "s.k", so that a value is
    // found but cannot be decrypted.
    engine::PlayerPrefs::SetString(SecurePrefs::HashKey("s.k"), "garbage!");
    // The result is 0 and not the default 5, because the key does exist; the default stands in
    // only for an absent value.
    EXPECT_EQ(SaveStore::Get<int>("s", "k", "5"), 0);
    EXPECT_EQ(log.Count(LogType::Error, "Decryption failed: "), 1u);
}

TEST_F(SaveStoreTest, JsonNodesAndRecordsAreStoredAsCompactJson) {
    Json node = Json::object();
    node["b"] = 1;
    node["a"] = Json::array({true, "x"});
    SaveStore::Set("j", "node", node);
    // Members keep the order they were added in, b before a, and no spaces are written.
    EXPECT_EQ(SecurePrefs::GetString("j.node"), R"({"b":1,"a":[true,"x"]})");
    EXPECT_EQ(SaveStore::Get<Json>("j", "node", "{}"), node);

    SaveStore::TestObject record;
    record.test = 100;
    SaveStore::Set("j", "record", record);
    EXPECT_EQ(SecurePrefs::GetString("j.record"), R"({"test":100})");
    std::optional<SaveStore::TestObject> back = SaveStore::Get<SaveStore::TestObject>("j", "record", "");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->test, 100);
}

TEST_F(SaveStoreTest, AsyncFormsCallBackBeforeTheyReturn) {
    std::string trace;
    SaveStore::SetAsync("a", "v", 42, [&](bool ok, const std::string& message) {
        trace += (ok ? "set:" : "fail:") + message + ";";
    });
    SaveStore::GetAsync<int>(
        "a", "v", [&](bool ok, int value) { trace += (ok ? "get:" : "fail:") + std::to_string(value); }, "0");
    // No step runs between the calls and this check, so both callbacks must already have run, in
    // call order.
    EXPECT_EQ(trace, "set:success;get:42");
    // A null callback is accepted by both forms, and the value is still stored.
    SaveStore::SetAsync("a", "w", 1, nullptr);
    SaveStore::GetAsync<int>("a", "w", nullptr, "0");
    EXPECT_EQ(SaveStore::Get<int>("a", "w", "0"), 1);
    // A conversion failure inside reaches the caller like the synchronous one.
    SaveStore::Set("a", "f", 2.5f);
    EXPECT_THROW(SaveStore::GetAsync<int>(
                     "a", "f", [](bool, int) {}, "0"),
                 SaveStore::ConversionError);
}

TEST_F(SaveStoreTest, TheStoreIsOneSceneObjectNamedAfterItsClass) {
    SaveStore::Set("s", "k", 1);
    // Neither static call is given a store, so both must share a single one for the count below to
    // be 1.
    SaveStore::Get<int>("s", "k", "0");
    ASSERT_EQ(engine::Object::FindObjectsOfType<SaveStore>().size(), 1u);
    EXPECT_EQ(SaveStore::instance()->gameObject()->name(), "SaveStore");
}

// A corrupt value read by a behaviour fails only that behaviour's callback; the frame goes on.
class CorruptReader : public engine::MonoBehaviour {
public:
    void Start() override { read = SaveStore::Get<int>("player", "coins", "0"); }
    // Starts at a value the store would not return here, so that -1 afterwards means the
    // assignment never happened.
    int read = -1;
};
class Ticker : public engine::MonoBehaviour {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

TEST_F(SaveStoreTest, ACorruptStoredValueStopsOnlyTheCallbackThatReadsIt) {
    // Stored without trouble as a string; only the int read in CorruptReader::Start fails on it.
    SaveStore::Set("player", "coins", std::string("12.5.3"));
    LogCapture log;
    auto* reader = engine::GameObject::Create("Reader")->AddComponent<CorruptReader>();
    auto* ticker = engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
    // Start throws during these two steps, yet the ticker still gets both of its updates.
    Step(2);
    EXPECT_EQ(reader->read, -1);
    // The logged exception names the section and key, which lets a maintainer find the bad value.
    EXPECT_EQ(log.Count(LogType::Exception, "player.coins"), 1u);
    EXPECT_EQ(ticker->updates, 2);
    EXPECT_EQ(SaveStore::Get<std::string>("player", "coins", ""), "12.5.3");
}

TEST_F(SaveStoreTest, SelfTestLogsEveryRoundTrip) {
    LogCapture log;
    // The self-test writes values of several types and reads them back as others, reporting
    // through the log, so the expected lines below are its only visible result.
    SaveStore::instance()->SelfTest();
    for (const char* line : {"ASYNC stringValue as string = 100", "ASYNC stringValue as int = 100",
                             "ASYNC intValue as double = 100", "ASYNC floatValue as float = 100",
                             "ASYNC doubleValue as int = 100", "ASYNC typeValue as string = 100",
                             "ASYNC jsonValue as string = world",
                             "ASYNC missing value as string = ", "ASYNC missing value as int = 0"})
        EXPECT_EQ(log.Count(LogType::Log, line), 1u) << line;
    EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
