// FloatingTextProbe: an effects manager whose floating texts are plain text objects, so a test can
// list the amounts shown over characters.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/effects/FXManager.h"

class FloatingTextProbe {
public:
    // Places the manager; call once the engine runs.
    void Install() {
        engine::GameObject* host = engine::GameObject::Create("FX");
        host->SetActive(false);
        auto* fx = host->AddComponent<FXManager>();
        textTemplate = engine::GameObject::Create("Gain");
        textTemplate->SetActive(false);
        textTemplate->AddComponent<engine::Text>();
        fx->floatingText.prefab = textTemplate;
        host->SetActive(true);
    }
    // The texts of the floating texts on screen now.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (auto* text : engine::Object::FindObjectsOfType<engine::Text>())
            if (text->gameObject()->activeSelf() && text->gameObject() != textTemplate) shown.push_back(text->text());
        return shown;
    }

    engine::GameObject* textTemplate = nullptr;
};
