// CharacterItemHolder: the hand-held tools of a character (an axe, a net, a shovel, a rod) as
// child objects, of which at most the one whose object name is asked for is shown. The character
// animator shows the tool of a resource action; stations show and hide tools around their work.
// A scene component on the character; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class CharacterItemHolder : public engine::MonoBehaviour {
public:
    // Every tool starts hidden.
    void Awake() override;
    // Shows each tool whose object name equals the name (ordinal) and hides the others.
    void ShowItem(const std::string& name);
    void HideAllItems() { ShowItem(""); }
    void Clear() { HideAllItems(); }

    std::vector<engine::Ref<engine::GameObject>> holdItem;
};
