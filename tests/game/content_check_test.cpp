// The game's authoring checks over level configs, area templates and the settings they name.

#include <gtest/gtest.h>

#include "game/content/content_check.h"
#include "game/level_view/level_view.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"

namespace {

using namespace Orvane::Splotter;

// Needs a default-constructible T with a JSON reader. Malformed text throws and fails the test.
// Passing "{}" gives settings with no entries, which the tests use for the parts they are not
// about.
template <class T>
T Parse(const char* text) {
    T value;
    nlohmann::json::parse(text).get_to(value);
    return value;
}

// The ids the code relies on are present in this palette and rotation, so the errors come from the
// configs, areas and mix alone. The comparison is with the whole list, so an extra message or a
// changed order fails as well.
TEST(GameContentCheckTest, NamesEveryUnknownColourPatternAndEnvironment) {
    auto palette = Parse<PaletteSettings>(R"({"colors": [{"id": "white"}, {"id": "any"}, {"id": "red"}, {"id": "blue"}]})");
    auto mixing = Parse<MixingSettings>(R"({"mixes": [{"result": "purple", "firstColor": "red", "secondColor": "blue"}]})");
    auto rotation = Parse<ChartRotationSettings>(R"({"movementPatterns": [{"Id": "endless_default_clockwise"}, {"Id": "swing"}]})");
    auto environments = Parse<LevelsEnvironmentSettings>(R"({"settings": [{"Id": "meadow"}]})");
    Orvane::Levels::LevelConfigList configs;
    // Config a names a known pattern and b an unknown one. Config c leaves the pattern empty,
    // which is accepted and gives no message.
    for (auto [id, pattern] : {std::pair{"a", "swing"}, {"b", "spin"}, {"c", ""}}) {
        auto config = std::make_shared<Orvane::Levels::LevelConfig>();
        config->LevelId = id;
        config->MovementPattern = pattern;
        configs.push_back(config);
    }
    // In moon_base, gold, teal and moon are unknown, while red and any pass. In bare, an animator
    // does exist, but on the sibling object Disc, so it does not count as beside the target; its
    // empty ball list draws no message either.
    std::vector<nlohmann::json> areas = {nlohmann::json::parse(R"({
        "name": "moon_base",
        "components": [{"type": "LevelView", "BallColors": ["red", "any", "gold"], "environmentSettingsId": "moon"}],
        "children": [{"name": "Target", "components": [
            {"type": "PieTarget", "elements": [{"value": 1, "color": "red"}, {"value": 2, "color": "teal"}]},
            {"type": "PieChartMesh"}, {"type": "HitTargetAnimator"}]}]})"),
                                         nlohmann::json::parse(R"({"name": "bare",
        "components": [{"type": "LevelView", "BallColors": []}],
        "children": [{"name": "Target", "components": [{"type": "PieTarget", "elements": []}, {"type": "PieChartMesh"}]},
                     {"name": "Disc", "components": [{"type": "HitTargetAnimator"}]}]})")};

    auto errors = FindGameContentErrors(configs, areas, {palette, mixing, rotation, environments});
    // Mixes are reported first, then configs, then areas in the order given. Within an area the
    // balls come before the environment, and the target last.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Mix red + blue names the unknown colour purple",
                          "Level config b names the unknown movement pattern spin",
                          "Area moon_base: a ball names the unknown colour \"gold\"",
                          "Area moon_base names the unknown environment moon",
                          "Area moon_base: a sector names the unknown colour \"teal\"",
                          "Area bare names no environment",
                          "Area bare: the target has no HitTargetAnimator beside it",
                          "Area bare: the target has no sectors",
                      }));

    // The ids the code relies on.
    auto bare = Parse<PaletteSettings>(R"({"colors": [{"id": "red"}]})");
    auto noDefault = Parse<ChartRotationSettings>(R"({"movementPatterns": []})");
    // Without configs or areas, the required ids are still checked: white and any in the palette,
    // and the default pattern in the rotation settings.
    auto missing = FindGameContentErrors({}, {}, {bare, Parse<MixingSettings>("{}"), noDefault, environments});
    EXPECT_EQ(missing, (std::vector<std::string>{"The palette has no colour white", "The palette has no colour any",
                                                 "ChartRotationSettings has no pattern endless_default_clockwise"}));
}

TEST(GameContentCheckTest, APatternThatWouldStandStillForeverIsNamed) {
    auto palette = Parse<PaletteSettings>(R"({"colors": [{"id": "white"}, {"id": "any"}]})");
    // A stop step alone is no error. In pause, the stop is followed by a step that counts 0 turns,
    // so the pattern can move on. In ends_stopped, the stop comes last and the pattern holds no
    // such step, so it is named.
    auto rotation = Parse<ChartRotationSettings>(R"({
        "speedSettings": [{"Mode": "stop", "Value": 0}, {"Mode": "fast", "Value": 4}],
        "movementPatterns": [
            {"Id": "endless_default_clockwise", "PatternSteps": [{"TurnsCount": 1, "SpeedMode": "fast"}]},
            {"Id": "pause", "PatternSteps": [{"TurnsCount": 1, "SpeedMode": "fast"}, {"TurnsCount": 0.1, "SpeedMode": "stop"},
                                             {"TurnsCount": 0, "SpeedMode": "fast"}]},
            {"Id": "ends_stopped", "PatternSteps": [{"TurnsCount": 0.75, "SpeedMode": "fast"}, {"TurnsCount": 0.05, "SpeedMode": "stop"}]}]})");
    auto errors = FindGameContentErrors({}, {}, {palette, Parse<MixingSettings>("{}"), rotation, Parse<LevelsEnvironmentSettings>("{}")});
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "Movement pattern ends_stopped: step 1 counts turns after a stop, so the disc would never turn again"}));
}

TEST(GameContentCheckTest, ABallDamageTheDivisionTableDoesNotCoverIsNamed) {
    auto palette = Parse<PaletteSettings>(R"({"colors": [{"id": "white"}, {"id": "any"}]})");
    auto rotation = Parse<ChartRotationSettings>(R"({"movementPatterns": [{"Id": "endless_default_clockwise"}]})");
    // The single entry covers damage from 0.5 to 100. MinElementValue is also 0.25, but it does
    // not make a damage of 0.25 covered.
    auto divisions = Parse<DivisionSettings>(R"({"MinElementValue": 0.25, "DivisionsSettings": [
        {"DamageValueMin": 0.5, "DamageValueMax": 100, "Denominator": 0}]})");
    Orvane::Levels::LevelConfigList configs;
    // Plain sets no damage and is skipped. Halves sits exactly on the lower bound of 0.5, which
    // counts as covered. Thirds, at 0.25, lies below it and is named. Both numbers are exact in
    // binary, so the bound is compared without rounding.
    for (auto [id, damage] : {std::pair{"plain", std::optional<float>{}}, {"halves", std::optional{0.5f}}, {"thirds", std::optional{0.25f}}}) {
        configs.push_back(std::make_shared<Orvane::Levels::LevelConfig>());
        configs.back()->LevelId = id;
        configs.back()->BallDamage = damage;
    }
    // The division table is passed by address as a last member that the other tests leave out.
    auto errors = FindGameContentErrors(configs, {}, {palette, Parse<MixingSettings>("{}"), rotation, Parse<LevelsEnvironmentSettings>("{}"), &divisions});
    EXPECT_EQ(errors, (std::vector<std::string>{"Level config thirds: no DivisionSettings entry covers its BallDamage 0.25"}));
}

}  // namespace
