// Which sends a router's mode and tag list make of one event.

#include <gtest/gtest.h>

#include "game/analytics/events_router.h"
#include "platform/log.h"
#include "recording_analytics.h"

namespace TagRoutingTest {

using namespace Orvane::Game::Analytics;
using GameAnalyticsTest::RecordingAnalytics;
using Lines = std::vector<std::string>;

// Checks which sends one tracked event turns into for a given mode and tag list. Each case builds
// a router whose overrides hand back the case's mode and tags, tracks two events through it by
// direct calls, and compares the recorded sends and the captured warnings with what the case
// expects. Subscribe and Unsubscribe do nothing, so no bus is needed and the two calls are the
// only source of events.
class ConfiguredRouter final : public SpecificTagsEventsRouter {
public:
    ConfiguredRouter(Corvid::Analytics::IAnalytics& analytics, AnalyticsTagsRouterMode mode,
                     std::optional<std::vector<std::string>> tags)
        : SpecificTagsEventsRouter(analytics), mode(mode), tags(std::move(tags)) {}
    using SpecificTagsEventsRouter::TrackGameEvent;

protected:
    AnalyticsTagsRouterMode RouterMode() const override { return mode; }
    std::optional<std::vector<std::string>> SpecifiedTags() const override { return tags; }
    void Subscribe() override {}
    void Unsubscribe() override {}

private:
    AnalyticsTagsRouterMode mode;
    std::optional<std::vector<std::string>> tags;
};

struct ModeCase {
    const char* name;
    AnalyticsTagsRouterMode mode;
    std::optional<std::vector<std::string>> tags;
    // The sends of both events together, in the order made; the brackets hold the tag and stay
    // empty for an untagged send.
    Lines sent;
    // Must not be null, because the test reads its first character to tell whether a warning is
    // due.
    const char* warning;  // empty: none
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class RouterModes : public testing::TestWithParam<ModeCase> {};

TEST_P(RouterModes, SendOnceUntaggedOncePerTagInOrderOrNotAtAll) {
    const auto& c = GetParam();
    RecordingAnalytics analytics;
    ConfiguredRouter router(analytics, c.mode, c.tags);
    // Made before the first event, so that a warning from either call is captured.
    Platform::LogCapture log;

    router.TrackGameEvent("bare");
    router.TrackGameEvent("level_start", {{"level_number", 2}});
    EXPECT_EQ(analytics.Take(), c.sent);
    // The warning is raised per event and not once per router, so two tracked events give the same
    // text twice.
    if (*c.warning) EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), Lines(2, c.warning));
    else EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

// An empty list and an absent one are separate cases: both send nothing, but only the empty list
// warns. The case name becomes part of the test name, so it has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouterModes,
    testing::Values(
        ModeCase{"AllIsOneUntaggedSendWhateverTheList", AnalyticsTagsRouterMode::All, Lines{"firebase"},
                 {"[] bare", "[] level_start {level_number:int=2}"}, ""},
        ModeCase{"AllWithoutAList", AnalyticsTagsRouterMode::All, std::nullopt,
                 {"[] bare", "[] level_start {level_number:int=2}"}, ""},
        ModeCase{"SpecificSendsOncePerTagInListOrder", AnalyticsTagsRouterMode::Specific, Lines{"firebase", "appmetrica"},
                 {"[firebase] bare", "[appmetrica] bare", "[firebase] level_start {level_number:int=2}",
                  "[appmetrica] level_start {level_number:int=2}"},
                 ""},
        ModeCase{"SpecificWithAnEmptyListWarnsAndSendsNothing", AnalyticsTagsRouterMode::Specific, Lines{}, {},
                 "Router mode set to Specific, but any tags were specified!"},
        ModeCase{"SpecificWithoutAListSendsNothing", AnalyticsTagsRouterMode::Specific, std::nullopt, {}, ""},
        ModeCase{"NoneSendsNothing", AnalyticsTagsRouterMode::None, Lines{"firebase"}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace TagRoutingTest
