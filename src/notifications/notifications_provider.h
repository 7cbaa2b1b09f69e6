#pragma once
// The pending notifications: what has been set up and not yet shown, kept in the save, and the watch
// that withdraws a notification about to fire while the game is in front, so it never pops up over
// the game.
//
// The watch runs every WatchPeriod of unscaled engine time and withdraws what fires
// within WatchLookahead. The window is wider than the period: a pass comes at the first frame after
// its time, so with a window of one period a notification due just after the next pass's time would
// be shown before that pass ran. For the same reason a notification set up in front that is due
// within the window is withdrawn at once instead of at the next pass. "In front" means focused and
// not paused; when the game comes back to the front a pass runs at once, since the last one may be a
// whole period old.

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/core.h"
#include "notifications/notification.h"
#include "platform/async.h"
#include "platform/services.h"
#include "platform/util.h"
#include "saves/saves.h"
#include "tools/tools.h"

namespace Corvid::Notifications {

class INotificationsProvider {
public:
    virtual ~INotificationsProvider() = default;
    // A notification with the id of a pending one replaces it, as it does on the device.
    virtual void SetUpNotification(const Notification& data) = 0;
    virtual void CancelAllNotifications() = 0;
};

// Remembers the pending notifications; the device side is a derived provider's.
class NotificationsProvider : public INotificationsProvider, public Saves::SaveableComponent<NotificationsSave> {
public:
    static constexpr std::chrono::seconds WatchPeriod{10};
    static constexpr std::chrono::seconds WatchLookahead{20};

    NotificationsProvider(Saves::SaveableDependencies& saves, const Platform::AsyncClock& frames,
                          Utils::ApplicationEventsTracker& applicationEvents, const Platform::IUtcClock& clock);
    ~NotificationsProvider() override;

    const std::vector<Notification>& PendingNotifications() const { return pending; }
    bool IsInFront() const { return focused && !paused; }

    void SetUpNotification(const Notification& data) override;
    virtual void CancelBy(std::int32_t id);
    void CancelAllNotifications() override;

    NotificationsSave Serialize() override;
    // Past notifications were shown while the game was closed: they are dropped without a cancel.
    // Any set up before the load stay pending too, since the device holds them.
    void Deserialize(const NotificationsSave& save, Saves::SaveTime lastSaveTime) override;

    Platform::Sink<const Notification&> OnCanceledInForeground() { return onCanceledInForeground; }  // raised before each withdrawal

protected:
    const Platform::IUtcClock& clock;

private:
    Platform::Task<> Watch(unsigned generation);  // a pass every WatchPeriod until a newer watch starts
    void WithdrawDue();
    void Withdraw(Notification notification);  // a copy: the handlers and the cancel may change the list
    void OnFrontChanged();

    const Platform::AsyncClock& frames;
    std::vector<Notification> pending;  // in the order they were set up
    unsigned watch = 0;                 // the running watch's generation; none (0) until the save is loaded
    bool paused = false;
    bool focused = true;
    Platform::Connection pauseConnection;
    Platform::Connection focusConnection;
    Platform::Event<const Notification&> onCanceledInForeground;
    Platform::Lifetime lifetime;  // last member: the watch ends with the provider
};

}  // namespace Corvid::Notifications
