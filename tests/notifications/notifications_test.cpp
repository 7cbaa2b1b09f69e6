// The notifications module in a container: the retention reminders set up from their config with
// localized texts, withdrawn while the game is in front and delivered when it is not, and the
// pending list and the device's schedule across a restart.

#include <gtest/gtest.h>

#include "notifications_app.h"
#include "platform/log.h"

namespace {

using namespace NotificationsTesting;
using Platform::LogCapture;

const std::vector<RetentionNotification> ThreeReminders = {Reminder(1, 24h), Reminder(2, 72h), Reminder(3, 168h)};

TEST(RetentionNotifications, TheSetUpGivesIdsFromZeroTimesFromTheConfigAndLocalizedTextsOnTheDevice) {
    Testing::TempDir data;
    auto clock = std::make_shared<ManualClock>();
    NotificationsApp app(data.Path(), clock, ThreeReminders);
    struct Case {
        Platform::SystemLanguage language;
        const char* firstTitle;
        const char* lastText;
    };
    const Case cases[] = {
        {Platform::SystemLanguage::English, "The target is waiting", "A week without a single shot? The balls are ready."},
        {Platform::SystemLanguage::Russian, "Мишень ждёт", "Неделя без единого выстрела? Шары готовы."},
        {Platform::SystemLanguage::Polish, "Cel czeka", "Tydzień bez ani jednego strzału? Kule są gotowe."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        app.L10n().SwitchLanguageTo(c.language);
        auto now = clock->now;
        app.Bus().Fire(SetUpReminders{});

        auto& pending = app.Provider().PendingNotifications();
        ASSERT_EQ(app.PendingIds(), (std::vector<std::int32_t>{0, 1, 2})) << "a second set-up replaces the first";
        EXPECT_EQ(pending[0].Title, c.firstTitle);
        EXPECT_EQ(pending[2].Text, c.lastText);
        EXPECT_EQ(pending[0].ShowTime, now + 24h);
        EXPECT_EQ(pending[1].ShowTime, now + 72h);
        EXPECT_EQ(pending[2].ShowTime, now + 168h);
        EXPECT_EQ(pending[1].SmallIcon, "icon_small_2");
        EXPECT_EQ(pending[1].LargeIcon, "icon_large_2");

        auto scheduled = app.Device().Scheduled();
        ASSERT_EQ(app.ScheduledIds(), (std::vector<std::int32_t>{0, 1, 2}));
        for (size_t i = 0; i < scheduled.size(); ++i) {
            EXPECT_EQ(scheduled[i].Title, pending[i].Title);
            EXPECT_EQ(scheduled[i].Text, pending[i].Text);
            EXPECT_EQ(scheduled[i].FireTime, pending[i].ShowTime);
            EXPECT_EQ(scheduled[i].Group, "DefaultGroup");
            EXPECT_EQ(scheduled[i].ChannelId, "NotificationChannel");
            EXPECT_EQ(scheduled[i].SmallIcon, pending[i].SmallIcon);
            EXPECT_EQ(scheduled[i].LargeIcon, pending[i].LargeIcon);
        }
        app.Step(30);
    }
}

TEST(RetentionNotifications, TheDeviceChannelIsTheOneTheAssetDescribes) {
    Testing::TempDir data;
    NotificationsApp app(data.Path(), std::make_shared<ManualClock>());
    ASSERT_EQ(app.Device().Channels().size(), 1u);
    auto& channel = app.Device().Channels()[0];
    EXPECT_EQ(channel.Id, "NotificationChannel");
    EXPECT_EQ(channel.Name, "Default Channel");
    EXPECT_EQ(channel.Description, "Retention");
    EXPECT_EQ(channel.Importance, Platform::NotificationImportance::High);
    EXPECT_FALSE(channel.CanBypassDnd || channel.CanShowBadge || channel.EnableLights || channel.EnableVibration);
    EXPECT_TRUE(channel.VibrationPattern.empty());
    EXPECT_EQ(channel.LockScreenVisibility, Platform::LockScreenVisibility::Private);
}

// While the game is in front nothing due pops up: each reminder is withdrawn, from the list and
// the device, before its time, and the device delivers none.
TEST(NotificationsWatch, WhileTheGameIsInFrontEveryNotificationIsWithdrawnBeforeItFires) {
    struct Case {
        const char* name;
        std::chrono::milliseconds delay;  // from the set-up
        int framesBefore;                 // frames between the last watch pass and the set-up
    };
    // The launch's load ran a pass; the next come every 600 frames after it.
    const Case cases[] = {
        {"five seconds, set up a second after a pass", 5s, 60},
        {"five seconds, set up just before a pass", 5s, 590},
        {"just past the next pass", 10s + 50ms, 1},
        {"two passes away", 25s, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        LogCapture log;
        NotificationsApp app(data.Path(), std::make_shared<ManualClock>(), {Reminder(1, c.delay)});
        app.Step(c.framesBefore);
        std::vector<std::int32_t> withdrawn;
        auto seen = app.Provider().OnCanceledInForeground().Subscribe([&](const Notification& n) { withdrawn.push_back(n.Id); });
        auto fires = app.clock->now;
        app.Bus().Fire(SetUpReminders{});
        fires += c.delay;
        while (app.clock->now < fires + 1s) app.Step();

        EXPECT_EQ(withdrawn, std::vector<std::int32_t>{0});
        EXPECT_TRUE(app.PendingIds().empty());
        EXPECT_TRUE(app.ScheduledIds().empty());
        EXPECT_FALSE(log.Contains("delivered")) << "the device showed it over the game";
    }
}

// A pass runs at the first frame after its time; a slow frame there must not let through a
// notification that falls due in the meantime.
TEST(NotificationsWatch, ANotificationDueJustAfterTheNextPassIsWithdrawnEvenWhenThatPassComesLate) {
    Testing::TempDir data;
    auto clock = std::make_shared<ManualClock>();
    {
        NotificationsApp first(data.Path(), clock);
        first.Provider().SetUpNotification({3, "Soon", "Due after the restart", clock->now + 1h + 10s + 300ms, "", ""});
        first.Flush();
    }
    clock->now += 1h;  // it is now 10.3 s away, and loading ran the first pass
    LogCapture log;
    auto loaded = clock->now;
    NotificationsApp second(data.Path(), clock);
    while (clock->now < loaded + 9900ms) second.Step();
    second.Frame(0.6f);  // the next pass was due inside this frame
    second.Step(60);
    EXPECT_TRUE(second.PendingIds().empty());
    EXPECT_FALSE(log.Contains("delivered")) << "the device showed it over the game";
}

TEST(NotificationsWatch, AReminderFarAheadStaysPendingThroughManyPasses) {
    Testing::TempDir data;
    NotificationsApp app(data.Path(), std::make_shared<ManualClock>(), ThreeReminders);
    app.Bus().Fire(SetUpReminders{});
    app.Run(60s);
    EXPECT_EQ(app.PendingIds(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(app.ScheduledIds(), (std::vector<std::int32_t>{0, 1, 2}));
}

// Away from the front the device shows what falls due; back in front, the watch looks at once.
TEST(NotificationsWatch, InTheBackgroundOrWithoutFocusTheDeviceDeliversAndBackInFrontTheWatchLooksAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Platform::Application&, bool away)> leave;
    };
    const Case cases[] = {
        {"paused", [](Platform::Application& a, bool away) { a.SetPaused(away); }},
        {"focus lost", [](Platform::Application& a, bool away) { a.SetFocused(!away); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        LogCapture log;
        NotificationsApp app(data.Path(), std::make_shared<ManualClock>(), {Reminder(1, 30s), Reminder(2, 60s + 15s)});
        app.Bus().Fire(SetUpReminders{});
        app.Step();
        c.leave(app.App(), true);
        EXPECT_FALSE(app.Provider().IsInFront());
        app.Run(40s);
        EXPECT_TRUE(log.Contains("Local notification 0 delivered: \"The target is waiting\""));
        EXPECT_EQ(app.ScheduledIds(), std::vector<std::int32_t>{1});
        EXPECT_EQ(app.PendingIds(), (std::vector<std::int32_t>{0, 1})) << "the provider only forgets what it cancels";

        app.Run(20s);  // reminder 1 is now 15 s away, inside the window, and the last pass was up to 10 s ago
        c.leave(app.App(), false);
        EXPECT_TRUE(app.Provider().IsInFront());
        EXPECT_TRUE(app.ScheduledIds().empty()) << "withdrawn in the frame the game came back";
        EXPECT_TRUE(app.PendingIds().empty()) << "the one shown meanwhile is past, so it goes too";
        app.Run(30s);
        EXPECT_FALSE(log.Contains("Local notification 1 delivered"));
    }
}

TEST(NotificationsSave, PendingNotificationsSurviveARestartAndThoseDueMeanwhileAreDroppedWithoutACancel) {
    Testing::TempDir data;
    auto clock = std::make_shared<ManualClock>();
    UtcTime setUp;
    {
        NotificationsApp first(data.Path(), clock, ThreeReminders);
        setUp = clock->now;
        first.Bus().Fire(SetUpReminders{});
        first.Flush();
    }
    clock->now += 48h;  // closed for two days: the first reminder was shown meanwhile
    LogCapture log;
    NotificationsApp second(data.Path(), clock, ThreeReminders);
    EXPECT_EQ(second.PendingIds(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(second.Provider().PendingNotifications()[0].ShowTime, setUp + 72h);
    EXPECT_EQ(second.Provider().PendingNotifications()[1].Title, "We miss you!");
    EXPECT_EQ(second.ScheduledIds(), (std::vector<std::int32_t>{1, 2})) << "the device read its schedule back";
    EXPECT_TRUE(log.Contains("Local notification 0 delivered while the program was closed"));
    EXPECT_FALSE(log.Contains("cancelled")) << "nothing is cancelled on load";
}

TEST(NotificationsSave, ANotificationSetUpBeforeTheSaveLoadsStaysPending) {
    // The provider is loaded again here with a saved list; what was set up before that load stays.
    Testing::TempDir data;
    auto clock = std::make_shared<ManualClock>();
    NotificationsApp second(data.Path(), clock);
    Notification early{7, "Early", "Set up before the load", clock->now + 1h, "", ""};
    second.Provider().SetUpNotification(early);
    Corvid::Notifications::NotificationsSave saved;
    saved.Notifications = {{7, "Old", "Replaced by the early one", clock->now + 2h, "", ""},
                           {8, "Kept", "From the save", clock->now + 3h, "", ""},
                           {9, "Past", "Shown while closed", clock->now - 1s, "", ""}};
    second.Provider().Deserialize(saved, clock->now);
    ASSERT_EQ(second.PendingIds(), (std::vector<std::int32_t>{7, 8})) << "the early one in the saved one's place";
    EXPECT_EQ(second.Provider().PendingNotifications()[0].Title, "Early");
}

}  // namespace
