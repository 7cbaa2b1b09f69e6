#pragma once
// Notifications: local notifications scheduled on the device, remembered in the save until shown,
// and withdrawn when one is about to fire while the game is in front.
//
//   provider.SetUpNotification({.Id = 0, .Title = "Come back!", .Text = "...", .ShowTime = now + 24h});
//   provider.CancelAllNotifications();
//
// The module "Corvid.Notifications.Android" binds INotificationsProvider over the device's service
// (Platform::ILocalNotifications) and its channel asset "Settings/NotificationChannelSettings". The
// game's retention reminders come from the config "retention_notifications" (NotificationsConfig)
// and are set up by SetUpLocalNotificationsCommand, which the program's flows bind to no signal.
//
// Rules: the pending list is only ever what the device holds (a failed device call changes nothing).
// The watch runs every 10 s of real time in front and withdraws what fires within 20 s.

#include "notifications/notification_installer.h"
#include "notifications/retention_notifications.h"
