// Developer shortcuts against the player platform for the current test account: credit reward
// currency, send scores, fake an ad view or a rewarded action, reset the piggy bank or the whole
// account, clear the device's stored settings, roll or place a platform treasure chest. Each starts an asynchronous request that nobody
// waits for; the "Korrin Dev Buttons" section of the tester panel calls them. Development builds
// only; main thread.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "tester/core/TesterGUIInterfaces.h"

namespace KorrinSDK::DEV {

class KorrinDevButtons {
public:
    static engine::Task<void> AddMote();
    static engine::Task<void> SendScore();
    static engine::Task<void> ResetPiggyBank();
    static engine::Task<void> FakeAdWatched();
    static engine::Task<void> ResetData();
    static void ClearStoredSettings();
    static void FakeRewardedAction();
};

// The platform treasure chest at once: the roll of the treasure settings, or a chest placed by
// their spawner without a roll. Without the settings asset the lookup logs it and nothing happens.
class TreasureDevButtons {
public:
    static engine::Task<void> RollTreasure();
    static void SpawnTreasure();
};

}  // namespace KorrinSDK::DEV

namespace Velloran::TesterGUI {

// The game's own section: the platform developer buttons, each behind a confirmation where it
// changes the account.
class KorrinDevFoldout : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Korrin Dev Buttons"; }
    void FillContent(IElementFactory& factory) override;
};

}  // namespace Velloran::TesterGUI
