/*
 * Runs each advertisement as a coroutine that opens a window and sleeps until that window's Tcs
 * yields a result. After every wait a lifetime token is checked before members are touched, since
 * the provider may be gone by then.
 */
#include "ads/fake/fake_ad_provider.h"

namespace Corvid::Advertising::Fake {

void FakeAdProvider::Start() { BecomeReady(lifetime.Guard()); }

Platform::Task<> FakeAdProvider::BecomeReady(Platform::Lifetime::Token alive) {
    co_await clock.Seconds(initDelay);  // unscaled engine time
    if (alive.Alive()) isReady = true;
}

Platform::Task<AdWatchResult> FakeAdProvider::Show(std::string placement, bool rewarded) {
    ForceCloseAd();
    auto& opened = builder.CreateWindow<FakeAdWindow>(Ui::UiRootType::Local);
    opened.Placement = placement;
    opened.IsRewarded = rewarded;
    window = &opened;
    FakeAdWindow* const shown = window;  // compared only: the window may be gone when the result comes
    auto pending = opened.Tcs.Task();
    const auto alive = lifetime.Guard();
    const AdWatchResult result = co_await pending;
    // A newer show may have replaced the pointer meanwhile, so only the show that still owns it
    // clears it.
    if (alive.Alive() && window == shown) window = nullptr;
    co_return result;
}

void FakeAdProvider::ForceCloseAd() {
    // Emptied before Cancel, so a Show resumed by the result finds its window already released and
    // leaves the pointer alone.
    auto* open = std::exchange(window, nullptr);
    if (open) open->Cancel();
}

void FakeAdProvider::SetBannerShown(bool shown) {
    if (!bannerAlive.Alive()) {
        bannerPanel = nullptr;
        for (auto* scene : scenes.LoadedScenes()) {
            auto found = scene->FindComponents<FakeBannerPanel>(true);
            if (!found.empty()) {
                bannerPanel = found.front();
                bannerAlive = bannerPanel->Alive();
                break;
            }
        }
    }
    if (bannerPanel && bannerPanel->Image()) bannerPanel->Image()->SetEnabled(shown);
}

}  // namespace Corvid::Advertising::Fake
