#pragma once
// The provider that schedules on the device: the Android local-notification service, through one
// channel described by the settings asset "Settings/NotificationChannelSettings".

#include <cstdint>
#include <string>
#include <vector>

#include "configs/configs.h"
#include "notifications/notifications_provider.h"
#include "platform/di.h"
#include "platform/services.h"

namespace Platform {
// The channel's enumerations by name in the settings asset.
CORVID_CONFIG_ENUM(NotificationImportance, {NotificationImportance::None, "None"}, {NotificationImportance::Min, "Min"},
                   {NotificationImportance::Low, "Low"}, {NotificationImportance::Default, "Default"},
                   {NotificationImportance::High, "High"})
CORVID_CONFIG_ENUM(LockScreenVisibility, {LockScreenVisibility::Secret, "Secret"},
                   {LockScreenVisibility::Private, "Private"}, {LockScreenVisibility::Public, "Public"})
}  // namespace Platform

namespace Corvid::Notifications {

// The settings asset is the device's channel itself, read from "Settings/NotificationChannelSettings".
struct NotificationChannelSettings : Platform::SettingsAsset, Platform::NotificationChannel {
    const Platform::NotificationChannel& ToChannel() const { return *this; }
};
CORVID_CONFIG_JSON(NotificationChannelSettings, Id, Name, Description, Importance, CanBypassDnd, CanShowBadge,
                   EnableLights, EnableVibration, VibrationPattern, LockScreenVisibility)

// Every change goes to the device first and is remembered only once the device took it; a device
// call that fails is logged and changes nothing here.
class AndroidNotificationsProvider final : public NotificationsProvider {
public:
    static constexpr const char* Group = "DefaultGroup";

    AndroidNotificationsProvider(Saves::SaveableDependencies& saves, const Platform::AsyncClock& frames,
                                 Utils::ApplicationEventsTracker& applicationEvents, const Platform::IUtcClock& clock,
                                 Platform::ILocalNotifications& device, const NotificationChannelSettings& channel)
        : NotificationsProvider(saves, frames, applicationEvents, clock), device(device), channel(channel) {}

    void SetUpNotification(const Notification& data) override;
    void CancelBy(std::int32_t id) override;
    void CancelAllNotifications() override;

protected:
    // After the saved-component registration: the device service and the channel.
    void OnInitialize() override;

private:
    Platform::ILocalNotifications& device;
    const NotificationChannelSettings& channel;
};

}  // namespace Corvid::Notifications
