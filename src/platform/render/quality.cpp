/*
 * Keeps the current quality level, passes each change to the attached target, and lowers the level
 * when frames run slow. Only Choose writes to the preference store; UseForRun and StepDown change
 * the running session alone. Frame collects timings in a ring and, through Median and StepDown,
 * moves one level down once a full window is over budget.
 */
#include "platform/render/quality.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace Platform {

int QualityIndexOf(std::string_view name) {
    for (size_t i = 0; i < QualityLevels.size(); ++i)
        if (name == QualityLevels[i].name) return int(i);
    return -1;
}

QualitySettings::QualitySettings(PreferenceStore& store) : store(store) {
    std::string stored = store.GetString(PreferenceKey);
    int index = QualityIndexOf(stored);
    if (index < 0 && !stored.empty()) Log::Warning(fmt::format("Stored quality \"{0}\" is not a quality level: High is used", stored));
    // An unknown or empty name gives -1, which becomes 0, High.
    current = std::max(0, index);
}

void QualitySettings::Choose(int index) {
    if (index < 0 || index >= int(QualityLevels.size())) return;
    current = index;
    Apply();
    store.SetString(PreferenceKey, Current().name);
}

void QualitySettings::UseForRun(int index) {
    if (index < 0 || index >= int(QualityLevels.size())) return;
    current = index;
    Apply();
}

bool QualitySettings::StepDown() {
    if (current + 1 >= int(QualityLevels.size())) return false;
    ++current;
    Apply();
    return true;
}

void QualitySettings::Attach(IQualityTarget* t) {
    // The pointer is not owned, so detach with nullptr before the target dies.
    target = t;
    Apply();
}

void QualitySettings::Apply() {
    if (target) target->ApplyQuality(Current());
}

bool QualityFallback::Frame(double workMs, double turnMs) {
    if (settings.CurrentIndex() != watching) Restart();
    // When the ring is full, next is also the oldest slot, so its turn must leave the sum before
    // being overwritten.
    if (count == MaxFrames) {
        spanMs -= turns[next];
        --count;
    }
    work[next] = workMs;
    turns[next] = turnMs;
    next = (next + 1) % MaxFrames;
    ++count;
    spanMs += turnMs;
    // Keep the shortest run of newest frames that still spans the window.
    for (size_t oldest = (next + MaxFrames - count) % MaxFrames; count > 1 && spanMs - turns[oldest] >= WindowMs;
         oldest = (oldest + 1) % MaxFrames) {
        // With steady 16 ms turns, the 126th frame makes 2016 ms; dropping one leaves 125 frames
        // and exactly 2000.
        spanMs -= turns[oldest];
        --count;
    }
    if (spanMs < WindowMs) return false;
    double median = Median();
    if (median <= budgetMs) return false;
    std::string from = settings.Current().name;
    if (!settings.StepDown()) return false;
    Log::Info(fmt::format("Quality: {0} -> {1} (median frame {2:.1f} ms over {3:.0f} s)", from, settings.Current().name, median,
                          WindowMs / 1000.0));
    // Frames drawn at the old level must not count against the new one.
    Restart();
    return true;
}

void QualityFallback::Restart() {
    count = 0, next = 0, spanMs = 0;
    watching = settings.CurrentIndex();
}

double QualityFallback::Median() {
    size_t first = (next + MaxFrames - count) % MaxFrames;
    // Sorting a copy keeps the ring in time order.
    for (size_t i = 0; i < count; ++i) sorted[i] = work[(first + i) % MaxFrames];
    auto middle = sorted.begin() + std::ptrdiff_t(count / 2);
    std::nth_element(sorted.begin(), middle, sorted.begin() + std::ptrdiff_t(count));
    return *middle;
}

}  // namespace Platform
