// Scenes: the build list, loads at the end of the frame or at once, persistent objects across a
// single load, the scene events, scenes read from JSON documents, and moving objects between
// scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "Recorder.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {
namespace {

// Holds one field for each kind of reference a scene document can fill: an object, a component, a
// transform and an asset, with a plain number beside them.
struct Door : MonoBehaviour {
    Ref<GameObject> leadsTo;
    Ref<Door> pair;
    Ref<Transform> anchor;
    Ref<ScriptableObject> settings;
    int code = 0;
};

}  // namespace

ENGINE_REGISTER(Door, "Tests.World.Door", MonoBehaviour) {
    // These strings are the keys under "fields" in the scene documents below, so renaming one here
    // means renaming it there.
    type.Field("leadsTo", &Door::leadsTo)
        .Field("pair", &Door::pair)
        .Field("anchor", &Door::anchor)
        .Field("settings", &Door::settings)
        .Field("code", &Door::code);
}

namespace {

using Entries = std::vector<std::string>;

// Scene events and component callbacks go into one shared journal, so a test can compare their
// order across both kinds as a single list.
class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because a fresh engine start has an empty build list;
        // the scenes and subscriptions are added to that new state.
        EngineFixture::SetUp();
        Journal::Get().Reset();
        Journal::Get().recordFrames = false;
        // The callback fills the scene when it is loaded, not here, so registering makes no
        // objects.
        SceneManager::RegisterScene(0, "First", [](Scene&) { MakeRecorder("Local1"); });
        SceneManager::RegisterScene(1, "Second", [](Scene&) { MakeRecorder("Local2"); });
        SceneManager::sceneLoaded.Subscribe([](Scene* s, LoadSceneMode m) {
            // The first word tells the load modes apart: a single load of Second notes "loaded
            // Second", an additive one "added Second".
            Journal::Get().Note(std::string(m == LoadSceneMode::Single ? "loaded " : "added ") + s->name());
        });
        SceneManager::sceneUnloaded.Subscribe([](Scene* s) { Journal::Get().Note("unloaded " + s->name()); });
        SceneManager::activeSceneChanged.Subscribe([](Scene* from, Scene* to) {
            // from is null when no scene was active before, which is noted as "none".
            Journal::Get().Note("active " + (from ? from->name() : "none") + " -> " + to->name());
        });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The reset comes after the base tear-down, so entries noted while the engine is taken
        // down do not reach the next test.
        Journal::Get().Reset();
    }
    // Taking also empties the journal, so each call gives what was noted since the previous one.
    // Tests call it without using the result to drop the entries of their preparation.
    static Entries Take() { return Journal::Get().Take(); }
};

