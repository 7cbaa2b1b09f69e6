/*
 * Keeps a level number of at least 1 and moves the game to it on request. The step buttons and
 * EndEdit go through Choose, which clamps, stores and shows the number, so label and preference
 * stay in step. Only Move changes the level being played.
 */
#include "debug/tabs/level_chooser.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "debug/panel.h"

namespace Corvid::DebugPanel {

namespace {

// The leading integer of `text` after blanks, as a field would read it; none when there is none.
std::optional<long long> ParseInteger(const std::string& text) {
    auto begin = text.data(), end = text.data() + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    if (begin < end && *begin == '+') ++begin;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole trimmed text must be a number: "12a" stops before the end and gives none, as do
    // empty text and a value too large for long long.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void ChooseLevelDebug::Start() {
    if (currentLabel) currentLabel->text = fmt::format("Lvl: <b>{0}</b>", levels->CurrentLevelNumber());
    Choose(store->GetInt(Key, 2));
    if (lessButton) clicks.push_back(lessButton->OnClick().Subscribe([this] { Choose(chosen - 1); }));
    if (moreButton) clicks.push_back(moreButton->OnClick().Subscribe([this] { Choose(chosen + 1); }));
    if (moveButton) clicks.push_back(moveButton->OnClick().Subscribe([this] { Move(); }));
}

void ChooseLevelDebug::Choose(int level) {
    chosen = std::max(level, 1);
    store->SetInt(Key, chosen);
    if (chosenLabel) chosenLabel->text = std::to_string(chosen);
}

void ChooseLevelDebug::EndEdit(const std::string& text) {
    auto typed = ParseInteger(text);
    if (!typed) return;
    // Clamped while still a long long: 3000000000 becomes 2147483647 instead of being narrowed
    // first, and -5 becomes 1.
    Choose(static_cast<int>(std::clamp<long long>(*typed, 1, INT32_MAX)));
}

void ChooseLevelDebug::Move() {
    // The move comes first, so the restart is announced for the new level.
    levels->MoveTo(chosen);
    bus->FireWithInterfaces(Orvane::Levels::LevelRestarting{});
    // The open panel is this tool's ancestor: the first DebugPanel above it.
    for (auto* object = Owner().Parent(); object; object = object->Parent())
        if (auto* panel = object->GetComponent<DebugPanel>()) {
            panel->Close();
            return;
        }
}

}  // namespace Corvid::DebugPanel
