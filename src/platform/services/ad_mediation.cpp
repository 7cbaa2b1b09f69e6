/*
 * Imitates an ad SDK with timed waits and random rolls in place of a network. Initialisation,
 * loading and showing each start a coroutine that waits and then reports through callbacks. They
 * share the per-unit state map, where a full-screen ad goes from Loading to Ready, then Showing,
 * then Empty, and a failed load or display also ends in Empty. Each coroutine carries a lifetime
 * token and checks it after waiting, before touching members, because the object may be gone by
 * then.
 */
#include "platform/services/ad_mediation.h"

#include "platform/async/async_tools.h"
#include "platform/log/log.h"

namespace Platform::AdMediation {

std::string Masked(const std::string& secret) {
    // Short values are hidden whole, since four visible characters would give away too much of
    // them; twelve characters is the first length that shows its tail, so "abcdefghijkl" becomes
    // "****ijkl".
    if (secret.size() < 12) return "****";
    return "****" + secret.substr(secret.size() - 4);
}

namespace {

const char* const NetworkNames[] = {"LocalNetworkA", "LocalNetworkB"};

}  // namespace

// The draw lies in [0, 1) and the comparison is strict, so a chance of 0 never succeeds and a
// chance of 1 always does.
bool SimulatedAdMediation::Roll(double chance) { return std::uniform_real_distribution<double>(0.0, 1.0)(random) < chance; }

void SimulatedAdMediation::InitializeSdk() {
    if (initialized || initializing) return;
    // Returning before the flag is set leaves a later call free to initialise once a key is
    // present.
    if (sdkKey.empty()) {
        Log::Warning("Ad mediation stand-in: no SDK key, not initialising");
        return;
    }
    initializing = true;
    Log::Debug("Ad mediation stand-in: initialising with key " + Masked(sdkKey));
    Initializing(lifetime.Guard());
}

Task<> SimulatedAdMediation::Initializing(Lifetime::Token alive) {
    co_await AsyncTools::Seconds(settings.initializeSeconds);
    if (!alive.Alive()) co_return;
    initializing = false;
    initialized = true;
    sdkInitialized.Invoke();
}

bool SimulatedAdMediation::IsReady(const std::string& unit) const {
    auto it = units.find(unit);
    return initialized && it != units.end() && it->second == UnitState::Ready;
}

AdInfo SimulatedAdMediation::InfoFor(Kind kind, const std::string& unit, const std::string& placement) const {
    // The parity of the name's length picks the network, so a unit reports the same one when
    // loaded and when shown: six characters give LocalNetworkA, seven give LocalNetworkB.
    const char* network = NetworkNames[unit.size() % 2];
    const char* format = kind == Kind::Rewarded ? "rewarded" : kind == Kind::Banner ? "banner" : "interstitial";
    return {unit, network, std::string(network) + "_" + format, placement, std::string("creative_") + format, settings.revenue};
}

void SimulatedAdMediation::Load(Kind kind, const std::string& unit) {
    auto& state = units[unit];
    if (state == UnitState::Loading || state == UnitState::Ready) return;  // one load per unit at a time
    state = UnitState::Loading;
    Loading(kind, unit, lifetime.Guard());
}

// The unit is taken by value because the coroutine outlives the caller's string.
Task<> SimulatedAdMediation::Loading(Kind kind, std::string unit, Lifetime::Token alive) {
    co_await AsyncTools::Seconds(settings.loadSeconds);
    if (!alive.Alive()) co_return;
    // Initialisation is tested after the wait, so a load requested early can still fill if the SDK
    // came up meanwhile.
    const bool filled = initialized && Roll(settings.fillRate);
    units[unit] = filled ? UnitState::Ready : UnitState::Empty;
    const auto info = InfoFor(kind, unit, "");
    const ErrorInfo error = initialized ? ErrorInfo{204, "No fill"} : ErrorInfo{-1, "SDK not initialised"};
    if (kind == Kind::Banner) {
        if (filled) banner.Loaded.Invoke(unit, info);
        else banner.LoadFailed.Invoke(unit, error);
        co_return;
    }
    auto& callbacks = CallbacksOf(kind);
    if (filled) callbacks.Loaded.Invoke(unit, info);
    else callbacks.LoadFailed.Invoke(unit, error);
}

void SimulatedAdMediation::Show(Kind kind, const std::string& unit, const std::string& placement) {
    auto info = InfoFor(kind, unit, placement);
    // A refused show leaves the unit's state alone, so a load in progress carries on.
    if (!IsReady(unit)) {
        FailingDisplay(kind, std::move(info), {-23, "Ad not ready"}, lifetime.Guard());
        return;
    }
    units[unit] = UnitState::Showing;
    if (Roll(settings.displayFailureRate)) {
        // A failed display uses up the ad; the unit must be loaded again before another show.
        units[unit] = UnitState::Empty;
        FailingDisplay(kind, std::move(info), {-5001, "Display failed"}, lifetime.Guard());
        return;
    }
    Showing(kind, unit, placement, lifetime.Guard());
}

// Callbacks never arrive inside the call that caused them, as with the device's SDK.
Task<> SimulatedAdMediation::FailingDisplay(Kind kind, AdInfo info, ErrorInfo error, Lifetime::Token alive) {
    co_await AsyncTools::NextFrame();
    if (alive.Alive()) CallbacksOf(kind).DisplayFailed.Invoke(info, error);
}

Task<> SimulatedAdMediation::Showing(Kind kind, std::string unit, std::string placement, Lifetime::Token alive) {
    const auto info = InfoFor(kind, unit, placement);
    auto& callbacks = CallbacksOf(kind);
    const bool clicks = Roll(settings.clickRate);
    co_await AsyncTools::NextFrame();
    if (!alive.Alive()) co_return;
    callbacks.Displayed.Invoke(info);
    // A handler may destroy this object, so the token is checked again between callbacks too.
    if (!alive.Alive()) co_return;
    callbacks.RevenuePaid.Invoke(info);
    co_await AsyncTools::Seconds(settings.showSeconds);
    if (!alive.Alive()) co_return;
    if (clicks) callbacks.Clicked.Invoke(info);
    if (!alive.Alive()) co_return;
    if (kind == Kind::Rewarded) callbacks.ReceivedReward.Invoke(info);
    if (!alive.Alive()) co_return;
    // Emptied before Hidden is raised, so that a handler can call Load at once; doing it
    // afterwards would overwrite the new Loading state.
    units[unit] = UnitState::Empty;
    callbacks.Hidden.Invoke(info);
}

void SimulatedAdMediation::CreateBanner(const std::string& unit, BannerPosition) {
    units[unit] = UnitState::Loading;
    Loading(Kind::Banner, unit, lifetime.Guard());
}

void SimulatedAdMediation::ShowBanner(const std::string& unit) {
    bannerShown = true;
    Log::Debug("Ad mediation stand-in: banner shown on " + Masked(unit));
}

void SimulatedAdMediation::HideBanner(const std::string& unit) {
    bannerShown = false;
    Log::Debug("Ad mediation stand-in: banner hidden on " + Masked(unit));
}

void SimulatedAdMediation::ShowMediationDebugger() {
    Log::Info(std::string("Ad mediation stand-in: ") + (initialized ? "initialised" : "not initialised") + ", " +
              std::to_string(units.size()) + " ad units, fill rate " + std::to_string(settings.fillRate));
}

}  // namespace Platform::AdMediation