TEST_F(SceneTest, SingleLoadAtTheEndOfTheFrameKeepsPersistentObjects) {
    SceneManager::LoadSceneImmediate(0);
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    // This moves the keeper out of First into a scene of its own, which is why the single load
    // below leaves it alone.
    Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    // The step lets the pending Start calls run, and Take drops them, so the next list begins with
    // the load itself.
    Step();
    Take();

    SceneManager::LoadScene("Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First") << "not before the end of the frame";
    Step();
    // The active scene changes first, while First and its objects still exist. Then the old
    // objects end, First is reported unloaded, the new objects wake, and the load is reported
    // last, when they are ready. No Keeper entry appears, so the persistent object is not even
    // disabled for the change.
    EXPECT_EQ(Take(), (Entries{"active First -> Second", "Local1.OnDisable", "Local1.OnDestroy",
                               "unloaded First", "Local2.Awake", "Local2.OnEnable", "loaded Second"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
    // The scene that holds the persistent objects is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(GameObject::Find("Local1"), nullptr);
    Step();
    // The load ran at the end of the previous frame, so Start has to wait for this one.
    EXPECT_EQ(Take(), (Entries{"Local2.Start"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
    SceneManager::LoadSceneImmediate(0);
    Step();
    Take();
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    Step();
    // Neither an "active" nor an "unloaded" entry appears: an additive load leaves the current
    // scene as it was.
    EXPECT_EQ(Take(), (Entries{"Local2.Awake", "Local2.OnEnable", "added Second"}));
    Step();
    EXPECT_EQ(Take(), (Entries{"Local2.Start"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // Objects made by the load callback belong to the scene being loaded, although First stays the
    // active one.
    EXPECT_EQ(GameObject::Find("Local2")->scene(), SceneManager::GetSceneByName("Second"));
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), SceneManager::GetSceneByName("Second"));
}

TEST_F(SceneTest, UnknownScenesLogAnErrorAndChangeNothing) {
    SceneManager::LoadSceneImmediate(0);
    Step();
    Take();
    // The capture begins after the valid load, so the count below covers just the three bad
    // requests: an index outside the list, an unknown name and a negative index.
    LogCapture log;
    SceneManager::LoadScene(9);
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadSceneImmediate(-1);
    // Gives a wrongly queued load the chance to run, which the checks on the active scene and the
    // journal would then show.
    Step();
    EXPECT_EQ(log.Count(LogType::Error), 3u);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(1), "Second");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(5), "");
}

TEST_F(SceneTest, ObjectsMoveBetweenScenesAsWholeSubtrees) {
    Scene* extra = SceneManager::CreateScene("Extra");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    LogCapture log;
    // The child hangs under a parent, so moving it alone would split the tree across two scenes.
    // The request is refused with an error.
    SceneManager::MoveGameObjectToScene(child, extra);
    EXPECT_TRUE(log.Contains(LogType::Error, "root"));
    // Moving the root takes the child along, and the child does not appear among the roots of the
    // new scene.
    SceneManager::MoveGameObjectToScene(root, extra);
    EXPECT_EQ(root->scene(), extra);
    EXPECT_EQ(child->scene(), extra);
    EXPECT_EQ(extra->GetRootGameObjects(), (std::vector<GameObject*>{root}));
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);

    GameObject* other = GameObject::Create("Other");
    other->transform()->SetParent(child->transform());
    EXPECT_EQ(other->scene(), extra) << "a child lives in its parent's scene";
    // Like the move above, this needs a root object, but the refusal is logged as a warning.
    Object::DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains(LogType::Warning, "root"));
    // Scene names are unique among the open scenes: a second "Extra" gives null instead of the
    // existing scene.
    EXPECT_EQ(SceneManager::CreateScene("Extra"), nullptr);
    EXPECT_TRUE(SceneManager::SetActiveScene(extra));
    // New objects go to the active scene, so they follow the switch at once.
    EXPECT_EQ(GameObject::Create("New")->scene(), extra);
}

TEST_F(SceneTest, SceneDocumentBuildsObjectsComponentsAndReferences) {
    // Objects refer to each other by id, and to components as "id/type", where the type may be the
    // full name or the short "Door". The gate names hall and inner before either has been read, so
    // references can be resolved only after every object exists.
    Resources::InjectText("scenes/Dock.json", R"({"objects":[
        {"id":"gate","name":"Gate","tag":"Finish","layer":4,
         "components":[{"type":"Engine.Transform","fields":{"localPosition":{"x":1,"y":2,"z":3}}},
                       {"type":"Tests.World.Door","fields":{"leadsTo":"hall","pair":"hall/Tests.World.Door",
                        "anchor":"inner/Engine.Transform","code":42}}]},
        {"id":"inner","name":"Inner","parent":"gate","active":false,
         "components":[{"type":"Door","enabled":false}]},
        {"id":"hall","name":"Hall","components":[{"type":"Tests.World.Door","fields":{"pair":"gate/Door"}},
                                                 {"type":"Not.A.Type"}]}
    ]})");
    SceneManager::RegisterSceneAsset(2, "Dock", "scenes/Dock.json");
    LogCapture log;
    SceneManager::LoadSceneImmediate(2);
    // No scene was active before, so there is no old one to unload. The document has no recorders,
    // which leaves just the two scene events.
    EXPECT_EQ(Take(), (Entries{"active none -> Dock", "loaded Dock"}));
    // An unknown type costs that one component; the hall and its Door are still built, as the
    // checks below show.
    EXPECT_TRUE(log.Contains(LogType::Error, "Not.A.Type"));

    Scene* scene = SceneManager::GetActiveScene();
    ASSERT_EQ(scene->name(), "Dock");
    // Inner has a parent, so two of the three objects are roots. The assertion ends the test here
    // if that fails, before the list is indexed.
    ASSERT_EQ(scene->rootCount(), 2);
    GameObject* gate = scene->GetRootGameObjects()[0];
    GameObject* hall = scene->GetRootGameObjects()[1];
    EXPECT_EQ(gate->tag(), "Finish");
    EXPECT_EQ(gate->layer(), 4);
    EXPECT_EQ(gate->transform()->localPosition(), (Vector3{1, 2, 3}));
    ASSERT_EQ(gate->transform()->childCount(), 1);
    GameObject* inner = gate->transform()->GetChild(0)->gameObject();
    // The object's active flag and the component's enabled flag are read separately from the
    // document, and neither stops the object from being built.
    EXPECT_FALSE(inner->activeSelf());
    EXPECT_FALSE(inner->GetComponent<Door>()->enabled());

    auto* door = gate->GetComponent<Door>();
    EXPECT_EQ(door->code, 42);
    EXPECT_EQ(door->leadsTo.get(), hall);
    EXPECT_EQ(door->pair.get(), hall->GetComponent<Door>());
    // The reference reaches a transform on an inactive object.
    EXPECT_EQ(door->anchor.get(), inner->transform());
    EXPECT_EQ(hall->GetComponent<Door>()->pair.get(), door) << "references may point backwards";
}

TEST_F(SceneTest, AnAssetReferenceThatFindsNoAssetIsLogged) {
    auto settings = std::make_unique<ScriptableObject>();
    // The plain pointer is taken before ownership moves to Resources, so the test can check that
    // the field holds the very same object.
    ScriptableObject* present = settings.get();
    Resources::Inject("settings/Present", std::move(settings));
    // An asset is referred to by an object with the key "asset", unlike the plain id strings used
    // for things in the scene.
    Resources::InjectText("scenes/Assets.json", R"({"objects":[
        {"id":"a","name":"A","components":[{"type":"Tests.World.Door","fields":{"settings":{"asset":"settings/Present"}}}]},
        {"id":"b","name":"B","components":[{"type":"Tests.World.Door","fields":{"settings":{"asset":"settings/Gone"}}}]}]})");
    SceneManager::RegisterSceneAsset(7, "Assets", "scenes/Assets.json");
    LogCapture log;
    SceneManager::LoadSceneImmediate(7);
    EXPECT_EQ(GameObject::Find("A")->GetComponent<Door>()->settings.get(), present);
    // The missing asset leaves the field null, while the object, its component and the rest of the
    // scene still load.
    EXPECT_EQ(GameObject::Find("B")->GetComponent<Door>()->settings.get(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "reference to the asset 'settings/Gone' finds no asset"));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(SceneTest, UnusableSceneDocumentsChangeNothing) {
    SceneManager::LoadSceneImmediate(0);
    Take();
    // This is valid JSON, but "objects" is a number instead of a list. The other scene, registered
    // below, names a document that does not exist.
    Resources::InjectText("scenes/Broken.json", "{\"objects\": 3}");
    SceneManager::RegisterSceneAsset(3, "Broken", "scenes/Broken.json");
    SceneManager::RegisterSceneAsset(4, "Missing", "scenes/Missing.json");
    LogCapture log;
    SceneManager::LoadSceneImmediate(3);
    SceneManager::LoadSceneImmediate(4);
    EXPECT_TRUE(log.Contains(LogType::Error, "scenes/Broken.json"));
    EXPECT_TRUE(log.Contains(LogType::Error, "scenes/Missing.json"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
    // A document has to be found unusable before the old scene is touched. If First were unloaded
    // beforehand, Local1 would be gone and the journal would hold its OnDisable and OnDestroy.
    EXPECT_NE(GameObject::Find("Local1"), nullptr);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneTest, IncludedDocumentsShareTheSceneAndItsIds) {
    // The hall refers to the gate, which is defined in the document that includes this one, so ids
    // are looked up across the whole set and not per document.
    Resources::InjectText("scenes/Rig.json", R"({"include":["scenes/Lamp.json"],"objects":[
        {"id":"hall","name":"Hall","components":[{"type":"Tests.World.Door","fields":{"pair":"gate/Door"}}]}]})");
    Resources::InjectText("scenes/Lamp.json", R"({"objects":[{"id":"lamp","name":"Lamp"}]})");
    Resources::InjectText("scenes/Broken.json", "{\"objects\": 3}");
    // Rig already brings in Lamp, so naming Lamp again is a repeat. The list goes on with a
    // document that does not exist, one of the wrong shape, and an entry that is no path at all.
    Resources::InjectText("scenes/Isle.json", R"({"include":["scenes/Rig.json","scenes/Lamp.json",
        "scenes/Missing.json","scenes/Broken.json",7],
        "objects":[{"id":"gate","name":"Gate","parent":"hall",
                    "components":[{"type":"Tests.World.Door","fields":{"leadsTo":"lamp"}}]}]})");
    SceneManager::RegisterSceneAsset(6, "Isle", "scenes/Isle.json");
    LogCapture log;
    SceneManager::LoadSceneImmediate(6);
    Scene* scene = SceneManager::GetActiveScene();
    ASSERT_EQ(scene->name(), "Isle");
    std::vector<std::string> roots;
    for (GameObject* go : scene->GetRootGameObjects()) roots.push_back(go->name());
    // Isle reads Rig first, and Rig reads Lamp before its own objects, which gives Lamp and then
    // Hall. Gate is missing from the roots because its parent is the included hall.
    EXPECT_EQ(roots, (std::vector<std::string>{"Lamp", "Hall"})) << "included objects come first, once";
    GameObject* gate = GameObject::Find("Gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->transform()->parent(), GameObject::Find("Hall")->transform());
    EXPECT_EQ(gate->GetComponent<Door>()->leadsTo.get(), GameObject::Find("Lamp"));
    EXPECT_EQ(GameObject::Find("Hall")->GetComponent<Door>()->pair.get(), gate->GetComponent<Door>());
    EXPECT_TRUE(log.Contains(LogType::Error, "'scenes/Lamp.json' is included twice"));
    EXPECT_TRUE(log.Contains(LogType::Error, "scenes/Missing.json"));
    EXPECT_TRUE(log.Contains(LogType::Error, "scenes/Broken.json"));
    EXPECT_TRUE(log.Contains(LogType::Error, "not a text"));
    // One error each for the repeated Lamp, the missing document, the broken one and the number 7.
    // None of them stops the load.
    EXPECT_EQ(log.Count(LogType::Error), 4u);
}

