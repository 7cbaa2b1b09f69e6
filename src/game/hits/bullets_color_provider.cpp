/*
 * Keeps two lists of ball colours, waiting and loaded, and moves colours from the front of the
 * first to the back of the second. Setup refills the waiting list from the level view, GetColors
 * loads a batch, GetNextColor loads one, and UseCurrentColor drops the front loaded colour and
 * then rebalances the waiting list against the target's sectors. Setup has to come before loading,
 * or nothing is waiting. Rebalancing needs a current level, and a target too when the level
 * generates colours; without them it throws.
 */
#include "game/hits/bullets_color_provider.h"

#include <algorithm>
#include <stdexcept>

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {

namespace {

constexpr const char* White = SplotterConstants::EmptyColor;
constexpr const char* Any = SplotterConstants::AnyColor;

}  // namespace

const Levels::LevelConfig& BulletsColorProvider::CurrentConfig() const {
    const auto& level = levelProvider.CurrentLevel();
    if (!level || !level->Config) throw std::logic_error("The ball-colour queue is used before a level is current");
    return *level->Config;
}

HitTarget& BulletsColorProvider::Target() const {
    auto* view = levelViewProvider.Level();
    if (!view || !view->HitTarget) throw std::logic_error("The ball-colour queue is used with no level view or target in place");
    return *view->HitTarget;
}

std::vector<std::string> BulletsColorProvider::ActiveColors() const {
    std::vector<std::string> ids;
    ids.reserve(activeColors.size());
    for (const auto& entry : activeColors) ids.push_back(entry.color);
    return ids;
}

std::vector<std::string> BulletsColorProvider::WaitingColors() const {
    std::vector<std::string> ids;
    ids.reserve(colors.size());
    for (const auto& entry : colors) ids.push_back(entry.color);
    return ids;
}

void BulletsColorProvider::Setup() {
    auto* view = levelViewProvider.Level();
    if (!view) throw std::logic_error("The ball-colour queue is set up with no level view in place");
    colors.clear();
    activeColors.clear();
    // Marked as level colours, which keeps GetNextColor from turning them wild and the surplus
    // step of UpdateGeneratedColors from removing them.
    for (const auto& color : view->BallColors) colors.push_back({color, true});
}

std::vector<std::string> BulletsColorProvider::GetColors(int count) {
    // Checked before anything moves, so a refused request leaves both lists as they were.
    if (count < 0 || size_t(count) > colors.size())
        throw std::out_of_range("The weapon asked for " + std::to_string(count) + " ball colours but " +
                                std::to_string(colors.size()) + " are waiting");
    std::vector<std::string> ids;
    ids.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        ids.push_back(colors[size_t(i)].color);
        activeColors.push_back(colors[size_t(i)]);
    }
    colors.erase(colors.begin(), colors.begin() + count);
    activeColorsSetup.Invoke();
    return ids;
}

std::string BulletsColorProvider::GetNextColor() {
    if (colors.empty()) return "";
    // A copy, so that turning wild changes the loaded entry and the returned id together, and both
    // outlast the erase of the waiting one.
    QueuedColor next = colors.front();
    // Only generated balls turn wild: the level's authored balls are its puzzle.
    if (!next.isLevelColor && CurrentConfig().AllowAnyColorGeneration &&
        random.Range(0.0f, 1.0f) <= colorsGenerationSettings.AnyColorChance)
        next.color = Any;
    activeColors.push_back(next);
    colors.erase(colors.begin());
    return next.color;
}

void BulletsColorProvider::UseCurrentColor() {
    // The fired colour goes first, so the balance below no longer counts it as a ball for its
    // sector. Listeners run last and see the waiting list already balanced.
    if (!activeColors.empty()) activeColors.erase(activeColors.begin());
    UpdateGeneratedColors();
    if (activeColors.empty()) colorsQueueEnded.Invoke();
    activeColorsChanged.Invoke();
}

// A wild ball on an empty disc paints with this, so it must never be "any": a sector painted "any"
// could be neither mixed nor painted over again. The waiting colours are searched as the loaded ones.
std::string BulletsColorProvider::GetActiveColor() const {
    auto painting = [](const QueuedColor& entry) { return entry.color != Any && entry.color != White; };
    if (auto it = std::find_if(activeColors.begin(), activeColors.end(), painting); it != activeColors.end()) return it->color;
    if (auto it = std::find_if(colors.begin(), colors.end(), painting); it != colors.end()) return it->color;
    return paletteProvider.GetPalette(White).id;
}

void BulletsColorProvider::UpdateGeneratedColors() {
    const auto& config = CurrentConfig();
    if (!config.GenerateAdditiveColors) return;

    const std::vector<std::string> sectors = Target().ElementsColors();
    std::vector<std::string> chartColors;  // painted sectors' colours, duplicates kept
    for (const auto& color : sectors)
        if (color != Any && !paletteProvider.GetPalette(color).overpainted) chartColors.push_back(color);
    auto onChart = [&](const std::string& color) { return std::find(chartColors.begin(), chartColors.end(), color) != chartColors.end(); };
    auto countIn = [](const std::vector<QueuedColor>& list, const std::string& color) {
        return size_t(std::count_if(list.begin(), list.end(), [&](const QueuedColor& e) { return e.color == color; }));
    };

    // Empty sectors take any ball, so queued colours gone from the disc are dropped only when no
    // empty sector waits for them, or when the loaded balls already cover every empty one.
    const auto empty = size_t(std::count(sectors.begin(), sectors.end(), White));
    const auto loadedOnChart = size_t(std::count_if(activeColors.begin(), activeColors.end(), [&](const QueuedColor& e) { return onChart(e.color); }));
    // With two empty sectors and two loaded reds while red is on the disc, the counts are equal,
    // and a waiting generated blue with no blue sector is dropped. With only one red loaded it
    // stays.
    if (empty == 0 || empty == loadedOnChart) {
        std::erase_if(colors, [&](const QueuedColor& e) {
            if (e.isLevelColor && config.DisableLevelColorsModification) return false;
            return e.color != Any && !paletteProvider.GetPalette(e.color).overpainted && !onChart(e.color);
        });
    }

    for (const auto& color : chartColors) {
        const auto sectorsOfColor = size_t(std::count(sectors.begin(), sectors.end(), color));
        const auto ballsOfColor = countIn(colors, color) + countIn(activeColors, color);
        // Loaded balls count too. With red on three sectors, one red loaded and one waiting, one
        // generated red is added; red comes round twice more in chartColors, and by then the
        // counts match.
        if (sectorsOfColor == ballsOfColor) continue;
        // A surplus removes every generated waiting ball of the colour, not just the excess, and a
        // repeat of the colour in chartColors then refills the gap. With two red sectors, three
        // generated reds waiting and none loaded, the first visit removes all three and the second
        // adds two.
        if (sectorsOfColor < ballsOfColor)
            std::erase_if(colors, [&](const QueuedColor& e) { return !e.isLevelColor && e.color == color; });
        else
            colors.insert(colors.end(), sectorsOfColor - ballsOfColor, QueuedColor{color, false});
    }

    // Keep a ball coming while only discoloured sectors remain.
    if (colors.size() <= 1 && colors.size() < sectors.size() && !activeColors.empty()) colors.push_back(activeColors.back());
}

}  // namespace Orvane::Splotter
