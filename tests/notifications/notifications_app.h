#pragma once
// One launch of the notifications module in a real container, with the saves, utilities and
// localization modules and their start-up steps, over a data folder that outlives the launch. The
// wall clock is the test's: it moves one fixed step with every frame, so frames decide every wait,
// the watch's real-time period and the device's fire times alike.

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "localization/localization.h"
#include "notifications/notifications.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "saves/save_worker.h"
#include "saves/saves.h"
#include "support/harness.h"

namespace NotificationsTesting {

using namespace std::chrono_literals;
using Corvid::Notifications::Notification;
using Corvid::Notifications::NotificationsProvider;
using Orvane::Splotter::Notifications::NotificationsConfig;
using Orvane::Splotter::Notifications::RetentionNotification;
using Platform::UtcTime;

class ManualClock final : public Platform::IUtcClock {
public:
    UtcTime Now() const override { return now; }
    UtcTime now = *Platform::ParseUtcTime("2026-12-24T10:00:00.000Z");
};

// Fired by the tests to run the set-up command the way a flow would.
struct SetUpReminders {};

inline RetentionNotification Reminder(int number, std::chrono::milliseconds delay) {
    auto n = std::to_string(number);
    return {"retention_title_" + n, "retention_text_" + n, delay, "icon_small_" + n, "icon_large_" + n};
}

class NotificationsApp {
public:
    NotificationsApp(const std::filesystem::path& data, std::shared_ptr<ManualClock> clock,
                     std::vector<RetentionNotification> reminders = {})
        : clock(std::move(clock)), start(this->clock->now), test(Platform::Resources::DefaultRoot(), data), templates(components, test.Engine().GetResources()) {
        auto config = std::make_shared<NotificationsConfig>();
        config->RetentionNotificationSettings = std::move(reminders);
        modules = Corvid::AutoInstalledModules()
                      .Add<Corvid::CoreInstaller>()
                      .Add<Corvid::UtilsInstaller>()
                      .Add<Corvid::Saves::SavesInstaller>()
                      .Add<Corvid::Localization::LocalizationInstaller>()
                      .Add<Corvid::Notifications::AndroidNotificationsInstaller>()
                      .Add([config] {
                          auto module = std::make_unique<Testing::FakeModule>();
                          module->name = "Test.Notifications";
                          module->install = [config](Corvid::AppContainer& c) {
                              c.Bind<NotificationsConfig>().FromInstance(config);
                              c.Resolve<Platform::SignalBus>().DeclareSignal<SetUpReminders>();
                              c.BindSignalToCommand<SetUpReminders>()
                                  .To<Orvane::Splotter::Notifications::Flow::SetUpLocalNotificationsCommand>();
                              c.BindSignalToCommand<Corvid::StartApp>()
                                  .To<Corvid::Saves::StartProcessingSavesCommand>()
                                  .To<Corvid::StartModulesCommand>()
                                  .To<Corvid::Saves::WaitAndApplySaveCommand>()
                                  .To<Corvid::Saves::TryUnblockSavesCommand>();
                          };
                          return module;
                      });
        test.Engine().Scenes().Register("Loader", [this](Platform::Scene& scene) {
            std::vector<std::unique_ptr<Platform::IInstaller>> installers;
            installers.push_back(std::make_unique<Platform::PlatformInstaller>(test.Engine(), templates, this->clock));
            installers.push_back(std::make_unique<Corvid::AppContext>(modules, Corvid::AppEnvironment{}));
            context = &scene.CreateObject("SceneContext")
                           .AddComponent<Platform::SceneContext>(test.Engine().Scenes(), std::make_unique<Corvid::AppContainer>(),
                                                                 std::move(installers));
        });
        test.Engine().Scenes().LoadSceneAsync("Loader");
        Step();
        Bus().Fire(Corvid::StartApp{});
        Step();
        Saves().WaitIdle();
        Step();
    }

    Corvid::AppContainer& Container() { return static_cast<Corvid::AppContainer&>(context->Container()); }
    Platform::SignalBus& Bus() { return Container().Resolve<Platform::SignalBus>(); }
    NotificationsProvider& Provider() { return Container().Resolve<NotificationsProvider>(); }
    Platform::LocalNotificationsStandIn& Device() {
        return dynamic_cast<Platform::LocalNotificationsStandIn&>(Container().Resolve<Platform::ILocalNotifications>());
    }
    Corvid::Localization::L10n& L10n() { return Container().Resolve<Corvid::Localization::L10n>(); }
    Platform::Application& App() { return test.Engine().App(); }
    Corvid::Saves::SaveWorker& Saves() { return Container().Resolve<Corvid::Saves::SaveWorker>(); }

    // Frames of 1/60 s, the wall clock moving with them.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame(Testing::TestEngine::FixedStep);
    }
    // One frame of `seconds`, as a slow frame would be.
    void Frame(float seconds) {
        elapsed += seconds;
        clock->now = start + std::chrono::milliseconds(std::llround(elapsed * 1000.0));
        if (context) Device().Tick();  // the device fires at its time, not at the game's next frame
        test.Engine().StepFrames(1, seconds);
    }
    void Run(std::chrono::seconds duration) { Step(static_cast<int>(duration.count() * 60)); }
    // Ends the frame with whatever save was asked for written to the disk.
    void Flush() {
        Step();
        Saves().WaitIdle();
        Step();
    }
    std::vector<std::int32_t> PendingIds() {
        std::vector<std::int32_t> ids;
        for (auto& n : Provider().PendingNotifications()) ids.push_back(n.Id);
        return ids;
    }
    std::vector<std::int32_t> ScheduledIds() {
        std::vector<std::int32_t> ids;
        for (auto& n : Device().Scheduled()) ids.push_back(n.Id);
        return ids;
    }

    std::shared_ptr<ManualClock> clock;

private:
    UtcTime start;  // the clock when the launch began
    double elapsed = 0.0;  // seconds of frames in this launch
    Testing::TestEngine test;
    Platform::ComponentRegistry components;
    Platform::TemplateBuilder templates;
    Corvid::AutoInstalledModules modules;
    Platform::SceneContext* context = nullptr;
};

}  // namespace NotificationsTesting
