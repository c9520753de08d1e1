#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "framework/config/PropertyTree.h"
#include "framework/utility/Errors.h"
#include "framework/utility/Json.h"

using namespace Velloran;
using engine::LogType;

namespace {

class PropertyTreeTest : public frameworktests::FrameworkTest {};

std::shared_ptr<PropertyTree> Parse(const std::string& text) {
    return Json::GetPropertyTreeFromJson(text);
}

TEST_F(PropertyTreeTest, ReaderKeepsKindsAndTextAsWritten) {
    auto tree = Parse(R"({"s":"a\"b\u00e9","n":-1.50e2,"t":true,"f":false,"z":null,"o":{"x":1},"a":[1,2]})");
    struct Case {
        const char* key;
        JsonObjectType kind;
        const char* text;
        bool quoted;
    } cases[] = {{"s", JsonObjectType::String, "a\"b\xC3\xA9", true},
                 {"n", JsonObjectType::Number, "-1.50e2", false},
                 {"t", JsonObjectType::Boolean, "true", false},
                 {"f", JsonObjectType::Boolean, "false", false},
                 {"z", JsonObjectType::Null, "null", false}};
    for (const auto& c : cases) {
        auto p = tree->GetProperty(c.key);
        ASSERT_TRUE(p) << c.key;
        EXPECT_EQ(p->ObjectType, c.kind) << c.key;
        EXPECT_EQ(p->Value(), c.text) << c.key;
        EXPECT_EQ(p->EnquoteValue, c.quoted) << c.key;
    }
    auto array = tree->GetPropertyTree("a");
    ASSERT_TRUE(array);
    EXPECT_TRUE(array->HasSequentialLayout);
    EXPECT_EQ(array->GetProperty("0")->Value(), "1");
    EXPECT_EQ(array->GetProperty("1")->ObjectType, JsonObjectType::Number);
    EXPECT_EQ(tree->GetProperty("o/x")->Value(), "1");
}

TEST_F(PropertyTreeTest, TopLevelArrayIsSequentialTree) {
    auto tree = Parse("[1,2]");
    EXPECT_TRUE(tree->HasSequentialLayout);
    EXPECT_EQ(tree->Count(), 2u);
    EXPECT_EQ(tree->GetProperty("0")->ObjectType, JsonObjectType::Number);
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), "[1,2]");
}

TEST_F(PropertyTreeTest, BareWordStaysTextAndIsReported) {
    auto tree = Parse(R"({"v": maybe, "w": 01})");
    EXPECT_EQ(tree->GetProperty("v")->Value(), "maybe");
    EXPECT_EQ(tree->GetProperty("v")->ObjectType, JsonObjectType::String);
    EXPECT_EQ(Logged(LogType::Error, "The value maybe is not a proper unescaped value in JSON"), 1u);
    EXPECT_EQ(Logged(LogType::Error, "The value 01 is not a proper unescaped value"), 1u);
}

TEST_F(PropertyTreeTest, MalformedTextThrows) {
    for (const char* text : {"", "{", "{\"a\" 1}", "{\"a\":1,}", "{\"a\":\"x}", "[1 2]", "{} x", "12"})
        EXPECT_THROW(Parse(text), JsonParseException) << text;
}

TEST_F(PropertyTreeTest, TextNestedPastTheDepthLimitIsRefusedBeforeReading) {
    // A remote patch of this shape would otherwise take one stack frame a level.
    const std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_THROW(Parse(deep), JsonParseException);
    EXPECT_NO_THROW(Parse("{\"a\":" + std::string(200, '[') + std::string(200, ']') + "}"));
}

TEST_F(PropertyTreeTest, WriterRoundTripsAndEscapes) {
    const std::string text = R"({"a":"line\nbreak\t\"q\" \\","n":1.0,"o":{"b":[true,null,"x"]},"e":{}})";
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*Parse(text)), text);
    EXPECT_EQ(Json::Escape("\x01\x7f\xc2\x85 \xd8\x80"), "\\u0001\\u007f\\u0085 \\u0600");
    EXPECT_EQ(Json::Escape("\b\f\r"), "\\b\\f\\r");
}

TEST_F(PropertyTreeTest, PathsResolveThroughSubTreesAndWarnOnMissingSteps) {
    auto tree = Parse(R"({"servicesFacade":{"servicesConfig":{"assetsServiceType":"X"}}})");
    EXPECT_EQ(tree->GetProperty("servicesFacade/servicesConfig/assetsServiceType")->Value(), "X");
    EXPECT_TRUE(tree->ContainsPropertyTreeKey("servicesFacade/servicesConfig"));
    EXPECT_FALSE(tree->ContainsKey("servicesFacade/servicesConfig"));
    EXPECT_EQ(tree->GetPropertyTree("servicesFacade/missing/deeper"), nullptr);
    EXPECT_EQ(Logged(LogType::Warning, "Requested path servicesFacade/missing/deeper cannot be resolved"),
              1u);
    EXPECT_EQ(tree->GetPropertyTree("servicesFacade/absent"), nullptr);
    EXPECT_EQ(Logged(LogType::Warning, "cannot be resolved"),
              1u);  // a missing last step is not a broken path
}

