// PlatformGroupedListBuilder: lays out copies of a template object in rows under its own object.
// This form makes the copies (in order, active state of the template) and hands them back; the
// row grouping builds on it. A scene component; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class PlatformGroupedListBuilder : public engine::MonoBehaviour {
public:
    // `count` copies of the template, children of this object; the copies made by the last Build
    // are destroyed first.
    std::vector<engine::GameObject*> Build(const engine::GameObject* templateObject, int count);

private:
    std::vector<engine::Ref<engine::GameObject>> built_;
};
