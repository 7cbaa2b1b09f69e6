#pragma once
// The fan-out: one game event to every connected analytics platform, or, when the sender names a
// tag, to the platforms carrying that tag and to the development log.

#include <string>
#include <vector>

#include "analytics/event.h"
#include "platform/di.h"

namespace Platform {
class Application;
}

namespace Corvid::Analytics {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void TrackGameEvent(const std::string& eventName) = 0;
    virtual void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) = 0;
    virtual void TrackGameEventWithTag(const std::string& tag, const std::string& eventName) = 0;
    virtual void TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                                       const EventParameters& parameters) = 0;
};

// One outside analytics service (or the development log) behind the tags that address it.
class IAnalyticsPlatform {
public:
    virtual ~IAnalyticsPlatform() = default;
    virtual const std::vector<std::string>& Tags() const = 0;
    virtual void TrackGameEvent(const std::string& eventName) = 0;
    virtual void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) = 0;
};

// Whether this device is a pre-launch test device, read once from the system setting
// "firebase.test.lab" when the container is made, before any service initialises.
class TestLabDetector {
public:
    explicit TestLabDetector(const Platform::Application& application);
    bool IsTestLab() const { return isTestLab; }

private:
    bool isTestLab = false;
};

class Analytics final : public IAnalytics, public Platform::IInitializable {
public:
    // `platforms`: every bound platform, in binding order.
    Analytics(std::vector<IAnalyticsPlatform*> platforms, const TestLabDetector& testLab)
        : platforms(std::move(platforms)), testLab(testLab) {}

    // Test devices send nothing, ever: their platform list is emptied here.
    void Initialize() override;

    void TrackGameEvent(const std::string& eventName) override;
    void TrackGameEvent(const std::string& eventName, const EventParameters& parameters) override;
    void TrackGameEventWithTag(const std::string& tag, const std::string& eventName) override;
    void TrackGameEventWithTag(const std::string& tag, const std::string& eventName,
                               const EventParameters& parameters) override;

    const std::vector<IAnalyticsPlatform*>& Platforms() const { return platforms; }

private:
    // Sends to each addressed platform; one platform's failure is logged and the next still gets it.
    void FanOut(const std::string& tag, const std::string& eventName, const EventParameters* parameters);

    std::vector<IAnalyticsPlatform*> platforms;
    const TestLabDetector& testLab;
};

}  // namespace Corvid::Analytics
