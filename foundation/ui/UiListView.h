// UiListView<TData, TItem>: a list on screen built from one hidden template row authored inside
// the list's layout. Every record gets a fresh copy of the template under the template's own
// parent, so the parent's layout arranges the rows; a new set of records is shown by Clear and
// adding again (rows are never reused). MirroredUiListView also keeps a second copy of every row
// under another parent. Scene components owned by their screen; main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// One row of a list view, showing one record.
template <class TData>
class UiListItem : public engine::MonoBehaviour {
public:
    virtual void SetData(const TData& record) { data = record; }
    // Releases what the row holds, just before its object is destroyed.
    virtual void OnRemoved() {}
    // Draws `data`.
    virtual void Refresh() {}

protected:
    TData data{};
};

template <class TData, class TItem>
class UiListView : public engine::MonoBehaviour {
public:
    using ItemType = TItem;

    void Awake() override {
        if (engine::GameObject* row = TemplateObject()) row->SetActive(false);
    }

    virtual void Clear() { DestroyItems(); }

    virtual void RefreshAll() {
        for (const engine::Ref<TItem>& row : Items)
            if (row) row->Refresh();
    }

    // The template row, inside the list's layout.
    engine::Ref<TItem> listItem;
    // The rows made so far, in order of adding.
    std::vector<engine::Ref<TItem>> Items;

protected:
    virtual void DestroyItems() { DestroyRows(Items); }

    virtual void AddItem(const TData& record) {
        engine::GameObject* row = TemplateObject();
        if (!row) {
            engine::Debug::LogError(name() + ": the list has no template row; the record is not shown", this);
            return;
        }
        if (TItem* item = MakeRow(record, row->transform()->parent())) Items.emplace_back(item);
    }

    // A copy of the template under `parent` (last among its children), active, holding `record`
    // and drawn once; none when the copy lacks the row component.
    TItem* MakeRow(const TData& record, engine::Transform* parent) {
        engine::GameObject* copy = engine::Object::Instantiate(TemplateObject(), parent, false);
        copy->SetActive(true);
        auto* item = copy->template GetComponent<TItem>();
        if (!item) {
            engine::Debug::LogError(name() + ": the template row's copy has no row component", this);
            engine::Object::Destroy(copy);
            return nullptr;
        }
        item->SetData(record);
        item->Refresh();
        return item;
    }

    static void DestroyRows(std::vector<engine::Ref<TItem>>& rows) {
        for (const engine::Ref<TItem>& row : rows) {
            if (!row) continue;
            row->OnRemoved();
            engine::Object::Destroy(row->gameObject());
        }
        rows.clear();
    }

    engine::GameObject* TemplateObject() const { return listItem ? listItem->gameObject() : nullptr; }
};

template <class TData, class TItem>
class MirroredUiListView : public UiListView<TData, TItem> {
    using Base = UiListView<TData, TItem>;

public:
    void RefreshAll() override {
        Base::RefreshAll();
        if (!secondListParent) return;
        for (const engine::Ref<TItem>& row : MirrorItems)
            if (row) row->Refresh();
    }

    engine::Ref<engine::Transform> secondListParent;
    std::vector<engine::Ref<TItem>> MirrorItems;

protected:
    void DestroyItems() override {
        Base::DestroyItems();
        if (secondListParent) Base::DestroyRows(MirrorItems);
    }

    void AddItem(const TData& record) override {
        Base::AddItem(record);
        if (!secondListParent || !Base::TemplateObject()) return;
        if (TItem* item = Base::MakeRow(record, secondListParent.get())) MirrorItems.emplace_back(item);
    }
};

// Declares the serialised fields of a concrete list view V inside its ENGINE_REGISTER block.
template <class V>
void RegisterUiListViewFields(engine::TypeInfo& type) {
    using Row = typename V::ItemType;
    type.Field<V, engine::Ref<Row>>("listItem", &V::listItem);
}
template <class V>
void RegisterMirroredUiListViewFields(engine::TypeInfo& type) {
    RegisterUiListViewFields<V>(type);
    type.Field<V, engine::Ref<engine::Transform>>("secondListParent", &V::secondListParent);
}
