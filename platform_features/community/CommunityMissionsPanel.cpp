#include "platform_features/community/CommunityMissionsPanel.h"

#include "engine/core/TypeRegistry.h"

namespace {
engine::Ref<CommunityMissionsPanel> current;
}

CommunityMissionsPanel* CommunityMissionsPanel::instance() {
    return current.get();
}

void CommunityMissionsPanel::RefreshNewDay() {
    ++refreshes;
}

void CommunityMissionsPanel::Awake() {
    current = engine::Ref<CommunityMissionsPanel>(this);
    PlatformPanel::Awake();
}

void CommunityMissionsPanel::OnDestroy() {
    if (current.get() == this) current = nullptr;
}

ENGINE_REGISTER(CommunityMissionsPanel, "CommunityMissionsPanel", PlatformPanel) {}
