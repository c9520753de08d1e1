/*
 * Fills rows with copies of a template and tears them down again. Build destroys what the previous
 * call made, opens a row, then puts each copy under whatever LastRow returns, opening another row
 * when the column count reaches the limit. Rows are remembered in groups and rowless copies in
 * loose_, so the next Build can find both.
 */
#include "platform_features/profile/PlatformGroupedListBuilder.h"

#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vector.h"

namespace {

engine::GameObject* CopyUnder(const engine::GameObject* original, engine::Transform* parent) {
    engine::GameObject* copy = engine::Object::Instantiate(original, parent);
    copy->transform()->set_localScale(engine::Vector3::one);
    copy->SetActive(true);
    return copy;
}

}  // namespace

void PlatformGroupedListBuilder::AddRow() {
    if (!rowTemplate) return;
    groups.emplace_back(CopyUnder(rowTemplate.get(), rowTemplate->transform()->parent()));
}

engine::Transform* PlatformGroupedListBuilder::LastRow() {
    if (rowTemplate && !groups.empty() && groups.back()) return groups.back()->transform();
    return transform();
}

std::vector<engine::GameObject*> PlatformGroupedListBuilder::Build(const engine::GameObject* templateObject, int count,
                                                                   int startColumn) {
    if (rowTemplate) rowTemplate->SetActive(false);
    for (auto* list : {&groups, &loose_}) {
        for (auto& old : *list) {
            if (old) engine::Object::Destroy(old.get());
        }
        list->clear();
    }
    std::vector<engine::GameObject*> copies;
    // The first row is opened before the template is checked, so with a row template even a null
    // templateObject or a zero count leaves one empty row.
    AddRow();
    if (!templateObject) return copies;
    int column = startColumn;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = CopyUnder(templateObject, LastRow());
        copies.push_back(copy);
        // A copy inside a row goes when its row is destroyed; one without a row has to be
        // remembered here or the next Build would leave it behind.
        if (!rowTemplate) loose_.emplace_back(copy);
        // With limit 3 and startColumn 1 the first row takes two copies (column 2, then 3 closes
        // it) and later rows take three.
        if (++column >= limit) {
            AddRow();
            column = 0;
        }
    }
    return copies;
}

ENGINE_REGISTER(PlatformGroupedListBuilder, "PlatformGroupedListBuilder", engine::MonoBehaviour) {
    type.Field("rowTemplate", &PlatformGroupedListBuilder::rowTemplate).Field("limit", &PlatformGroupedListBuilder::limit);
}
