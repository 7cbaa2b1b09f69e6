#pragma once
// Quality levels: how much the backend spends on a frame, as an ordered list from the dearest
// (High) to the cheapest. A level sets the samples per pixel (multisampling) and the render scale
// (the scene and its UI drawn into a smaller picture and scaled up to the window).
//
// QualitySettings holds the level in use: the one chosen (kept in the preference store under
// "Quality", by name) or, once the automatic fallback stepped down, a cheaper one for the rest of
// the run. The fallback is a ceiling of the session only: a launch starts again at the chosen level,
// so a stall at a bad moment never costs the player their quality for good.
//
// QualityFallback watches the frames' work (events, step and drawing; not the pacing wait): when the
// median of the last two seconds misses the budget it steps one level down and logs it once. It
// never steps up; only a choice (the debug panel's selector) raises the level again.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

class PreferenceStore;

struct QualityLevel {
    const char* name;   // as stored and shown
    int samples;        // multisampling samples per pixel; 0: none
    float renderScale;  // share of the window's pixels drawn each way, scaled up to fill it
};

inline constexpr std::array<QualityLevel, 3> QualityLevels{{
    {"High", 4, 1.0f},
    {"Medium", 2, 1.0f},
    {"Low", 0, 0.75f},
}};

// The index of the level called `name`; -1 for none.
int QualityIndexOf(std::string_view name);

// What draws at a quality level (the windowed backend); told every change, and the level in use on attaching.
class IQualityTarget {
public:
    virtual ~IQualityTarget() = default;
    virtual void ApplyQuality(const QualityLevel& level) = 0;
};

class QualitySettings {
public:
    inline static const std::string PreferenceKey = "Quality";

    // Reads the chosen level from `store` (High when none is stored or the name is unknown).
    explicit QualitySettings(PreferenceStore& store);

    int CurrentIndex() const { return current; }
    const QualityLevel& Current() const { return QualityLevels[size_t(current)]; }
    // The player's (or developer's) choice: applied and stored.
    void Choose(int index);
    // For this run only, not stored (a command line's choice).
    void UseForRun(int index);
    // The fallback's step: one level down for this run, not stored; false at the cheapest level.
    bool StepDown();
    // nullptr detaches. The target is told the current level at once.
    void Attach(IQualityTarget* target);

private:
    void Apply();

    PreferenceStore& store;
    int current = 0;
    IQualityTarget* target = nullptr;
};

class QualityFallback {
public:
    static constexpr double DefaultBudgetMs = 16.7;
    static constexpr double WindowMs = 2000.0;
    static constexpr std::size_t MaxFrames = 512;  // a window of slower frames is cut at the newest this many

    explicit QualityFallback(QualitySettings& settings, double budgetMs = DefaultBudgetMs) : settings(settings), budgetMs(budgetMs) {}

    // One frame: `workMs` of work, `turnMs` of wall time (work and pacing) that the window spans.
    // True when this frame stepped the quality down.
    bool Frame(double workMs, double turnMs);
    // Starts the watch afresh; a level changed by anyone else (a choice) restarts it too.
    void Restart();

private:
    double Median();

    QualitySettings& settings;
    double budgetMs;
    std::array<double, MaxFrames> work{};  // a ring of the newest frames' work
    std::array<double, MaxFrames> sorted{};
    std::size_t count = 0, next = 0;
    std::array<double, MaxFrames> turns{};  // the same frames' wall time
    double spanMs = 0;                     // the sum of `turns` in the ring
    int watching = -1;                     // the level the ring's frames were drawn at
};

}  // namespace Platform
