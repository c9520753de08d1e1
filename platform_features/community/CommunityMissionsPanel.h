// CommunityMissionsPanel: the platform's community missions on the dashboard, a PlatformPanel the
// dashboard's community button shows. This form keeps the scene instance and the new-day refresh
// the sign-in starts; the panel's views build on it. A scene object; main thread.
#pragma once

#include "platform_features/panels/PlatformPanel.h"

class CommunityMissionsPanel : public PlatformPanel {
public:
    // The panel of the loaded scene, or null.
    static CommunityMissionsPanel* instance();
    // Starts the check for a new platform day (which resets the online play-time counters).
    void RefreshNewDay();
    int refreshes = 0;  // new-day refreshes started on this panel

protected:
    void Awake() override;
    void OnDestroy() override;
};
