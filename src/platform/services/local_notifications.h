#pragma once
// The device's local-notification service and the wall clock it fires by.
//
// This stand-in keeps its schedule in "local_notifications.json" in the data folder, rewritten whole
// (a fresh temporary file renamed over it) after every change, and read back when it is first used.
// Once a frame it looks for notifications whose time has come: each is logged as delivered and leaves
// the schedule. Those whose time came while the program was closed are logged the same way when the
// schedule is read back: the device would have shown them meanwhile.
//
// Trust model: the schedule file is outside data. A file that is not a regular file, is larger than
// MaxScheduleBytes, does not parse or is not a schedule is logged and replaced by an empty schedule;
// an entry of the wrong shape is logged and left out; nothing past MaxScheduled entries is kept.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/di/container.h"

namespace Platform {

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

class IUtcClock {
public:
    virtual ~IUtcClock() = default;
    virtual UtcTime Now() const = 0;
};

class SystemUtcClock final : public IUtcClock {
public:
    UtcTime Now() const override;
};

// "2026-12-23T06:30:13.123Z"; parsing takes only that form, years 1 to 9999.
std::string FormatUtcTime(UtcTime time);
std::optional<UtcTime> ParseUtcTime(std::string_view text);

enum class NotificationImportance : int { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility : int { Secret = -1, Private = 0, Public = 1 };

// A delivery channel; every notification names the channel it is shown through.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    NotificationImportance Importance = NotificationImportance::Default;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    std::vector<std::int64_t> VibrationPattern;  // empty: none
    Platform::LockScreenVisibility LockScreenVisibility = Platform::LockScreenVisibility::Private;
};

struct DeviceNotification {
    std::int32_t Id = 0;  // one scheduled notification per id: sending an id again replaces it
    std::string Title;
    std::string Text;
    UtcTime FireTime{};
    std::string Group;
    std::string SmallIcon;
    std::string LargeIcon;
    std::string ChannelId;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void Initialize() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Throws std::invalid_argument for a channel that is not registered, or a full schedule.
    virtual void SendNotification(const DeviceNotification& notification) = 0;
    virtual void CancelNotification(std::int32_t id) = 0;
    virtual void CancelAllNotifications() = 0;
    // What is still to be shown, earliest first.
    virtual std::vector<DeviceNotification> Scheduled() = 0;
};

// The schedule file's text: {"notifications": [{"Id": 1, "Title": ..., "FireTime": "<UTC>", ...}]}.
// Parsing throws for a text that is not a schedule; entries of the wrong shape are counted and left
// out, a repeated id keeps its later entry, and past `maxEntries` the latest are dropped.
struct ScheduleRead {
    std::vector<DeviceNotification> notifications;  // earliest first
    std::size_t unreadable = 0;
    std::size_t repeated = 0;
    std::size_t dropped = 0;
    std::string firstUnreadable;  // why the first unreadable entry is
};
ScheduleRead ParseScheduleText(std::string_view text, std::size_t maxEntries);
std::string ScheduleText(const std::vector<DeviceNotification>& notifications);

class LocalNotificationsStandIn final : public ILocalNotifications, public ITickable {
public:
    static constexpr const char* FileName = "local_notifications.json";
    static constexpr std::size_t MaxScheduleBytes = 1 << 20;
    static constexpr std::size_t MaxScheduled = 500;  // the device's own limit per application

    LocalNotificationsStandIn(std::filesystem::path dataFolder, const IUtcClock& clock);

    void Initialize() override { EnsureLoaded(); }
    void RegisterChannel(const NotificationChannel& channel) override;
    void SendNotification(const DeviceNotification& notification) override;
    void CancelNotification(std::int32_t id) override;
    void CancelAllNotifications() override;
    std::vector<DeviceNotification> Scheduled() override;

    // Delivers what is due. Cheap when nothing is: one clock read and one comparison.
    void Tick() override;

    const std::filesystem::path& FilePath() const { return file; }
    const std::vector<NotificationChannel>& Channels() const { return channels; }

private:
    void EnsureLoaded();
    void Read();
    void Write();
    void DeliverDue(std::string_view when);
    void Sort();

    std::filesystem::path file;
    const IUtcClock& clock;
    bool loaded = false;
    std::vector<NotificationChannel> channels;
    std::vector<DeviceNotification> schedule;  // earliest first
};

}  // namespace Platform
