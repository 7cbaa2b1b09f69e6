// The shipped program with the notifications module: the reminders filled from the built-in config,
// the device's channel registered, and a set-up scheduling them on the device.

#include <gtest/gtest.h>

#include "localization/localization.h"
#include "notifications/notifications.h"
#include "platform/services.h"
#include "support/program_boot.h"

namespace {

using namespace Testing;

// Boots the program on a fresh data folder, checks the reminder settings in its container, then
// creates the set-up command and runs it by hand. The outcome is read back from the notifications
// service and from the file it leaves in the data folder.
TEST(NotificationsInTheProgram, TheShippedRemindersAreFilledAndASetUpSchedulesThemOnTheDevice) {
    Testing::TempDir data;
    Launch launch(data.Path());
    ASSERT_TRUE(launch.placed);
    auto& config = launch.Container().Resolve<Orvane::Splotter::Notifications::NotificationsConfig>();
    ASSERT_EQ(config.RetentionNotificationSettings.size(), 3u);
    // The size check above stops the test first if there is no third entry to index.
    EXPECT_EQ(config.RetentionNotificationSettings[2].TimeInterval, std::chrono::days(7));
    EXPECT_TRUE(launch.log.Contains("Local notifications: channel \"NotificationChannel\" registered"));

    auto command = launch.Container().Instantiate<Orvane::Splotter::Notifications::Flow::SetUpLocalNotificationsCommand>();
    auto run = command->Run();
    // No frame is stepped after Run, so the schedule read next relies on this.
    ASSERT_TRUE(run.IsDone()) << "the set-up completes at once";
    auto scheduled = launch.Container().Resolve<Platform::ILocalNotifications>().Scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    auto& l10n = launch.Container().Resolve<Corvid::Localization::L10n>();
    EXPECT_EQ(scheduled[0].Title, l10n.Localize("retention_title_1"));
    // Rules out the bare key, which the comparison above would accept if Localize returned it
    // untranslated.
    EXPECT_NE(scheduled[0].Title, "retention_title_1");
    EXPECT_EQ(scheduled[0].ChannelId, "NotificationChannel");
    EXPECT_TRUE(std::filesystem::exists(data.Path() / Platform::LocalNotificationsStandIn::FileName));
}

}  // namespace
