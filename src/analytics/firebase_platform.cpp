/*
 * Passes events to the Firebase service after converting their parameters to the value kinds it
 * accepts. At start-up it also sets one user property and logs the app opening. The module check
 * looks for the configuration resource.
 */
#include "analytics/firebase_platform.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace Corvid::Analytics {

// Keeps the order and number of the parameters, repeated names included. An int32 of 7 is widened
// to an int64 of 7, a Decimal of 0.99 goes as the double 0.99, and true falls through to the last
// branch as "True".
std::vector<Platform::FirebaseAnalyticsService::Parameter> ToFirebaseParameters(const EventParameters& parameters) {
    std::vector<Platform::FirebaseAnalyticsService::Parameter> out;
    out.reserve(parameters.size());
    for (auto& [name, value] : parameters) {
        Platform::FirebaseAnalyticsService::Value converted;
        if (auto* i64 = std::get_if<std::int64_t>(&value)) converted = *i64;
        else if (auto* i32 = std::get_if<std::int32_t>(&value)) converted = std::int64_t{*i32};
        else if (auto* dec = std::get_if<Decimal>(&value)) converted = dec->value;
        else if (auto* d = std::get_if<double>(&value)) converted = *d;
        else if (auto* f = std::get_if<float>(&value)) converted = double{*f};
        else if (auto* s = std::get_if<std::string>(&value)) converted = *s;
        else converted = ToText(value);
        out.push_back({name, std::move(converted)});
    }
    return out;
}

void FirebaseAnalyticsInstaller::InstallBindings() {
    Container().Bind<IAnalyticsPlatform, FirebaseAnalyticsPlatform>().AsSingle();
}

void FirebaseAnalyticsInstaller::Initializer::Prepare() {
    // The property is set before the event is logged. If setting it throws, the event is skipped
    // as well, and the error ends here in the log.
    try {
        service->SetUserProperty("build_is_debug", environment->build == BuildType::Debug ? "True" : "False");
        service->LogEvent(Platform::FirebaseAnalyticsService::EventAppOpen);
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Firebase analytics start-up failed: ") + e.what());
    }
}

std::vector<ModuleVerificationResult> FirebaseAnalyticsInstaller::FindModuleErrors() {
    // Unlike a mere warning, an absent resource makes the check return an error.
    if (!Container().Resolve<Platform::Resources>().Find("google-services"))
        return {ModuleVerificationResult::HasError("Firebase configuration file is missing. Firebase will not work properly")};
    return {ModuleVerificationResult::NoErrors()};
}

}  // namespace Corvid::Analytics
