/*
 * Exercises the asset store on real files: each test writes documents into a temporary content
 * folder, loads them by path without extension, and checks both the result and the captured log.
 * Loading picks a registered type, creates the object, fills its registered fields, then calls
 * OnAfterLoad and OnEnable, and caches the result under its path. References inside a document
 * load other assets in the same way. The content root and the cache are shared by the whole
 * process, so the fixture has to reset both after each test.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TempDir;
namespace fs = std::filesystem;

// The two counters are not registered as fields, so a document cannot set them; they change only
// when the hooks run.
class Tuning : public ScriptableObject {
public:
    int speed = 1;
    std::string label = "plain";
    int afterLoadCalls = 0;
    int enableCalls = 0;
    void OnAfterLoad() override {
        ++afterLoadCalls;
        EXPECT_EQ(enableCalls, 0);  // fields first, then OnAfterLoad, then OnEnable
    }
    void OnEnable() override { ++enableCalls; }
};

class FancyTuning : public Tuning {
public:
    bool fancy = false;
};

class Palette : public ScriptableObject {
public:
    engine::Ref<Tuning> tuning;
    engine::Ref<Palette> next;
};

}  // namespace

ENGINE_REGISTER(Tuning, "Tests.Res.Tuning", ScriptableObject) {
    type.Field("speed", &Tuning::speed).Field("label", &Tuning::label);
}
// Naming Tuning as the base lets a FancyTuning document fill the inherited speed and label as
// well.
ENGINE_REGISTER(FancyTuning, "Tests.Res.FancyTuning", Tuning) {
    type.Field("fancy", &FancyTuning::fancy);
}
ENGINE_REGISTER(Palette, "Tests.Res.Palette", ScriptableObject) {
    type.Field("tuning", &Palette::tuning).Field("next", &Palette::next);
}

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "content");
        // The root is global, so the previous value is kept and put back in TearDown.
        savedRoot_ = Resources::contentRoot();
        Resources::set_contentRoot((dir_ / "content").string());
    }
    void TearDown() override {
        // Emptying the cache keeps assets of this test from being served to the next one, which
        // uses the same kind of paths.
        Resources::UnloadAll();
        Resources::set_contentRoot(savedRoot_);
    }
    // The path may climb out of the content folder with "..", which the refusal test uses to place
    // files beside it. Binary mode keeps the bytes exactly as given on every platform.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = dir_ / "content" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Has to be declared before dir_, since members are initialised in declaration order and dir_
    // reads its path.
    TempDir tmp_;
    const fs::path dir_ = tmp_.path();
    std::string savedRoot_;
    LogCapture log_;
};

TEST_F(ResourcesTest, LoadsOnceWithItsTypeFieldsAndName) {
    // Without "$type" the requested type is created. The unregistered key "unknown" is skipped
    // without a log entry, and label keeps its default.
    Write("Settings/Tuning.json", R"({"speed": 5, "unknown": 1})");
    // The type is given by its short name here, without the "Tests.Res." prefix.
    Write("Settings/Fancy.json", R"({"$type": "FancyTuning", "fancy": true, "label": "gold"})");
    Tuning* t = Resources::Load<Tuning>("Settings/Tuning");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->speed, 5);
    EXPECT_EQ(t->label, "plain");
    EXPECT_EQ(t->name(), "Tuning");
    EXPECT_EQ(t->afterLoadCalls, 1);
    EXPECT_EQ(t->enableCalls, 1);
    EXPECT_EQ(Resources::Load<Tuning>("Settings/Tuning"), t);
    EXPECT_EQ(t->afterLoadCalls, 1);
    // Changed in memory only, so the 5 seen after the reload below can only come from the file.
    t->speed = 6;

    bool registered = false;
    ObjectRegistry::ForEach([&](Object* o) { registered |= o == t; });
    EXPECT_TRUE(registered);

    auto* fancy = dynamic_cast<FancyTuning*>(Resources::Load<Tuning>("Settings/Fancy"));
    ASSERT_NE(fancy, nullptr);
    EXPECT_TRUE(fancy->fancy);
    EXPECT_EQ(fancy->label, "gold");
    EXPECT_EQ(log_.messages().size(), 0u);

    // A destroyed asset is read again from its document.
    t->MarkDestroyPending();
    Tuning* again = Resources::Load<Tuning>("Settings/Tuning");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, t);
    EXPECT_EQ(again->speed, 5);
}

TEST_F(ResourcesTest, WrongOrUnknownTypeAndBadDocumentsLogAndReadAsAbsent) {
    Write("a.json", R"({"$type": "Tests.Res.Palette"})");
    Write("b.json", R"({"$type": "Tests.Res.Nothing"})");
    Write("c.json", R"({"speed": )");
    // Valid JSON, but not an object, so it fails later than the truncated document above and with
    // its own message.
    Write("d.json", R"([1, 2])");
    Write("e.json", R"({"$type": "Tests.Res.Tuning", "speed": "fast"})");
    EXPECT_EQ(Resources::Load<Tuning>("a"), nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, "'a' is a Tests.Res.Palette, not a Tests.Res.Tuning"));
    EXPECT_EQ(Resources::Load<Tuning>("b"), nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, "unknown type 'Tests.Res.Nothing'"));
    EXPECT_EQ(Resources::Load<Tuning>("c"), nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, "c.json"));
    EXPECT_EQ(Resources::Load<Tuning>("d"), nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, "'d' is not a JSON object"));
    // A field of the wrong shape is logged; the asset still loads with that field's default.
    Tuning* e = Resources::Load<Tuning>("e");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->speed, 1);
    EXPECT_TRUE(log_.Contains(LogType::Error, "Tests.Res.Tuning.speed"));
    // One error for each of the five documents.
    EXPECT_EQ(log_.Count(LogType::Error), 5u);

    // The same cached asset asked for as another type.
    EXPECT_EQ(Resources::Load<Palette>("e"), nullptr);
    // A type mismatch on an asset that is already cached is logged too, just like one found while
    // reading.
    EXPECT_EQ(log_.Count(LogType::Error), 6u);
}

TEST_F(ResourcesTest, ReferencesToOtherAssetsLoadThemAndACycleReadsAsNone) {
    Write("Defs/fast.json", R"({"$type": "Tests.Res.Tuning", "speed": 9})");
    Write("Defs/warm.json", R"({"$type": "Tests.Res.Palette", "tuning": {"asset": "Defs/fast"}, "next": {"asset": "Defs/cold"}})");
    Write("Defs/cold.json", R"({"$type": "Tests.Res.Palette", "next": {"asset": "Defs/warm"}})");
    Write("Defs/odd.json", R"({"$type": "Tests.Res.Palette", "tuning": "fast", "next": {"asset": "Defs/none"}})");

    // Loading warm pulls in fast and cold on the way. cold points back at warm, which is not
    // finished yet, so that one reference is left empty and logged instead of recursing without
    // end.
    Palette* warm = Resources::Load<Palette>("Defs/warm");
    ASSERT_NE(warm, nullptr);
    ASSERT_TRUE(warm->tuning);
    EXPECT_EQ(warm->tuning.get(), Resources::Load<Tuning>("Defs/fast"));  // the one cached asset
    EXPECT_EQ(warm->tuning->speed, 9);
    // cold, read while warm was being read, cannot point back at it.
    ASSERT_TRUE(warm->next);
    EXPECT_FALSE(warm->next->next);
    EXPECT_TRUE(log_.Contains(LogType::Error, "'Defs/cold' has a reference to 'Defs/warm', which refers back"));

    // A plain text or a path without an asset reads as none, with an error naming the asset.
    Palette* odd = Resources::Load<Palette>("Defs/odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->tuning);
    EXPECT_FALSE(odd->next);
    EXPECT_TRUE(log_.Contains(LogType::Error, "'Defs/odd' has the reference \"fast\""));
    EXPECT_TRUE(log_.Contains(LogType::Error, "'Defs/odd' has a reference to 'Defs/none', which holds no asset"));
    // The cycle, the plain text and the missing asset give one error each.
    EXPECT_EQ(log_.Count(LogType::Error), 3u);
}

// Asking directly for something that does not exist is a normal question and stays silent, unlike
// a reference in a document to a missing asset, which is logged.
TEST_F(ResourcesTest, MissingAssetsAreAbsentWithoutError) {
    EXPECT_EQ(Resources::Load<Tuning>("Nowhere/Thing"), nullptr);
    EXPECT_EQ(Resources::LoadText("Nowhere/Thing"), std::nullopt);
    EXPECT_EQ(Resources::LoadBytes("Nowhere/Thing"), std::nullopt);
    EXPECT_EQ(Resources::Locate("Nowhere/Thing"), std::nullopt);
    EXPECT_TRUE(Resources::LoadAll<Tuning>("Nowhere").empty());
    EXPECT_EQ(log_.messages().size(), 0u);
}

TEST_F(ResourcesTest, PathsLeavingTheContentFolderAreRefused) {
    // The files really exist beside the content folder, so a null result means the path was
    // refused and not that nothing was found.
    Write("../outside.txt", "secret");
    Write("../outside.json", R"({"speed": 9})");
    const std::string absolute = (dir_ / "outside").string();
    // Covers a leading "..", one that only escapes after a folder is entered, the parent itself
    // and an absolute path.
    for (std::string path : {"../outside", "Settings/../../outside", "..", absolute.c_str()}) {
        log_.Clear();
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_EQ(Resources::LoadBytes(path), std::nullopt) << path;
        EXPECT_EQ(Resources::Locate(path), std::nullopt) << path;
        EXPECT_EQ(Resources::Load<Tuning>(path), nullptr) << path;
        EXPECT_TRUE(Resources::LoadAll<Tuning>(path).empty()) << path;
        // Each of the five calls logs its own refusal.
        EXPECT_EQ(log_.Count(LogType::Error), 5u) << path;
        EXPECT_TRUE(log_.Contains(LogType::Error, "outside the content folder")) << path;
    }
    // Names that merely contain dots are fine.
    Write("a..b/..c.txt", "dots");
    EXPECT_EQ(Resources::LoadText("a..b/..c"), "dots");
}

TEST_F(ResourcesTest, LoadAllIsSortedByPathAndSkipsOtherTypes) {
    Write("Defs/b.json", R"({"speed": 2})");
    Write("Defs/a.json", R"({"speed": 1})");
    // A derived type counts as a Tuning, and folders are searched at any depth this test uses.
    Write("Defs/sub/c.json", R"({"$type": "FancyTuning", "speed": 3})");
    Write("Defs/p.json", R"({"$type": "Palette"})");
    Write("Defs/notes.txt", "not an asset");
    Write("Elsewhere/z.json", R"({"speed": 26})");
    auto injected = std::make_unique<Tuning>();
    injected->speed = 11;
    // Injected assets are sorted in among the files: a, aa, b, sub/c gives speeds 1, 11, 2, 3.
    Resources::Inject("Defs/aa", std::move(injected));

    std::vector<int> speeds;
    for (Tuning* t : Resources::LoadAll<Tuning>("Defs/")) speeds.push_back(t->speed);
    EXPECT_EQ(speeds, (std::vector<int>{1, 11, 2, 3}));
    EXPECT_EQ(Resources::LoadAll<Palette>("Defs").size(), 1u);
    // An empty folder name covers the whole content root: the four under Defs plus the one under
    // Elsewhere. The Palette is left out without an error.
    EXPECT_EQ(Resources::LoadAll<Tuning>("").size(), 5u);
    EXPECT_EQ(Resources::Load<Tuning>("Defs/a"), Resources::LoadAll<Tuning>("Defs")[0]);
    EXPECT_EQ(log_.messages().size(), 0u);
}

TEST_F(ResourcesTest, TextAndBytesByExtensionOrExactName) {
    Write("Texts/hello.txt", "hi");
    Write("Texts/table.json", "[1]");
    // The explicit length is needed because the data begins with a zero byte, which would
    // otherwise end the string at once.
    Write("Texts/blob.bytes", std::string("\x00\x01\xff", 3));
    Write("Texts/icon.png", "PNG");
    EXPECT_EQ(Resources::LoadText("Texts/hello"), "hi");
    EXPECT_EQ(Resources::LoadText("Texts/table"), "[1]");
    EXPECT_EQ(Resources::LoadBytes("Texts/blob"), (std::vector<uint8_t>{0, 1, 255}));
    // An exact file name with its extension is accepted as well.
    EXPECT_EQ(Resources::LoadText("Texts/icon.png"), "PNG");
    EXPECT_EQ(Resources::LoadText("Texts"), std::nullopt);  // a folder is not an asset
    EXPECT_EQ(Resources::Locate("Texts/icon.png"), (dir_ / "content" / "Texts/icon.png").string());
    // Injected text takes precedence over the file of the same path.
    Resources::InjectText("Texts/hello", "injected");
    EXPECT_EQ(Resources::LoadText("Texts/hello"), "injected");
}

TEST_F(ResourcesTest, InjectedAndAdoptedAssetsLiveUntilUnloadAll) {
    auto made = std::make_unique<Tuning>();
    // Taken before ownership moves to the store. The reference does not keep the asset alive and
    // reads as empty once it is destroyed.
    Ref<Tuning> injected(made.get());
    Resources::Inject("Settings/Made", std::move(made));
    EXPECT_EQ(Resources::Load<Tuning>("Settings/Made"), injected.get());
    // The name is the last part of the path it was injected under.
    EXPECT_EQ(injected->name(), "Made");
    // Never given a path, yet UnloadAll ends this instance as well.
    Ref<FancyTuning> adopted(ScriptableObject::CreateInstance<FancyTuning>());
    EXPECT_TRUE(adopted);
    Resources::UnloadAll();
    EXPECT_FALSE(injected);
    EXPECT_FALSE(adopted);
    EXPECT_EQ(Resources::Load<Tuning>("Settings/Made"), nullptr);
}

}  // namespace
