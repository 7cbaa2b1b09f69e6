/*
 * Binds the channel settings and the Android provider, whose constructor takes those settings, and
 * checks the settings asset. The check loads the asset itself and reports a failed load or an
 * empty Id as a module error.
 */
#include "notifications/notification_installer.h"

#include "notifications/android_notifications_provider.h"
#include "notifications/provider_fallback.h"
#include "platform/di.h"

namespace Corvid::Notifications {

void AndroidNotificationsInstaller::InstallBindings() {
    Container().Bind<NotificationChannelSettings>().FromResourceSettings();
    ProviderFallback(Container()).BindSingle<INotificationsProvider, NotificationsProvider, AndroidNotificationsProvider>();
}

std::vector<ModuleVerificationResult> AndroidNotificationsInstaller::FindModuleErrors() {
    auto& resources = Container().Resolve<Platform::Resources>();
    try {
        auto settings = Platform::LoadSettingsAsset<NotificationChannelSettings>(resources, "Settings/NotificationChannelSettings");
        // The provider sends each notification with this Id, so a channel without one is reported
        // even though the asset loaded.
        if (settings->Id.empty()) return {ModuleVerificationResult::HasError("NotificationChannelSettings names no channel Id")};
    } catch (const std::exception& e) {
        return {ModuleVerificationResult::HasError(std::string("NotificationChannelSettings asset does not load: ") + e.what())};
    }
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace Corvid::Notifications