TEST_F(SceneTest, ADocumentIsTakenOnceHoweverItsPathIsWrittenAndItsIncludesAreCapped) {
    // One document that names itself 1,024 ways, beside a second file that a shorter path finds.
    testing::TempDir content;
    std::filesystem::create_directories(content / "scenes");
    Json self = Json::array();
    // The remainder i % 32 sets the number of "./" parts and i / 32 the extra slashes, which makes
    // 32 * 32 different spellings. For i = 33 this gives one "./", two slashes and no extension:
    // "./scenes//Self".
    for (int i = 0; i < 1024; ++i) {
        std::string path;
        for (int k = 0; k < i % 32; ++k) path += "./";
        path += "scenes" + std::string(static_cast<size_t>(1 + i / 32), '/') + (i % 2 ? "Self" : "Self.json");
        self.push_back(path);
    }
    // Every include leads back to the document that holds it, so comparing the paths as written
    // would take each spelling for a new document.
    std::ofstream(content / "scenes/Self.json") << Json{{"include", self}, {"objects", Json::array({Json{{"name", "Me"}}})}}.dump();
    std::ofstream(content / "scenes/Lamp.json") << R"({"objects":[{"name":"Lamp"}]})";
    std::ofstream(content / "scenes/Isle.json")
        << R"({"include":["scenes/Lamp.json","./scenes//Lamp","scenes/./Lamp.json"],"objects":[]})";
    // The content root is shared by everything that reads resources. It is put back at the end, so
    // later reads do not look in the temporary directory.
    const std::string before = Resources::contentRoot();
    Resources::set_contentRoot(content.path().string());
    SceneManager::RegisterSceneAsset(6, "Self", "scenes/Self.json");
    SceneManager::RegisterSceneAsset(7, "Isle", "scenes/Isle.json");

    LogCapture log;
    SceneManager::LoadSceneImmediate(6);
    std::vector<std::string> roots;
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects()) roots.push_back(go->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Me"})) << "the document loads once";
    EXPECT_EQ(log.Count(LogType::Error, "only the first 64 are read"), 1u);
    // At most one error for each of the 64 entries read, plus the one about the limit. Without the
    // limit there could be over a thousand.
    EXPECT_LE(log.Count(LogType::Error), 65u);

    SceneManager::LoadSceneImmediate(7);
    roots.clear();
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects()) roots.push_back(go->name());
    // Three spellings of one path, with a doubled slash, a "./" part or no extension, still give a
    // single Lamp.
    EXPECT_EQ(roots, (std::vector<std::string>{"Lamp"}));
    Resources::set_contentRoot(before);
}

