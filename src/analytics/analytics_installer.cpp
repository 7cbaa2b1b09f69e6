#include "analytics/analytics_installer.h"

#include "analytics/analytics_service.h"
#include "platform/engine.h"

namespace Corvid::Analytics {

namespace {

// The platform modules install after this one; their platforms are gathered when the container starts.
std::unique_ptr<Analytics> MakeAnalytics(Platform::DiContainer& c) {
    return std::make_unique<Analytics>(c.ResolveAll<IAnalyticsPlatform>(), c.Resolve<TestLabDetector>());
}

}  // namespace

void AnalyticsInstaller::InstallBindings() {
    Container().Bind<TestLabDetector>().AsSingle().NonLazy();
    Container().Bind<IAnalytics, Analytics>().FromMethod<Analytics>(MakeAnalytics).AsSingle();
}

}  // namespace Corvid::Analytics
