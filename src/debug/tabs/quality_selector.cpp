/*
 * Lets a quality level be picked and then applied in two steps: Start takes the level in use,
 * SelectNext moves only the selection, and Apply hands it to the quality settings. The selection
 * is an index into QualityLevels.
 */
#include "debug/tabs/quality_selector.h"

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::DebugPanel {

using Platform::Log;

void QualityDebug::Start() {
    selected = quality->CurrentIndex();
    Show();
    if (nextButton) clicks.push_back(nextButton->OnClick().Subscribe([this] { SelectNext(); }));
    if (applyButton) clicks.push_back(applyButton->OnClick().Subscribe([this] { Apply(); }));
}

void QualityDebug::SelectNext() {
    selected = (selected + 1) % int(Platform::QualityLevels.size());
    Show();
}

void QualityDebug::Show() {
    if (selectedLabel) selectedLabel->text = fmt::format("Quality: <b>{0}</b>", Platform::QualityLevels[size_t(selected)].name);
}

void QualityDebug::Apply() {
    // Read before Choose, so the log line can name the level being left.
    int from = quality->CurrentIndex();
    Log::Info(fmt::format("<color=green>Changing quality settings: </color>from: \"{0}\"({1}) to: \"{2}\"({3})",
                          Platform::QualityLevels[size_t(from)].name, from, Platform::QualityLevels[size_t(selected)].name, selected));
    quality->Choose(selected);
}

}  // namespace Corvid::DebugPanel