TEST_F(SceneTest, ShutdownEndsPersistentObjectsAndAFreshStartWorks) {
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<Recorder>();
    Object::DontDestroyOnLoad(keeper);
    // Drops the entries from creating the keeper, so the next list holds the shutdown alone.
    Take();
    Engine::Shutdown();
    // Quit is sent while everything still exists, then the ordinary scene is unloaded, and the
    // persistent object ends last.
    EXPECT_EQ(Take(), (Entries{"Keeper.Quit", "unloaded Untitled", "Keeper.OnDisable", "Keeper.OnDestroy"}));
    EXPECT_EQ(ObjectRegistry::Count(), 0u);
    // Calls the base set-up and not this class's own, so the engine runs again without the two
    // registered scenes.
    EngineFixture::SetUp();
    EXPECT_EQ(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0) << "a fresh start has an empty build list";
    LogCapture log;
    SceneManager::LoadSceneImmediate(0);
    // Index 0 was valid before the shutdown; now it is an unknown scene like any other.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(GameObject::Find("Local1"), nullptr);

    SceneManager::RegisterScene(0, "First", [](Scene&) { MakeRecorder("Local1"); });
    SceneManager::LoadSceneImmediate(0);
    EXPECT_NE(GameObject::Find("Local1"), nullptr);
}

