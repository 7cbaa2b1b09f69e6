#pragma once
// A mediation service the test drives: it records every call (with the frame it came in) and raises
// only the callbacks the test raises.

#include <map>
#include <string>
#include <vector>

#include "platform/services.h"

namespace AdsTesting {

class ScriptedSdk final : public Platform::AdMediation::IAdMediationSdk {
public:
    struct Call {
        std::string what;
        long frame;
    };
    // The pointer is read at each recorded call, so the counter must outlive this object; with
    // null, frames are recorded as 0.
    explicit ScriptedSdk(const long* frame = nullptr) : frame(frame) {}

    // The test plays the SDK, so it raises the SDK's callbacks.
    using IAdMediationSdk::banner;
    using IAdMediationSdk::interstitial;
    using IAdMediationSdk::rewarded;

    void SetSdkKey(const std::string& key) override { Record("key " + key); }
    void InitializeSdk() override { Record("initialise"); }
    bool IsInitialized() const override { return initialized; }
    void LoadInterstitial(const std::string& unit) override { Record("load interstitial " + unit); }
    // The count check comes first because `at` throws for a missing key; a unit never set is
    // simply not ready.
    bool IsInterstitialReady(const std::string& unit) const override { return ready.count(unit) && ready.at(unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement) override {
        Record("show interstitial " + unit + " " + placement);
        ready[unit] = false;  // handed out, as the service does
    }
    void LoadRewardedAd(const std::string& unit) override { Record("load rewarded " + unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.count(unit) && ready.at(unit); }
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override {
        Record("show rewarded " + unit + " " + placement);
        ready[unit] = false;
    }
    void CreateBanner(const std::string& unit, Platform::AdMediation::BannerPosition) override { Record("create banner " + unit); }
    void SetBannerBackgroundColor(const std::string& unit, glm::vec4 color) override {
        Record("banner background " + unit + (color.a == 0.0f ? " transparent" : " opaque"));
    }
    void ShowBanner(const std::string& unit) override { Record("show banner " + unit); }
    void HideBanner(const std::string& unit) override { Record("hide banner " + unit); }
    std::string CountryCode() const override { return "FR"; }
    void ShowMediationDebugger() override { Record("debugger"); }

    // The service came up: readiness is answered from `ready` from now on.
    void Initialized() {
        initialized = true;
        sdkInitialized.Invoke();
    }
    Platform::AdMediation::AdInfo Ad(const std::string& unit, const std::string& placement = "P") const {
        return {unit, "NetworkX", "net-placement", placement, "creative-7", 0.125};
    }

    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }
    // Frames of every call that starts with `prefix`.
    std::vector<long> FramesOf(const std::string& prefix) const {
        std::vector<long> out;
        // Searching backwards from position 0 matches only at the start, so "load interstitial"
        // finds that call for whichever unit follows.
        for (auto& c : calls)
            if (c.what.rfind(prefix, 0) == 0) out.push_back(c.frame);
        return out;
    }

    bool initialized = false;
    // Keyed by unit id and shared by both formats.
    std::map<std::string, bool> ready;
    std::vector<Call> calls;

private:
    void Record(std::string what) { calls.push_back({std::move(what), frame ? *frame : 0}); }
    const long* frame;
};

}  // namespace AdsTesting
