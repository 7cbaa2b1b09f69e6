// The device's provider is the fallback: a module that bound a provider of its own keeps it, and
// without one the device's is bound.

#include <gtest/gtest.h>

#include "notifications/notifications.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "support/harness.h"

namespace {

using namespace Corvid::Notifications;

class OwnProvider final : public INotificationsProvider {
public:
    void SetUpNotification(const Notification&) override {}
    void CancelAllNotifications() override {}
};

TEST(NotificationsInstaller, BindsTheDevicesProviderOnlyWhereNoModuleBoundOne) {
    Testing::TestEngine test;
    for (bool ownBound : {false, true}) {
        SCOPED_TRACE(ownBound ? "a module bound its own" : "none bound");
        Corvid::AppContainer container;
        container.Bind<Platform::Resources>().FromInstance(test.Engine().GetResources());
        OwnProvider own;
        if (ownBound) container.Bind<INotificationsProvider, OwnProvider>().FromInstance(own);
        AndroidNotificationsInstaller installer;
        installer.SetContainer(container);
        installer.InstallBindings();
        EXPECT_EQ(container.HasBinding<NotificationsProvider>(), !ownBound) << "the device's provider";
        if (ownBound) {
            EXPECT_EQ(container.ResolveAll<INotificationsProvider>(), std::vector<INotificationsProvider*>{&own});
        }
    }
}

}  // namespace
