#include <gtest/gtest.h>
#include <zlib.h>

#include "FrameworkFixture.h"
#include "engine/storage/Resources.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/CoreConfigNodes.h"
#include "framework/utility/ReflectionUtility.h"

using namespace Velloran;
using engine::LogType;

namespace {

struct Limits {
    int low = 0;
    int high = 0;
};
VELLORAN_JSON_RECORD(Limits, low, high)

class SampleNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "sample";
    std::string Key() const override { return ConfigKey; }
    int count = 3;
    float rate = 0.5f;
    bool enabled = false;
    std::string label = "default";
    std::vector<int> steps;
    Limits limits;
    void OnContentExternallyUpdated() override { ++externalUpdates; }
    int externalUpdates = 0;
};

class OtherNode : public ConfigNode {
public:
    static constexpr const char* ConfigKey = "sample";
    std::string Key() const override { return ConfigKey; }
    int other = 1;
};

VELLORAN_REGISTER(SampleNode, "Tests.SampleNode", ConfigNode) {
    type.Field("count", &SampleNode::count)
        .Field("rate", &SampleNode::rate)
        .Field("enabled", &SampleNode::enabled)
        .Field("label", &SampleNode::label, engine::kFieldSerialized | engine::kFieldPublic,
               engine::FieldAccess::Public, "caption")
        .Field("steps", &SampleNode::steps)
        .Field("limits", &SampleNode::limits);
}
VELLORAN_REGISTER(OtherNode, "Tests.OtherNode", ConfigNode) {
    type.Field("other", &OtherNode::other);
}

class ConfigTest : public frameworktests::FrameworkTest {};

TEST_F(ConfigTest, NodeReadsScalarsFromTextAndKeepsDefaultsForMissingKeys) {
    UseConfig(
        R"({"sample":{"count":"7","rate":2.25,"enabled":"true","caption":"old name","steps":[1,2],"limits":{"high":9}}})");
    auto node = ConfigTools::LoadConfig()->GetConfigNode<SampleNode>();
    EXPECT_EQ(node->count, 7);
    EXPECT_FLOAT_EQ(node->rate, 2.25f);
    EXPECT_TRUE(node->enabled);
    EXPECT_EQ(node->label, "old name");
    EXPECT_EQ(node->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->limits.low, 0);
    EXPECT_EQ(node->limits.high, 9);
}

TEST_F(ConfigTest, NodesAreCachedPerKeyWhileHeld) {
    UseConfig(R"({"sample":{"count":1}})");
    auto config = ConfigTools::LoadConfig();
    auto first = config->GetConfigNode<SampleNode>();
    EXPECT_EQ(config->GetConfigNode<SampleNode>(), first);

    auto other = config->GetConfigNode<OtherNode>();
    ASSERT_TRUE(other);
    EXPECT_EQ(Logged(LogType::Error,
                     "Requested property tree as type 'Tests.OtherNode' is incompatible with instance "
                     "cache (type 'Tests.SampleNode')"),
              1u);

    std::weak_ptr<SampleNode> weak = first;
    first.reset();
    other.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(config->GetConfigNode<SampleNode>()->count, 1);
}

TEST_F(ConfigTest, MissingSubTreeGivesDefaultsAndSaysSo) {
    auto config = ConfigTools::LoadConfig();
    auto node = config->GetConfigNode<ServicesFacadeConfigNode>();
    EXPECT_TRUE(node->initializeCoreAutomatically);
    EXPECT_EQ(node->remoteConfigHandlerTypeName, "Velloran.PluginsRemoteConfigHandler");
    EXPECT_FALSE(node->waitForRemoteConfig);
    EXPECT_EQ(config->GetConfigNode<ServicesFacadeConfigNode>(), node);
    EXPECT_EQ(
        Logged(LogType::Log, "Could not find property tree data under servicesFacade. Defaulting values!"),
        1u);
}

TEST_F(ConfigTest, PatchUpdatesNodesAlreadyHandedOut) {
    UseConfig(R"({"sample":{"count":1,"steps":[1,2,3]}})");
    auto config = ConfigTools::LoadConfig();
    auto node = config->GetConfigNode<SampleNode>();
    auto facade = config->GetConfigNode<ServicesFacadeConfigNode>();  // defaulted: no sub-tree yet
    int updated = 0;
    node->UpdatedExternally.Add([&] { ++updated; });

    config->Update(*Json::GetPropertyTreeFromJson(
        R"({"sample":{"count":5,"steps":[9],"nosuchfield":1},"servicesFacade":{"waitForRemoteConfig":true}})"));

    EXPECT_EQ(node->count, 5);
    EXPECT_EQ(node->steps, (std::vector<int>{9, 2, 3}));
    EXPECT_EQ(node->externalUpdates, 1);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(
        Logged(LogType::Error, "Could not find field `nosuchfield` for object of type <Tests.SampleNode>"),
        1u);
    EXPECT_TRUE(facade->waitForRemoteConfig);
}

TEST_F(ConfigTest, LoadsCompressedDocumentWhenThePlainOneIsMissing) {
    const std::string text = R"({"sample":{"count":42}})";
    std::vector<uint8_t> packed(256);
    z_stream s{};
    ASSERT_EQ(deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = packed.data();
    s.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    packed.resize(packed.size() - s.avail_out);
    deflateEnd(&s);

    engine::Resources::InjectText("Core/config", "");
    engine::Resources::InjectText("Core/compressed_config", std::string(packed.begin(), packed.end()));
    auto config = ConfigTools::LoadConfig(true);
    EXPECT_EQ(config->GetConfigNode<SampleNode>()->count, 42);
    EXPECT_EQ(Logged(LogType::Warning, "Could not load local Config"), 1u);
    EXPECT_EQ(Logged(LogType::Log, "Loaded local config from compressed file."), 1u);
}

TEST_F(ConfigTest, CorruptDocumentIsReportedAndPassedOn) {
    engine::Resources::InjectText("Core/config", "{\"a\":");
    EXPECT_THROW(ConfigTools::LoadConfig(true), std::exception);
    EXPECT_EQ(Logged(LogType::Error, "Corrupted config file. Check config.json."), 1u);
}

TEST_F(ConfigTest, ChecksumIsLowercaseMd5) {
    EXPECT_EQ(ConfigTools::GetChecksum(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ConfigTools::GetChecksum("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
