/*
 * Tests list views whose rows are copies of a hidden template, and the animation that carries rows
 * from one list to another. The row classes write the calls they receive into one shared log, so
 * the tests can check the order of calls and the parent a row had when it was drawn. Objects are
 * put together while inactive and then activated, because waking already uses the authored fields,
 * for instance to hide the template. In the transfer tests, BuildContainers pairs copies of
 * visible rows with slots, and Play sets them off in turn as Step advances time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UI.h"
#include "foundation/ui/ListTransferAnimator.h"
#include "foundation/ui/SimpleListBuilder.h"
#include "foundation/ui/UiListView.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::testing::EngineFixture;
using ::testing::ElementsAre;

// Shared by the row classes and not tied to a fixture object, so it outlives a single test.
// UiListViewTest empties it in SetUp to keep entries of an earlier test out.
std::vector<std::string> calls;

struct Creature {
    std::string name;
};

// Logs its record and its parent's name on each drawing. Refresh reads both, so a view has to
// assign data and place the row under a parent before it calls Refresh for the first time.
class CreatureRow : public UiListItem<Creature> {
public:
    void Refresh() override {
        calls.push_back("refresh " + data.name + " under " + transform()->parent()->name());
    }
    void OnRemoved() override { calls.push_back("removed " + data.name); }
    const std::string& shown() const { return data.name; }
};

// Replaces the whole set on Show: Clear removes the old rows before the first new record is added,
// so no row is carried over from one set to the next.
class CreatureList : public MirroredUiListView<Creature, CreatureRow> {
public:
    void Show(const std::vector<Creature>& records) {
        Clear();
        for (const Creature& record : records) AddItem(record);
    }
};

class PlainRow : public ListItemView {
public:
    void Refresh() override { calls.push_back("plain refresh"); }
};

// Fills the list by hand, since this builder works with plain rows and no records. Rebuild runs
// once after the whole batch, not after each row.
class PlainList : public SimpleListBuilder {
public:
    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* copy = engine::Object::Instantiate(prefabItem->gameObject(), transform(), false);
            // The template is hidden and its copy starts out hidden too, so each copy has to be
            // switched on.
            copy->SetActive(true);
            items.emplace_back(copy->GetComponent<ListItemView>());
        }
        Rebuild();
    }
    size_t count() const { return items.size(); }
};

}  // namespace

// The unnamed namespace is closed before these registrations and opened again after them, so they
// stand at global scope.
ENGINE_REGISTER(CreatureRow, "Tests.CreatureRow", engine::MonoBehaviour) {}
ENGINE_REGISTER(CreatureList, "Tests.CreatureList", engine::MonoBehaviour) {
    // The fields inherited from the view template are registered for this concrete type.
    RegisterMirroredUiListViewFields<CreatureList>(type);
}
ENGINE_REGISTER(PlainRow, "Tests.PlainRow", ListItemView) {}
ENGINE_REGISTER(PlainList, "Tests.PlainList", SimpleListBuilder) {}

namespace {

// Gives the children in sibling order and marks inactive ones. The template is a child like the
// copies, so it shows up as "Row (hidden)".
std::vector<std::string> ChildNames(const Transform* parent) {
    std::vector<std::string> names;
    for (const Transform* child : parent->children())
        names.push_back(child->name() + (child->gameObject()->activeSelf() ? "" : " (hidden)"));
    return names;
}

std::vector<std::string> Shown(const std::vector<engine::Ref<CreatureRow>>& rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row->shown());
    return names;
}

// Builds Screen with the children Content and Mirror, the template row under Content and the view
// on Screen itself. The second parent is left unset, so a test that wants mirrored rows has to set
// it before it shows records.
class UiListViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
        screen = GameObject::Create("Screen");
        screen->SetActive(false);  // fields are authored before the view wakes
        content = GameObject::Create("Content");
        content->transform()->SetParent(screen->transform());
        GameObject* row = GameObject::Create("Row");
        row->transform()->SetParent(content->transform());
        rowTemplate = row->AddComponent<CreatureRow>();
        mirror = GameObject::Create("Mirror");
        mirror->transform()->SetParent(screen->transform());
        view = screen->AddComponent<CreatureList>();
        view->listItem = rowTemplate;
    }
    // Activates the screen, which wakes the view, then empties the log so that a test sees only
    // calls made after waking.
    void Wake() {
        screen->SetActive(true);
        calls.clear();
    }

    GameObject* screen = nullptr;
    GameObject* content = nullptr;
    GameObject* mirror = nullptr;
    CreatureRow* rowTemplate = nullptr;
    CreatureList* view = nullptr;
};

TEST_F(UiListViewTest, RowsAreCopiesOfTheHiddenTemplateBesideItEachDrawnWithItsRecord) {
    Wake();
    EXPECT_FALSE(rowTemplate->gameObject()->activeSelf());
    view->Show({{"Emberpup"}, {"Mossling"}});
    // The copies go under the template's own parent, after the template.
    EXPECT_THAT(ChildNames(content->transform()), ElementsAre("Row (hidden)", "Row(Clone)", "Row(Clone)"));
    EXPECT_THAT(Shown(view->Items), ElementsAre("Emberpup", "Mossling"));
    // The first drawing already sees the record.
    EXPECT_THAT(calls, ElementsAre("refresh Emberpup under Content", "refresh Mossling under Content"));
    EXPECT_TRUE(view->MirrorItems.empty()) << "no second parent";
}

TEST_F(UiListViewTest, ShowingANewSetRemovesTheOldRowsAndMakesFreshOnes) {
    Wake();
    view->Show({{"Emberpup"}, {"Mossling"}});
    // A Ref turns false once its object is destroyed, which the check after Step relies on. It is
    // copied out here because Show empties Items.
    const engine::Ref<CreatureRow> first = view->Items[0];
    calls.clear();
    view->Show({{"Tidefin"}});
    // OnRemoved reaches both old rows during the call, before the new row is drawn; the objects
    // themselves are gone only after the Step below.
    EXPECT_THAT(calls, ElementsAre("removed Emberpup", "removed Mossling", "refresh Tidefin under Content"));
    Step();
    EXPECT_FALSE(first) << "old rows are destroyed, not reused";
    EXPECT_THAT(ChildNames(content->transform()), ElementsAre("Row (hidden)", "Row(Clone)"));
    EXPECT_THAT(Shown(view->Items), ElementsAre("Tidefin"));

    calls.clear();
    view->RefreshAll();
    EXPECT_THAT(calls, ElementsAre("refresh Tidefin under Content"));
    EXPECT_EQ(content->transform()->childCount(), 2) << "redrawing makes no objects";
}

TEST_F(UiListViewTest, MirroredViewKeepsASecondCopyOfEveryRowUnderItsOtherParent) {
    view->secondListParent = mirror->transform();
    Wake();
    view->Show({{"Emberpup"}, {"Mossling"}});
    EXPECT_THAT(Shown(view->MirrorItems), ElementsAre("Emberpup", "Mossling"));
    EXPECT_THAT(ChildNames(mirror->transform()), ElementsAre("Row(Clone)", "Row(Clone)"));
    // Each record gets its main row and then its mirror row before the next record is taken.
    EXPECT_THAT(calls, ElementsAre("refresh Emberpup under Content", "refresh Emberpup under Mirror",
                                   "refresh Mossling under Content", "refresh Mossling under Mirror"));
    calls.clear();
    view->RefreshAll();
    // Two records with two rows each make four refreshes.
    EXPECT_EQ(calls.size(), 4u);
    calls.clear();
    view->Clear();
    // Clearing goes list by list, unlike adding: first both main rows, then both mirror rows.
    EXPECT_THAT(calls,
                ElementsAre("removed Emberpup", "removed Mossling", "removed Emberpup", "removed Mossling"));
    EXPECT_TRUE(view->MirrorItems.empty());
    Step();
    EXPECT_EQ(mirror->transform()->childCount(), 0);
}

TEST_F(UiListViewTest, ClearWithoutSecondParentLeavesMirrorRowsAlone) {
    view->secondListParent = mirror->transform();
    Wake();
    view->Show({{"Emberpup"}});
    // Clear handles the mirror rows only while a second parent is set. With it taken away, the
    // mirror row stays in MirrorItems and its object stays under Mirror, even after a step.
    view->secondListParent = nullptr;
    view->Clear();
    EXPECT_TRUE(view->Items.empty());
    EXPECT_EQ(view->MirrorItems.size(), 1u);
    Step();
    EXPECT_EQ(mirror->transform()->childCount(), 1);
}

TEST_F(UiListViewTest, AViewWithoutTemplateLogsAndShowsNothing) {
    engine::testing::LogCapture log;
    // The template has to be missing before waking. Waking and showing a record then log one error
    // between them, and the record gets no row.
    view->listItem = nullptr;
    Wake();
    view->Show({{"Emberpup"}});
    EXPECT_TRUE(view->Items.empty());
    EXPECT_EQ(log.Count(engine::LogType::Error, "no template row"), 1u);
}

TEST_F(UiListViewTest, SimpleBuilderClearsRowsWithoutCallingThemAndLaysOutOnRebuild) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* listObject = GameObject::Create("List");
    listObject->SetActive(false);
    auto* listRect = listObject->AddComponent<engine::RectTransform>();
    listRect->SetParent(canvas->transform(), false);
    listRect->set_sizeDelta({100, 300});
    auto* layout = listObject->AddComponent<engine::VerticalLayoutGroup>();
    // With both settings off, rows keep their own height of 40 and the spare height of the 300
    // high list is not shared out among them. The distance of 40 checked below depends on that.
    layout->set_childControlHeight(false);
    layout->set_childForceExpandHeight(false);
    GameObject* rowObject = GameObject::Create("Row");
    rowObject->AddComponent<engine::RectTransform>()->SetParent(listRect, false);
    dynamic_cast<engine::RectTransform*>(rowObject->transform())->set_sizeDelta({100, 40});
    auto* list = listObject->AddComponent<PlainList>();
    list->prefabItem = rowObject->AddComponent<PlainRow>();
    list->rebuildCanvasOnRefresh = true;
    listObject->SetActive(true);
    EXPECT_FALSE(rowObject->activeSelf());

    list->Add(2);
    engine::Vector3 first[4], second[4];
    // Child 0 is the hidden template, so the two copies are children 1 and 2. World y grows
    // upwards, so the first row's corner minus the second's is plus 40. No Step comes before this,
    // so the layout must already have happened inside Add.
    dynamic_cast<engine::RectTransform*>(listRect->GetChild(1))->GetWorldCorners(first);
    dynamic_cast<engine::RectTransform*>(listRect->GetChild(2))->GetWorldCorners(second);
    EXPECT_FLOAT_EQ(first[0].y - second[0].y, 40.0f) << "laid out at once, one row below the other";

    list->Clear();
    EXPECT_EQ(list->count(), 0u);
    // The log was last emptied in SetUp, so this also shows that Rebuild did not refresh the rows.
    EXPECT_TRUE(calls.empty()) << "rows get no call when cleared";
    Step();
    // Only the template is left once the step has carried out the destruction.
    EXPECT_EQ(listRect->childCount(), 1);
}

// Rows at x = 0, 1, 2 of a bag list travel to the squad slots at x = 10, 20, 30; the container
// template carries a one-second travel state.
class ListTransferTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        bag = GameObject::Create("Bag");
        squad = GameObject::Create("Squad");
        for (int i = 0; i < 3; ++i) {
            GameObject* row = GameObject::Create("Row" + std::to_string(i));
            row->transform()->SetParent(bag->transform());
            row->transform()->set_position({static_cast<float>(i), 0, 0});
            GameObject* slot = GameObject::Create("Slot" + std::to_string(i));
            slot->transform()->SetParent(squad->transform());
            slot->transform()->set_position({10.0f * (i + 1), 0, 0});
        }
        auto* controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        controller->AddLayer("Base Layer").AddState("Travel", engine::AnimationClip{"travel", 1, false, {}});
        GameObject* container = GameObject::Create("Container");
        // Copied rows are put under this child through itemParent, so the animated container
        // carries them along.
        GameObject* holder = GameObject::Create("Holder");
        holder->transform()->SetParent(container->transform());
        container->AddComponent<engine::Animator>()->set_runtimeAnimatorController(controller);
        container->AddComponent<ListTransferItem>();
        auto* prefab = container->AddComponent<ListTransferContainer>();
        prefab->itemParent = holder->transform();

        GameObject* host = GameObject::Create("Transfer");
        // Kept inactive until the prefab and both lists are set; activating the host is also what
        // hides the container template.
        host->SetActive(false);
        transfer = host->AddComponent<ListTransferAnimator>();
        transfer->containerPrefab = prefab;
        transfer->startListParent = bag->transform();
        transfer->finishListParent = squad->transform();
        host->SetActive(true);
    }
    ListTransferItem* ItemOf(size_t i) const {
        return transfer->containers[i]->GetComponent<ListTransferItem>();
    }
    // Tells per container, in list order, whether it has been set off, read from whether its
    // animator is enabled.
    std::vector<bool> Moving() const {
        std::vector<bool> on;
        for (const auto& c : transfer->containers)
            on.push_back(c->GetComponent<engine::Animator>()->enabled());
        return on;
    }

    GameObject* bag = nullptr;
    GameObject* squad = nullptr;
    ListTransferAnimator* transfer = nullptr;
};

TEST_F(ListTransferTest, VisibleRowsAreCopiedIntoContainersBoundToTheSlotsOfTheSameRank) {
    EXPECT_FALSE(transfer->containerPrefab->gameObject()->activeSelf());
    // With Row1 hidden, Row0 and Row2 are the visible rows and get ranks 0 and 1. Container 1 thus
    // starts at Row2, x = 2, and ends at Slot1, x = 20.
    bag->transform()->GetChild(1)->gameObject()->SetActive(false);
    transfer->BuildContainers();
    ASSERT_EQ(transfer->containers.size(), 2u);
    EXPECT_EQ(ItemOf(1)->start->name(), "Row2");
    EXPECT_EQ(ItemOf(1)->finish->name(), "Slot1") << "the third row travels to the second slot";
    engine::Transform* copy = transfer->containers[1]->transform()->Find("Holder/Item");
    ASSERT_NE(copy, nullptr);
    // The copy sits at the holder's origin, and the container itself takes the row's position.
    EXPECT_EQ(copy->localPosition(), engine::Vector3::zero);
    EXPECT_EQ(transfer->containers[1]->transform()->position(), engine::Vector3(2, 0, 0));
    EXPECT_EQ(bag->transform()->childCount(), 3) << "the rows themselves stay";

    transfer->BuildContainers();
    Step();
    // Two children, not four: the first build's containers are destroyed, which needs the step to
    // take effect.
    EXPECT_EQ(transfer->transform()->childCount(), 2) << "a new build replaces the old containers";
}

TEST_F(ListTransferTest, PlaySetsTheContainersOffOneStaggerAfterAnother) {
    // Play makes its own containers, so no BuildContainers call comes first. The first one starts
    // on the first step, at 0.25 s, and the others 0.5 s apart, at 0.75 s and 1.25 s. The last
    // eight steps add 2 s, enough for the third to finish its one-second travel.
    transfer->Play(0.5f);
    EXPECT_THAT(Moving(), ElementsAre(false, false, false));
    Step(1, 0.25f);
    EXPECT_THAT(Moving(), ElementsAre(true, false, false));
    Step(2, 0.25f);
    EXPECT_THAT(Moving(), ElementsAre(true, true, false));
    Step(2, 0.25f);
    EXPECT_THAT(Moving(), ElementsAre(true, true, true));
    EXPECT_GT(transfer->containers[2]->transform()->position().x, 2) << "on its way";
    Step(8, 0.25f);
    EXPECT_EQ(transfer->containers[0]->transform()->position(), engine::Vector3(10, 0, 0));
    EXPECT_EQ(transfer->containers[2]->transform()->position(), engine::Vector3(30, 0, 0));
}

TEST_F(ListTransferTest, AFinishListWithTooFewSlotsStopsTheBuildWithAnError) {
    engine::testing::LogCapture log;
    // Removes the slot at once, without a step, so the build below already finds only two.
    engine::Object::DestroyImmediate(squad->transform()->GetChild(2)->gameObject());
    transfer->BuildContainers();
    // The containers made for slots 0 and 1 are kept; the build stops at the first row without a
    // slot.
    EXPECT_EQ(transfer->containers.size(), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "the finish list has no slot 2"), 1u);
}

}  // namespace
