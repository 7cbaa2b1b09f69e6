/*
 * Turns configured reminder entries into pending notifications. Reading an entry from JSON checks
 * its two keys and passes its delay through the time span parser, throwing at the first thing it
 * cannot accept. The command later walks the parsed list, localizes both keys of an entry and
 * hands the provider one notification for it, with all show times counted from a single reading of
 * the clock.
 */
#include "notifications/retention_notifications.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/util.h"

namespace Orvane::Splotter::Notifications {

// One cursor, `at`, moves left to right through the parts, and the text is accepted only if it
// ends exactly at the end. "1.02:03:04.5" gives 1 day, 2 h, 3 min, 4 s and 500 ms, which is
// 93784500 ms.
std::optional<std::chrono::milliseconds> ParseTimeSpan(std::string_view text) {
    size_t at = 0;
    bool negative = at < text.size() && text[at] == '-';
    if (negative) ++at;
    // Up to eight digits, so no part can overflow; returns how many were read.
    auto digits = [&](std::int64_t& value, size_t most) {
        size_t start = at;
        value = 0;
        while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
        return at - start;
    };
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0, first = 0;
    // This number is days or hours, and only the character after it tells which, so up to eight
    // digits are read first. Without a dot it must be hours, and more than two digits are refused.
    size_t firstLength = digits(first, 8);
    if (firstLength == 0) return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        days = first;
        ++at;
        if (digits(hours, 2) == 0) return std::nullopt;
    } else {
        if (firstLength > 2) return std::nullopt;
        hours = first;
    }
    if (at >= text.size() || text[at++] != ':' || digits(minutes, 2) != 2) return std::nullopt;
    if (at >= text.size() || text[at++] != ':' || digits(seconds, 2) != 2) return std::nullopt;
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        size_t start = at;
        std::int64_t ticks = 0;
        size_t length = digits(ticks, 7);
        if (length == 0) return std::nullopt;
        fraction = ticks;
        // "5" is padded twice to 500 ms; "1234567" is divided four times to 123 ms, dropping the
        // rest.
        for (size_t i = at - start; i < 3; ++i) fraction *= 10;  // to milliseconds
        for (size_t i = 3; i < length; ++i) fraction /= 10;
    }
    // Hours stop at 23 even without a day part: "24:00:00" is refused and has to be written
    // "1.00:00:00".
    if (at != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    std::chrono::milliseconds span = std::chrono::days(days) + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
                                     std::chrono::seconds(seconds) + std::chrono::milliseconds(fraction);
    return negative ? -span : span;
}

void from_json(const nlohmann::json& j, RetentionNotification& value) {
    using Corvid::Configs::ReadMember;
    if (!j.is_object()) throw std::invalid_argument("A retention notification must be a JSON object");
    ReadMember(j, "TitleKey", value.TitleKey);
    ReadMember(j, "TextKey", value.TextKey);
    ReadMember(j, "SmallIcon", value.SmallIcon);
    ReadMember(j, "LargeIcon", value.LargeIcon);
    std::string interval;
    ReadMember(j, "TimeInterval", interval);
    if (value.TitleKey.empty() || value.TextKey.empty())
        throw std::invalid_argument("A retention notification needs a TitleKey and a TextKey");
    auto span = ParseTimeSpan(interval);
    if (!span) throw std::invalid_argument("TimeInterval is not a time span: \"" + Platform::Excerpt(interval, 32) + "\"");
    // The parser accepts zero and negative spans, so sign and upper limit are checked here.
    if (*span <= std::chrono::milliseconds::zero() || *span > MaxTimeInterval)
        throw std::invalid_argument("TimeInterval must be positive and at most 3650 days: \"" + Platform::Excerpt(interval, 32) + "\"");
    value.TimeInterval = *span;
}

}  // namespace Orvane::Splotter::Notifications

namespace Orvane::Splotter::Notifications::Flow {

Platform::Task<> SetUpLocalNotificationsCommand::Execute() {
    // Must come before the loop, or it would cancel the notifications just set up.
    provider.CancelAllNotifications();
    auto now = clock.Now();
    const auto& entries = config.RetentionNotificationSettings;
    // The second bound keeps the index within what the 32-bit Id can hold.
    for (size_t i = 0; i < entries.size() && i <= static_cast<size_t>(std::numeric_limits<std::int32_t>::max()); ++i) {
        const auto& entry = entries[i];
        Corvid::Notifications::Notification notification;
        notification.Id = static_cast<std::int32_t>(i);
        notification.Title = l10n.Localize(entry.TitleKey);
        notification.Text = l10n.Localize(entry.TextKey);
        notification.ShowTime = now + entry.TimeInterval;
        notification.SmallIcon = entry.SmallIcon;
        notification.LargeIcon = entry.LargeIcon;
        provider.SetUpNotification(notification);
    }
    co_return;
}

}  // namespace Orvane::Splotter::Notifications::Flow
