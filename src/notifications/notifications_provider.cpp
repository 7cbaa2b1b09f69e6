/*
 * Keeps the pending list, unique by id, and withdraws entries that come due while the game is in
 * front. Setting up, cancelling and loading change the list; loading also starts the watch, and
 * until then nothing is withdrawn automatically. Withdrawals go through the virtual CancelBy, so a
 * derived provider can cancel on its device before the entry is erased here.
 */
#include "notifications/notifications_provider.h"

#include <algorithm>

namespace Corvid::Notifications {

NotificationsProvider::NotificationsProvider(Saves::SaveableDependencies& saves, const Platform::AsyncClock& frames,
                                             Utils::ApplicationEventsTracker& applicationEvents,
                                             const Platform::IUtcClock& clock)
    : SaveableComponent(saves), clock(clock), frames(frames) {
    pauseConnection = applicationEvents.ApplicationPause().Subscribe([this](bool isPaused) {
        paused = isPaused;
        OnFrontChanged();
    });
    focusConnection = applicationEvents.ApplicationFocus().Subscribe([this](bool hasFocus) {
        focused = hasFocus;
        OnFrontChanged();
    });
}

NotificationsProvider::~NotificationsProvider() = default;  // the watch sees the lifetime end

void NotificationsProvider::SetUpNotification(const Notification& data) {
    auto same = std::find_if(pending.begin(), pending.end(), [&](auto& n) { return n.Id == data.Id; });
    // A replacement keeps the old entry's place in the list.
    if (same != pending.end()) *same = data;
    else pending.push_back(data);
    ScheduleSave();
    // Set up in front and due before the next pass: that pass would come too late.
    if (watch && IsInFront() && data.ShowTime < clock.Now() + WatchLookahead) Withdraw(data);
}

void NotificationsProvider::CancelBy(std::int32_t id) {
    auto same = std::find_if(pending.begin(), pending.end(), [&](auto& n) { return n.Id == id; });
    if (same == pending.end()) return;
    pending.erase(same);
    ScheduleSave();
}

void NotificationsProvider::CancelAllNotifications() {
    if (pending.empty()) return;
    pending.clear();
    ScheduleSave();
}

NotificationsSave NotificationsProvider::Serialize() {
    NotificationsSave save;
    save.Notifications = pending;
    return save;
}

void NotificationsProvider::Deserialize(const NotificationsSave& save, Saves::SaveTime) {
    auto now = clock.Now();
    std::vector<Notification> loaded;
    for (auto& n : save.Notifications) {
        // An entry due exactly now counts as past.
        if (n.ShowTime <= now) continue;
        auto same = std::find_if(loaded.begin(), loaded.end(), [&](auto& l) { return l.Id == n.Id; });
        if (same != loaded.end()) *same = n;
        else loaded.push_back(n);
    }
    for (auto& early : pending) {
        auto same = std::find_if(loaded.begin(), loaded.end(), [&](auto& l) { return l.Id == early.Id; });
        // What was set up before the load is newer than the save, so it wins over a saved entry
        // with the same id.
        if (same != loaded.end()) *same = early;
        else loaded.push_back(early);
    }
    pending = std::move(loaded);
    // Started after the merge so that its passes see the full list. The new number also ends an
    // older watch at its next test, so a second load does not leave two running.
    Watch(++watch);
}

Platform::Task<> NotificationsProvider::Watch(unsigned generation) {
    auto alive = lifetime.Guard();
    // The lifetime is tested first: after a wait the provider may be gone, and then its members
    // must not be read.
    while (alive.Alive() && generation == watch) {
        if (IsInFront()) WithdrawDue();
        co_await frames.Seconds(static_cast<float>(WatchPeriod.count()));
    }
}

void NotificationsProvider::WithdrawDue() {
    auto limit = clock.Now() + WatchLookahead;
    auto snapshot = pending;  // withdrawing changes the list
    for (auto& n : snapshot)
        if (n.ShowTime < limit) Withdraw(n);
}

void NotificationsProvider::Withdraw(Notification notification) {
    onCanceledInForeground.Invoke(notification);
    CancelBy(notification.Id);
}

void NotificationsProvider::OnFrontChanged() {
    // Pause and focus arrive separately, so a resume without focus does nothing here and the later
    // focus event runs the pass.
    if (watch && IsInFront()) WithdrawDue();
}

}  // namespace Corvid::Notifications
