#pragma once
// The game's retention reminders: a configured list of (title key, text key, delay) entries from the
// config "retention_notifications" (every key that starts with it, arrays joined), set up by
// SetUpLocalNotificationsCommand with ids 0, 1, 2, ... in place of whatever was pending.
//
//   [{"TitleKey": "retention_title_1", "TextKey": "retention_text_1", "TimeInterval": "1.00:00:00",
//     "SmallIcon": "icon_small", "LargeIcon": "icon_large"}]
//
// TimeInterval is a time span text, "[d.]hh:mm:ss[.fffffff]". An entry without both keys, or with a
// delay that is not a positive span of at most MaxTimeInterval, is an error of the whole value, so a
// bad remote value falls back to the built-in one instead of setting up part of a list.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configs/configs.h"
#include "core/core.h"
#include "localization/localization.h"
#include "notifications/notifications_provider.h"
#include "platform/services.h"

namespace Orvane::Splotter::Notifications {

inline constexpr std::chrono::days MaxTimeInterval{3650};  // keeps every show time a date the save can hold

// "[-][d.]hh:mm:ss[.fffffff]" to milliseconds; nullopt for any other text.
std::optional<std::chrono::milliseconds> ParseTimeSpan(std::string_view text);

struct RetentionNotification {
    std::string TitleKey;
    std::string TextKey;
    std::chrono::milliseconds TimeInterval{0};
    std::string SmallIcon;
    std::string LargeIcon;
};
void from_json(const nlohmann::json& j, RetentionNotification& value);
inline void CheckConfig(const RetentionNotification& n, Corvid::Configs::ConfigBounds& b) {
    using namespace std::chrono;
    b.Within("TimeInterval", n.TimeInterval.count(), milliseconds(1).count(), duration_cast<milliseconds>(MaxTimeInterval).count());
    b.Require(!n.TitleKey.empty(), "TitleKey", "is empty");
    b.Require(!n.TextKey.empty(), "TextKey", "is empty");
}

struct NotificationsConfig {
    std::vector<RetentionNotification> RetentionNotificationSettings;

    static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<NotificationsConfig>& t) {
        t.Json("RetentionNotificationSettings", &NotificationsConfig::RetentionNotificationSettings,
               {.key = "retention_notifications", .multi = true});
    }
};

}  // namespace Orvane::Splotter::Notifications

namespace Orvane::Splotter::Notifications::Flow {

// Cancels every pending notification and sets up the configured ones, localized in the current
// language, each shown its delay after now. Completes at once. No flow of the game binds it.
class SetUpLocalNotificationsCommand final : public Corvid::Command {
public:
    SetUpLocalNotificationsCommand(Corvid::Notifications::INotificationsProvider& provider, const NotificationsConfig& config,
                                   const Corvid::Localization::L10n& l10n, const Platform::IUtcClock& clock)
        : provider(provider), config(config), l10n(l10n), clock(clock) {}

protected:
    Platform::Task<> Execute() override;

private:
    Corvid::Notifications::INotificationsProvider& provider;
    const NotificationsConfig& config;
    const Corvid::Localization::L10n& l10n;
    const Platform::IUtcClock& clock;
};

}  // namespace Orvane::Splotter::Notifications::Flow
