// ConsentStory: tells the event log what the consent service applies ("consent applied: Legal
// (5 granted, 0 denied)", "consent applied: AdvertisingIdentifier Granted") and when asking for
// consent failed. It listens to the framework's consent service from the moment the framework is
// up. Main thread; owned by the host for one engine run.
#pragma once

#include <map>
#include <memory>

#include "framework/privacy/IConsentService.h"

class GameEventLog;

class ConsentStory {
public:
    explicit ConsentStory(GameEventLog& log) : log_(log) {}
    ~ConsentStory() { Detach(); }
    ConsentStory(const ConsentStory&) = delete;
    ConsentStory& operator=(const ConsentStory&) = delete;

    void Attach();
    void Detach();

private:
    void Subscribe();

    GameEventLog& log_;
    std::shared_ptr<Velloran::Privacy::IConsentService> service_;
    Velloran::HandlerId initialized_ = 0, statusChanged_ = 0, changed_ = 0, failed_ = 0;
    // Statuses applied since the type's last announcement, by type.
    std::map<Velloran::Privacy::ConsentType, std::map<Velloran::Privacy::ConsentStatus, int>> pending_;
};
