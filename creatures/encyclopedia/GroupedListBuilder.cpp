/*
 * Fills a list by cloning an item template into cloned rows, opening another row whenever the
 * current one is full. Build clears the rows recorded in groups before AddRow records the new ones
 * there, so groups must hold each row for the next build to find it.
 */
#include "creatures/encyclopedia/GroupedListBuilder.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"

namespace {
constexpr int kMaxItems = 10000;  // more than any authored list
}

engine::GameObject* GroupedListBuilder::AddRow() {
    engine::GameObject* source = rowTemplate.get();
    engine::GameObject* row = engine::Object::Instantiate(source, source->transform()->parent());
    row->transform()->set_localScale({1, 1, 1});
    // Build has just switched the template off, so each copy is switched on by itself.
    row->SetActive(true);
    groups.push_back(row);
    return row;
}

std::vector<engine::GameObject*> GroupedListBuilder::Build(engine::GameObject* itemTemplate, int count, int inRow, int) {
    std::vector<engine::GameObject*> items;
    if (!rowTemplate || !itemTemplate) {
        engine::Debug::LogError("GroupedListBuilder: a row and an item template are needed", this);
        return items;
    }
    if (count > kMaxItems) {
        engine::Debug::LogError("GroupedListBuilder: " + std::to_string(count) + " items asked, building " +
                                std::to_string(kMaxItems), this);
        count = kMaxItems;
    }
    // A limit of zero or below gives one item per row.
    const int perRow = limit > 0 ? limit : 1;
    rowTemplate->SetActive(false);
    for (const auto& group : groups)
        if (engine::GameObject* row = group.get()) engine::Object::Destroy(row);
    groups.clear();
    engine::GameObject* row = AddRow();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* item = engine::Object::Instantiate(itemTemplate, row->transform());
        item->transform()->set_localScale({1, 1, 1});
        item->SetActive(true);
        items.push_back(item);
        // With limit 3 and inRow 1, the first row takes two items (1 to 2, 2 to 3); then a new row
        // starts and the count returns to 0.
        if (++inRow >= perRow) {
            row = AddRow();
            inRow = 0;
        }
    }
    return items;
}

ENGINE_REGISTER(GroupedListBuilder, "Glimmora.GroupedListBuilder", engine::MonoBehaviour) {
    type.Field("rowTemplate", &GroupedListBuilder::rowTemplate).Field("limit", &GroupedListBuilder::limit);
}
