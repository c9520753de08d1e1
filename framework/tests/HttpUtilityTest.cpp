#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "sims/AndroidSims.h"
#include "framework/applinks/HttpUtility.h"
#include "framework/utility/Errors.h"

using namespace Velloran;
using engine::LogType;
using engine::sim::IntentSim;
namespace {

std::vector<std::string> Pairs(const std::string& query, bool urlencoded) {
    std::vector<std::string> out;
    const HttpValueCollection values(query, urlencoded);
    for (const auto& p : values.Pairs()) out.push_back(p.Key.value_or("<none>") + "=" + p.Value);
    return out;
}

TEST(HttpQueryTest, PiecesAndDecoding) {
    struct Case {
        const char* query;
        bool urlencoded;
        std::vector<std::string> pairs;
    } cases[] = {
        {"a=1&b=x%20y", true, {"a=1", "b=x y"}},         {"a=1&&b=2", true, {"a=1", "b=2"}},
        {"a=1&&b=2", false, {"a=1", "<none>=", "b=2"}},  {"a=1&", true, {"a=1", "<none>="}},
        {"flag&k=v=w", false, {"<none>=flag", "k=v=w"}}, {"flag&k=v=w", true, {"k=v=w"}},
        {"p=a+b%2Bc%zz", true, {"p=a+b+c%zz"}},          {"A=1&a=2", true, {"A=1", "a=2"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Pairs(c.query, c.urlencoded), c.pairs) << c.query;

    HttpValueCollection values("A=1&a=2&b=3", true);
    EXPECT_EQ(values["a"], "1");
    EXPECT_EQ(values.GetValues("a"), (std::vector<std::string>{"1", "2"}));
    values.Remove("A");
    EXPECT_FALSE(values.ContainsKey("a"));
    EXPECT_THROW(values["a"], KeyNotFoundException);
    EXPECT_EQ(HttpUtility::ParseQueryString("?x=1").Pairs().size(), 1u);
    EXPECT_THROW(HttpUtility::ParseQueryString(static_cast<const std::string*>(nullptr)), ArgumentException);
}

TEST(HttpQueryTest, EncodedFormValuesCannotAddPairs) {
    EXPECT_EQ(HttpUtility::UrlEncode("a&b=c d~._-"), "a%26b%3Dc%20d~._-");
    EXPECT_EQ(HttpUtility::UrlEncode("\xC3\xA9"), "%C3%A9");

    const std::string form = "k=" + HttpUtility::UrlEncode("v&admin=1");
    EXPECT_EQ(Pairs(form.c_str(), true), (std::vector<std::string>{"k=v&admin=1"}));
}

}  // namespace
