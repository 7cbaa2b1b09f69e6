/*
 * Forwards each finished window of frame statistics to analytics as one "FPS" event, from the
 * signal that FPSCounter fires.
 */
#include "game/analytics/performance_events_router.h"

#include "game/analytics/parameters.h"

namespace Orvane::Game::Analytics {

void PerformanceEventsRouter::Subscribe() {
    fpsAnalyzed = signalBus.Subscribe<FPSAnalyzed>([this](const FPSAnalyzed& s) { OnFPSAnalyzed(s); });
}

// The parameter names are the dashboards' own, misspellings included.
void PerformanceEventsRouter::OnFPSAnalyzed(const FPSAnalyzed& signal) {
    // The values arrive in milliseconds, already converted by Analyze(), and go out unchanged: a
    // window of steady 0.02 second frames gives about 20 for all five.
    Analytics.TrackGameEventWithTag("firebase", "FPS",
                                    Parameters::Value()
                                        .Add("avgFrameLength", signal.AvgFrameLenght)
                                        .Add("maxFrameLenght", signal.MaxFrameLenght)
                                        .Add("medFrameLenght", signal.MedianFrameLenght)
                                        .Add("percentile_80", signal.PercentileFrameLenght80)
                                        .Add("percentile_95", signal.PercentileFrameLenght95)
                                        .Dictionary());
}

}  // namespace Orvane::Game::Analytics
