// Local notifications for the platform screens: no implementation posts one. NotificationsManager
// does nothing; DummyNotificationsHandler logs an error.
#pragma once

#include "platform_client/services/ServiceInterfaces.h"

class NotificationsManager : public KorrinSDK::Interfaces::INotificationInterface {
public:
    void ScheduleNotification(engine::TimeSpan, const std::string&, const std::string&, const std::string&) override {}
    void Prepare() override {}
};

class DummyNotificationsHandler : public KorrinSDK::Interfaces::INotificationInterface {
public:
    void ScheduleNotification(engine::TimeSpan delay, const std::string& title, const std::string& body,
                              const std::string& notificationId) override;
    void Prepare() override;
};