TEST_F(SceneTest, ATransformEntryBeforeAUserInterfaceComponentKeepsItsFields) {
    // The UI component replaces the plain transform by a rectangle after the transform entry
    // was read; its fields land on the transform the object has in the end.
    Resources::InjectText("scenes/Menu.json", R"({"objects":[
        {"id":"panel","name":"Panel",
         "components":[{"type":"Engine.Transform","fields":{"localPosition":{"x":4,"y":5,"z":6}}},
                       {"type":"Engine.UI.Image"},
                       {"type":"Tests.World.Door","fields":{"anchor":"panel/Engine.Transform"}}]}
    ]})");
    SceneManager::RegisterSceneAsset(5, "Menu", "scenes/Menu.json");
    SceneManager::LoadSceneImmediate(5);
    GameObject* panel = GameObject::Find("Panel");
    ASSERT_NE(panel, nullptr);
    // RectTransform is a kind of Transform, so the cast tells whether the rectangle took the plain
    // transform's place.
    EXPECT_NE(dynamic_cast<RectTransform*>(panel->transform()), nullptr);
    EXPECT_EQ(panel->transform()->localPosition(), (Vector3{4, 5, 6}));
    // The document asks for "Engine.Transform" but must get the rectangle, not the transform it
    // replaced.
    EXPECT_EQ(panel->GetComponent<Door>()->anchor.get(), panel->transform());
}

TEST_F(SceneTest, TheChangeCountGrowsWithEveryLoadUnloadAndActiveSceneChange) {
    SceneManager::LoadSceneImmediate(0);
    const uint64_t loaded = SceneManager::changeCount();
    Step();
    // The step in which nothing is loaded gives the baseline. The later checks ask just for
    // growth, so one operation may raise the count by more than one.
    EXPECT_EQ(SceneManager::changeCount(), loaded) << "frames alone change no scene";
    SceneManager::LoadScene("Second", LoadSceneMode::Additive);
    // The additive load waits for the end of the frame, so the count is read after this step.
    Step();
    const uint64_t added = SceneManager::changeCount();
    EXPECT_GT(added, loaded);
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Second")));
    const uint64_t switched = SceneManager::changeCount();
    EXPECT_GT(switched, added);
    // A single load with both scenes open, so this growth covers unloading as well as loading.
    SceneManager::LoadScene(0);
    Step();
    EXPECT_GT(SceneManager::changeCount(), switched);
}

}  // namespace
}  // namespace engine::testing
