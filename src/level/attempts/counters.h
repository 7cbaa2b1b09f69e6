#pragma once
// What the level loop counts: level starts (saved) and play time (a clock per consumer).

namespace Orvane::Levels {

class IAttemptProvider {
public:
    virtual ~IAttemptProvider() = default;
    virtual int OverallStartedLevels() const = 0;  // all level starts ever counted
    virtual int CurrentAttempt() const = 0;        // starts counted since the last won level
};

class ITimeCounter {
public:
    virtual ~ITimeCounter() = default;
    virtual float Time() const = 0;     // seconds counted since the last Init()
    virtual bool IsPaused() const = 0;
    virtual void Init() = 0;            // back to 0 and running
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

class ITimeCounterController {
public:
    virtual ~ITimeCounterController() = default;
    virtual ITimeCounter& GamePlayTimeCounter() = 0;  // the current level's play time
    virtual ITimeCounter& TotalTimeCounter() = 0;     // since start-up
};

}  // namespace Orvane::Levels
