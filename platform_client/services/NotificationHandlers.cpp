/*
 * Registers two handlers for the notification interface and gives the dummy its bodies, which log
 * an error and schedule nothing.
 */
#include "platform_client/services/NotificationHandlers.h"

#include "platform_client/settings/BaseContainer.h"
#include "platform_client/util/LogMasker.h"

KORRIN_HANDLER(NotificationsManager, KorrinSDK::Interfaces::INotificationInterface);
KORRIN_HANDLER(DummyNotificationsHandler, KorrinSDK::Interfaces::INotificationInterface);

// The parameters are unnamed because none is used; the request is dropped after the log line.
void DummyNotificationsHandler::ScheduleNotification(engine::TimeSpan, const std::string&, const std::string&,
                                                     const std::string&) {
    KorrinSDK::KorrinLog::Error("No notifications handler implemented");
}

void DummyNotificationsHandler::Prepare() {
    KorrinSDK::KorrinLog::Error("No notifications handler implemented");
}