TEST_F(PropertyTreeTest, AddingAUsedKeyFailsThroughDiagnostics) {
    PropertyTree tree;
    tree.AddProperty("a", "1");
    EXPECT_THROW(tree.AddProperty("a", "2"), ArgumentException);
    EXPECT_THROW(tree.AddProperty("", "2"), ArgumentException);
    EXPECT_THROW(tree.AddPropertyTree("a", std::make_shared<PropertyTree>()), ArgumentException);
    tree.AddOrUpdateProperty("a", "3");
    EXPECT_EQ(tree.GetProperty("a")->Value(), "3");
}

// Large trees find their keys through an index: it must follow additions, removals and repeated
// keys in the text, and arrays must answer by position until their keys stop being positions.
TEST_F(PropertyTreeTest, LargeTreesFindEveryKeyThroughAdditionsAndRemovals) {
    std::string text = "{";
    for (int i = 0; i < 100; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k7\":\"again\",\"list\":[";
    for (int i = 0; i < 50; ++i) text += std::to_string(i * 2) + (i < 49 ? "," : "]}");
    auto tree = Parse(text);

    EXPECT_EQ(tree->Count(), 101u);
    EXPECT_EQ(tree->GetProperty("k7")->Value(), "again");  // the later value wins
    EXPECT_EQ(tree->Entries()[99].key, "k7");  // moved to the end of the keys read so far
    EXPECT_EQ(tree->GetProperty("k99")->Value(), "99");
    EXPECT_EQ(tree->GetProperty("k100"), nullptr);

    EXPECT_TRUE(tree->RemoveProperty("k10"));
    EXPECT_FALSE(tree->RemoveProperty("k10"));
    EXPECT_FALSE(tree->RemovePropertyTree("k11"));  // a property, not a sub-tree
    EXPECT_EQ(tree->GetProperty("k10"), nullptr);
    EXPECT_EQ(tree->GetProperty("k11")->Value(), "11");
    tree->AddProperty("k10", "back");
    EXPECT_EQ(tree->GetProperty("k10")->Value(), "back");
    EXPECT_THROW(tree->AddProperty("k12", "used"), ArgumentException);

    auto list = tree->GetPropertyTree("list");
    EXPECT_EQ(list->GetProperty("49")->Value(), "98");
    EXPECT_EQ(list->GetProperty("50"), nullptr);
    EXPECT_EQ(list->GetProperty("07"), nullptr);
    EXPECT_TRUE(list->RemoveProperty("3"));
    EXPECT_EQ(list->GetProperty("3"), nullptr);
    EXPECT_EQ(list->GetProperty("4")->Value(), "8");
    list->AddProperty("x", "1");
    EXPECT_EQ(list->GetProperty("x")->Value(), "1");
    EXPECT_EQ(list->GetProperty("49")->Value(), "98");
}

TEST_F(PropertyTreeTest, AWideTreeFindsEveryKeyAsItGrowsAndAfterARemoval) {
    PropertyTree tree;
    for (int i = 0; i < 5000; ++i) {
        tree.AddProperty("key" + std::to_string(i), std::to_string(i));
        if (i % 977 != 0) continue;
        // Looked up while growing: the index follows the additions.
        for (int j = 0; j <= i; j += 61) {
            ASSERT_EQ(tree.GetProperty("key" + std::to_string(j))->Value(), std::to_string(j));
        }
    }
    EXPECT_TRUE(tree.RemoveProperty("key2500"));
    for (int i = 0; i < 5000; ++i) {
        const auto property = tree.GetProperty("key" + std::to_string(i));
        if (i == 2500) {
            EXPECT_EQ(property, nullptr);
        } else {
            ASSERT_NE(property, nullptr) << i;
        }
    }
    EXPECT_EQ(tree.GetProperty("key5000"), nullptr);
    EXPECT_EQ(tree.GetProperty("key"), nullptr);
}

TEST_F(PropertyTreeTest, MergeReplacesValuesAndRaisesEventsAfterwards) {
    auto tree =
        Parse(R"({"a":1,"b":"same","sub":{"x":1,"y":2},"list":[1,2,3],"gone":{"k":1},"kept":{"k":1}})");
    auto a = tree->GetProperty("a");
    auto b = tree->GetProperty("b");
    std::vector<std::string> seen;
    a->ValueChangedFrom.Add([&](const std::string& now, const std::string& old) {
        // By the time any handler runs, the whole patch is in.
        seen.push_back(old + "->" + now + " x=" + tree->GetProperty("sub/x")->Value());
    });
    b->ValueChanged.Add([&](const std::string&) { seen.push_back("b changed"); });
    int objectChanged = 0;
    tree->ObjectChanged.Add([&] { ++objectChanged; });

    tree->Update(
        *Parse(R"({"a":2,"b":"same","sub":{"x":9,"z":3},"list":[7],"gone":null,"kept":5,"new":{"q":true}})"));

    EXPECT_EQ(seen, std::vector<std::string>{"1->2 x=9"});
    EXPECT_EQ(objectChanged, 1);
    EXPECT_EQ(tree->GetProperty("sub/y")->Value(), "2");
    EXPECT_EQ(tree->GetProperty("sub/z")->Value(), "3");
    EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree->GetPropertyTree("list")), "[7,2,3]");
    ASSERT_TRUE(tree->GetProperty("gone"));
    EXPECT_EQ(tree->GetProperty("gone")->ObjectType, JsonObjectType::Null);
    EXPECT_TRUE(tree->ContainsPropertyTreeKey("kept"));
    EXPECT_EQ(Logged(LogType::Warning, "The change from PropertyTree to Property is not supported"), 1u);
    EXPECT_EQ(tree->GetProperty("new/q")->Value(), "true");
}

}  // namespace
