// The platform's badge list: one row per badge event (the badge's image and an info button) and a
// detail popup with the badge's name, description and image. BadgeListView (the list; rebuilt on
// every enabling, rows added one by one as the badges arrive, in the order of the events, capped;
// a guest sees the sign-in path), BadgeListItem (a row) and BadgeDetailPopup (a PlatformPanel that
// opens once its image is in). Scene components; main thread.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/SimpleListBuilder.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_features/panels/PlatformPanel.h"

class BadgeListItem : public ListItemView {
public:
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Button> infoButton;
    KorrinSDK::Data::BadgeData badge;

    engine::Task<void> Refresh(KorrinSDK::Data::BadgeData shown);
    void OnClickInfo();
};

class BadgeListView : public SimpleListBuilder {
public:
    KorrinSDK::Data::BadgeEventList badgeEvents;
    engine::Ref<engine::GameObject> signInPrompt;  // optional: shown to a guest instead of the rows

    engine::Task<void> RefreshList();
    // The rows made (for the screen's owner and tests).
    const std::vector<engine::Ref<ListItemView>>& Rows() const { return items; }

protected:
    void OnEnable() override;

private:
    engine::Task<void> Load();
    int generation_ = 0;  // a newer refresh ends an older one still adding rows
};

class BadgeDetailPopup : public PlatformPanel {
public:
    static inline engine::Ref<BadgeDetailPopup> instance;

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Button> claimButton;

    using PlatformPanel::Show;
    engine::Task<void> Show(KorrinSDK::Data::BadgeData badge);
    // Badge claims go through the badge service elsewhere: this button does nothing.
    void OnClickClaim() {}

protected:
    void Awake() override;
};
