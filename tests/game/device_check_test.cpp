// The device check: the API level comes from the Android-system bridge; below 28, on Android, the
// target's sectors are drawn with the backup material. Whatever it reads, the check completes, so
// the game goes on to the home screen.

#include <gtest/gtest.h>

#include <optional>

#include "game/flow/device_check.h"
#include "platform/log.h"
#include "platform/render.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;
using Corvid::PlatformType;

struct DeviceCase {
    const char* name;
    PlatformType platform;
    std::optional<int> apiLevel;  // none: the bridge has nothing to read
    bool backup;                  // the backup material replaces the default
    const char* logged;
};

TEST(DeviceCheck, OnlyAndroidBelowLevel28SwitchesToTheBackupMaterial) {
    const DeviceCase cases[] = {
        {"Android 27", PlatformType::Android, 27, true, "Android API Level: 27"},
        {"Android 28", PlatformType::Android, 28, false, "Android API Level: 28"},
        {"Android 33", PlatformType::Android, 33, false, "Android API Level: 33"},
        {"Android, unreadable", PlatformType::Android, std::nullopt, false, "Android API Level: unknown"},
        {"editor 27", PlatformType::Editor, 27, false, "Android API Level: 27"},
        {"editor, nothing", PlatformType::Editor, std::nullopt, false, "Android API Level: unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        Platform::AndroidSystemBridge bridge;
        if (c.apiLevel) bridge.SetApiLevel(*c.apiLevel);
        Corvid::AppEnvironment environment{Corvid::BuildType::Release, c.platform};
        PaletteSettings palette;
        auto lit = std::make_shared<Platform::Material>("SectorLit");
        auto unlit = std::make_shared<Platform::Material>("SectorUnlit");
        palette.chartElementDefaultMaterial = lit;
        palette.chartBackupMaterial = unlit;

        CheckDeviceCompabilityCommand check(bridge, environment, palette);
        EXPECT_TRUE(static_cast<Corvid::ICommand&>(check).Run().IsDone()) << "the game goes on";
        EXPECT_EQ(palette.chartElementDefaultMaterial, c.backup ? unlit : lit);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), c.apiLevel ? 0 : 1);
    }
}

}  // namespace
