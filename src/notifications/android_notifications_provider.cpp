/*
 * Puts the device service in front of the base class's pending list. Each change calls the device
 * inside a try block, and a std::exception is logged and ends the method before the base method
 * runs. The base watch withdraws through the virtual CancelBy, so those cancels pass through here
 * too.
 */
#include "notifications/android_notifications_provider.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::Notifications {

void AndroidNotificationsProvider::OnInitialize() {
    try {
        device.Initialize();
        device.RegisterChannel(channel.ToChannel());
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("Notifications: the device service did not start: {0}", e.what()));
    }
}

void AndroidNotificationsProvider::SetUpNotification(const Notification& data) {
    try {
        device.SendNotification({data.Id, data.Title, data.Text, data.ShowTime, Group, data.SmallIcon, data.LargeIcon,
                                 channel.Id});
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("Notifications: notification {0} was not scheduled: {1}", data.Id, e.what()));
        return;
    }
    // Last, because the base may withdraw a notification that is due soon, which cancels it on the
    // device that must already hold it.
    NotificationsProvider::SetUpNotification(data);
}

void AndroidNotificationsProvider::CancelBy(std::int32_t id) {
    try {
        device.CancelNotification(id);
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("Notifications: notification {0} was not cancelled: {1}", id, e.what()));
        // The entry stays pending, so a later watch pass in front tries the cancel again.
        return;
    }
    NotificationsProvider::CancelBy(id);
}

void AndroidNotificationsProvider::CancelAllNotifications() {
    try {
        device.CancelAllNotifications();
    } catch (const std::exception& e) {
        Platform::Log::Error(fmt::format("Notifications: the notifications were not cancelled: {0}", e.what()));
        return;
    }
    NotificationsProvider::CancelAllNotifications();
}

}  // namespace Corvid::Notifications
