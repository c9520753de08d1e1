// GroupedListBuilder: lays copies of an item template out in rows of a fixed length, each row a
// copy of a hidden row template under that template's parent; every build destroys the rows of the
// last one. A scene component of the list screens; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class GroupedListBuilder : public engine::MonoBehaviour {
public:
    // `inRow` items already sit in the first row; the copies are returned in creation order. A
    // count that fills the last row exactly leaves an empty row after it.
    std::vector<engine::GameObject*> Build(engine::GameObject* itemTemplate, int count, int inRow = 0, int unused = 0);

    engine::Ref<engine::GameObject> rowTemplate;
    int limit = 3;
    std::vector<engine::Ref<engine::GameObject>> groups;

private:
    engine::GameObject* AddRow();
};
