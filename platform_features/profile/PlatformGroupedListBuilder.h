// PlatformGroupedListBuilder: lays copies of a template out in rows of at most `limit` items, each
// row a copy of `rowTemplate` (a horizontal layout group) placed beside the template under its
// parent. Without a row template the copies go straight under the builder's own object. A scene
// component; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PlatformGroupedListBuilder : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> rowTemplate;
    int limit = 3;
    std::vector<engine::Ref<engine::GameObject>> groups;  // the rows made, in order

    // Destroys the rows of the last Build, then makes `count` active copies of the template, the
    // first row starting at `startColumn`; a row is closed (and a new one opened) when it reaches
    // `limit` items, so a full last row is followed by an empty one. Returns the copies in order.
    std::vector<engine::GameObject*> Build(const engine::GameObject* templateObject, int count, int startColumn = 0);
    void AddRow();

private:
    engine::Transform* LastRow();
    std::vector<engine::Ref<engine::GameObject>> loose_;  // copies made without a row template
};
