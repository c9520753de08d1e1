// UIMapScreen: the world map, a vertically dragged screen with one entry per island scene: a
// button that travels there (through the fade transition), an overlay on islands still locked and
// a marker with path lines on the island last visited. Everything but the drag is rebuilt from the
// stored keys on every show. A screen component; the marker's pop runs on scaled time.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/RecordJson.h"
#include "foundation/util/RecordListTraits.h"
#include "world/islands/IslandScene.h"

struct PositionMetaData {
    float minY = 0;
    float maxY = 0;
};
FOUNDATION_RECORD_JSON(PositionMetaData)

class Animal;

struct IslandData {
    std::vector<engine::Ref<Animal>> animals;       // the island's creatures, for its showcase
    engine::Ref<engine::Transform> animalShowcase;  // holds the island's creature icons
    engine::Ref<engine::GameObject> mapMarker;
    engine::Ref<engine::GameObject> lockedOverlay;
    engine::Ref<engine::GameObject> pathLines;
    IslandScene scene = IslandScene::NONE;
    engine::Ref<engine::Button> btn;
};
FOUNDATION_RECORD_LIST_TRAITS(IslandData);

class UIMapScreen : public UIPanel {
public:
    static constexpr float kMarkerPopSeconds = 0.2f;

    using UIPanel::Show;
    void Show() override;
    void Update() override;

    // An authoring step: each entry's showcase is rebuilt from the creatures that the creature
    // spawners of its island's scene spawn (each creature once, in spawner order), one
    // animalShowcasePrefab copy per creature with its icon on the copy's first child's image.
    void FillShowcases();

    // The first entry of the island stored as last visited, or none.
    IslandData* GetLastVisitedEntry();

    engine::Ref<engine::Transform> handle;
    PositionMetaData scrollData;
    float scrollSpeed = 1;
    std::vector<IslandData> islands;
    engine::Ref<engine::GameObject> animalShowcasePrefab;

private:
    bool dragging = false;
    engine::Vector3 lastPointer = engine::Vector3::zero;
};
