/*
 * Reads the API level through the bridge and, when it is too low, overwrites the default chart
 * material in the shared palette, so later readers of that field get the backup.
 */
#include "game/flow/device_check.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Orvane::Splotter {

std::optional<int> CheckDeviceCompabilityCommand::ReadApiLevel() const {
    auto version = android.FindClass(Platform::AndroidSystemBridge::BuildVersionClass);
    if (!version) return std::nullopt;
    return version->GetStaticInt(Platform::AndroidSystemBridge::SdkIntField);
}  // the class handle is released here

Platform::Task<> CheckDeviceCompabilityCommand::Execute() {
    auto apiLevel = ReadApiLevel();
    if (!apiLevel) {
        Platform::Log::Warning("Android API Level: unknown, the system class cannot be read; the default chart material is kept");
        co_return;
    }
    Platform::Log::Info(fmt::format("Android API Level: {0}", *apiLevel));
    if (!Corvid::HasFlag(environment.platform, Corvid::PlatformType::Android)) co_return;
    // With TargetVersion at 28, level 27 swaps and level 28 does not. A palette without a backup
    // keeps its default instead of being left with no material.
    if (*apiLevel < TargetVersion && palette.chartBackupMaterial) palette.chartElementDefaultMaterial = palette.chartBackupMaterial;
}

}  // namespace Orvane::Splotter
