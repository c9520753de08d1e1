// The mission screens: MissionListItem shows one mission in its in-progress or completed look
// (MissionStateSetup / MissionStateSetupComplete) and collects it; MissionListView lists the active
// missions; MissionPanel is the screen that shows them; MissionIndicator shows an exclamation mark
// while a mission waits to be collected. Screen components; main thread.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UI.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/ui/UiListView.h"
#include "foundation/util/RecordJson.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "progression/missions/MissionManager.h"
#include "progression/quests/QuestHelpers.h"
#include "progression/rewards/UIRewardDisplay.h"

class MissionListView;

// One look of a mission row; every field is optional.
struct MissionStateSetup {
    virtual ~MissionStateSetup() = default;
    void Refresh(const MissionManager::Mission& mission) const;

    engine::Ref<engine::GameObject> baseObject;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> progressDescription;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> progressSliderText;
    engine::Ref<Vanto::Rewards::UIRewardDisplay> rewardDisplay;
};

struct MissionStateSetupComplete : MissionStateSetup {
    engine::Ref<engine::Button> completeButton;
    engine::Ref<engine::ParticleSystem> collectParticles;
};
FOUNDATION_RECORD_JSON(MissionStateSetup)
FOUNDATION_RECORD_JSON(MissionStateSetupComplete)

class MissionListItem : public UiListItem<MissionManager::Mission*> {
public:
    // Binds the completed state's collect button.
    void Awake() override;
    void Refresh() override;
    // Collects a mission whose progress is complete: pays it and refills the active set.
    void OnClickCollect();

    MissionStateSetup inProgressState;
    MissionStateSetupComplete completedState;
    engine::Ref<MissionListView> listView;  // set by the list; the particles move under it

    MissionManager::Mission* mission() const { return data; }
};

class MissionListView : public UiListView<MissionManager::Mission*, MissionListItem> {
public:
    // Destroys the rows and adds one per mission, in order.
    void SetMissions(const std::vector<MissionManager::Mission*>& shown);

protected:
    void AddItem(MissionManager::Mission* const& record) override;
};

class MissionIndicator : public SafeInstancedBehaviour<MissionIndicator> {
public:
    void Start() override;
    // The mark shows exactly while a mission waits to be collected.
    void Refresh();
    void SetVisible(bool visible);

    engine::Ref<MissionManager> missionManager;
    engine::Ref<engine::GameObject> exclamationMark;
};

class MissionPanel : public UIPanel {
public:
    // "Show" is reachable by name, so an authored button opens the panel.
    MissionPanel();
    void Awake() override;
    void OnDestroy() override;
    using UIPanel::Show;
    void Show() override;
    using UIPanel::Hide;
    void Hide() override;

    static inline engine::Ref<MissionPanel> instance;
    engine::Ref<MissionManager> missionManager;
    engine::Ref<MissionListView> list;
};
