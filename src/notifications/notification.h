#pragma once
// One scheduled notification, and the module's save record: the notifications still to be shown.

#include <cstdint>
#include <string>
#include <vector>

#include "saves/saves.h"

namespace Corvid::Notifications {

struct Notification {
    std::int32_t Id = 0;
    std::string Title;
    std::string Text;
    Saves::SaveTime ShowTime{};  // UTC, when it fires
    std::string SmallIcon;       // icon resources of the app, by name
    std::string LargeIcon;
};
CORVID_SAVE_FIELDS(Notification, Id, Title, Text, ShowTime, SmallIcon, LargeIcon)

struct NotificationsSave final : Saves::ISaveComponent {
    static constexpr const char* SaveName = "NotificationsSave";
    std::vector<Notification> Notifications;  // pending, in the order they were set up
};
CORVID_SAVE_FIELDS(NotificationsSave, Notifications)

}  // namespace Corvid::Notifications
