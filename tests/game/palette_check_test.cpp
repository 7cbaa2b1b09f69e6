// Telling a level's colours apart: ΔE in the normal view and through deuteranopia and protanopia,
// the colours a level can come to show, and the sky behind its sectors.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/content/palette_check.h"
#include "platform/engine.h"

namespace {

using namespace Orvane::Splotter;

// Tests the colour distance, the search for palette errors and the gathering of a level's colours.
// Settings are mostly written as JSON inside the tests and parsed into the real types; one test
// loads the shipped palette instead. LevelPaletteOf turns an area and its settings into a
// LevelPalette, and FindPaletteErrors turns such a palette into messages, with an empty list for a
// pass. The error tests fill in a LevelPalette by hand, so they do not depend on the gathering,
// which the last test covers. Each test builds its own input, and no order between them matters.
template <class T>
T ParseAs(const std::string& text) {
    // T must be default-constructible, as it is made first and filled afterwards. Malformed text
    // throws out of the test.
    T value;
    nlohmann::json::parse(text).get_to(value);
    return value;
}

// Takes 0xRRGGBB and gives channels from 0 to 1 with full alpha: 0xE84A5F has red 0xE8 = 232, so
// 232 / 255 = 0.91.
glm::vec4 PaletteHex(unsigned rgb) { return {float(rgb >> 16 & 0xFF) / 255.0f, float(rgb >> 8 & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, 1.0f}; }

// All parts must occur in one and the same error; parts spread over two messages do not count.
// With no errors the answer is false.
bool AnyErrorHas(const std::vector<std::string>& errors, std::initializer_list<const char*> parts) {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return std::all_of(parts.begin(), parts.end(), [&](const char* p) { return e.find(p) != std::string::npos; });
    });
}

TEST(PaletteCheck, DeltaEMatchesReferenceFiguresInEachView) {
    // The former palette's pairs, worked out independently from the same formulas.
    const struct {
        unsigned a, b;
        Vision vision;
        float expected;
    } cases[] = {
        {0xE84A5F, 0x4CB86B, Vision::Deuteranopia, 6.9f},   // red / green
        {0xE84A5F, 0x4CB86B, Vision::Protanopia, 35.9f},
        {0xE84A5F, 0x4CB86B, Vision::Normal, 110.7f},
        {0x3D7DD8, 0x8E5BD6, Vision::Deuteranopia, 0.9f},   // blue / purple
        {0x3D7DD8, 0x8E5BD6, Vision::Protanopia, 11.0f},
        {0xF5C542, 0xF28A30, Vision::Deuteranopia, 13.4f},  // yellow / orange
        {0xFFFFFF, 0x000000, Vision::Normal, 100.0f},
    };
    // The expected figures have one decimal, so the tolerance is one step of it.
    for (const auto& c : cases)
        EXPECT_NEAR(DeltaE(PaletteHex(c.a), PaletteHex(c.b), c.vision), c.expected, 0.1f) << std::hex << c.a << " / " << c.b << " in view " << int(c.vision);
}

TEST(PaletteCheck, EveryPairOfTheShippedPaletteStaysApartInEveryView) {
    Platform::Resources resources(Platform::Resources::DefaultRoot());
    auto palette = Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings");
    LevelPalette all{"every colour"};
    for (auto& entry : palette->colors)
        if (entry.id != "any") all.shownColors.push_back(entry.id);
    // Guards the check below: with an empty list there would be no pairs to compare and it would
    // pass without testing anything.
    ASSERT_GE(all.shownColors.size(), 8u);
    // Compares with an empty list rather than calling empty(), so a failure prints the messages
    // themselves.
    EXPECT_EQ(FindPaletteErrors(all, *palette), std::vector<std::string>{});
}

// The cases fall on both sides of two limits, 10 and 20. Red and green are 6.9 apart in
// deuteranopia, below 10; yellow and orange are 13.4 apart, between the two, so only the limit of
// 20 is broken. The greys differ by 5 steps of 255 per channel and fail in all three views.
TEST(PaletteCheck, NamesTheLevelThePairAndTheViewOfEveryPairTooClose) {
    auto palette = ParseAs<PaletteSettings>(R"({"colors": [
        {"id": "red", "color": "#E84A5F"}, {"id": "green", "color": "#4CB86B"},
        {"id": "yellow", "color": "#F5C542"}, {"id": "orange", "color": "#F28A30"},
        {"id": "grey", "color": "#808080"}, {"id": "grey2", "color": "#858585"}]})");
    const struct {
        const char* first;
        const char* second;
        // One inner list for each expected error, in no particular order; an empty outer list
        // means the pair must pass.
        std::vector<std::vector<const char*>> expected;  // parts of each error
    } cases[] = {
        {"red", "green", {{"level_9", "red and green", "deuteranopia", "at least 10, even with the colour-blind symbols"}}},
        {"yellow", "orange", {{"level_9", "yellow and orange", "deuteranopia", "(at least 20)"}}},
        {"grey", "grey2",
         {{"grey and grey2", "the normal view", "even with"}, {"grey and grey2", "deuteranopia"}, {"grey and grey2", "protanopia"}}},
        {"red", "yellow", {}},
    };
    for (const auto& c : cases) {
        LevelPalette level{"level_9", {}, {c.first, c.second}};
        auto errors = FindPaletteErrors(level, palette);
        // The count catches an extra error that the search for expected parts below would not
        // notice.
        EXPECT_EQ(errors.size(), c.expected.size()) << c.first << " / " << c.second;
        for (auto& parts : c.expected) {
            // The same search as AnyErrorHas, written out because that one takes an
            // initializer_list and `parts` is a vector.
            bool found = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
                return std::all_of(parts.begin(), parts.end(), [&](const char* p) { return e.find(p) != std::string::npos; });
            });
            EXPECT_TRUE(found) << c.first << " / " << c.second << ": " << parts.front();
        }
    }
}

TEST(PaletteCheck, ASkyEqualToASectorColourFails) {
    auto palette = ParseAs<PaletteSettings>(R"({"colors": [{"id": "blue", "color": "#3D7DD8"}, {"id": "yellow", "color": "#F7D34A"}]})");
    LevelPalette level{"level_2", {"blue", "yellow"}, {"blue", "yellow"}, PaletteHex(0x3D7DD8), PaletteHex(0xB4CFEF), true};
    auto errors = FindPaletteErrors(level, palette);
    // Exactly one: the sky's bottom raises nothing, and neither does yellow against the top.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(AnyErrorHas(errors, {"level_2", "sky's top", "ΔE 0.0", "blue"}));
    // Only the top changes, so the empty result shows that it alone caused the error.
    level.skyTop = PaletteHex(0x2E3566);
    EXPECT_EQ(FindPaletteErrors(level, palette), std::vector<std::string>{});
}

TEST(PaletteCheck, ALevelShowsItsSectorsBallsMixesAndTheEmptyColourOnceASectorCanEmpty) {
    // The colours have no values here, since only ids are gathered; the flags mark white and black
    // as special.
    auto palette = ParseAs<PaletteSettings>(R"({"colors": [{"id": "white", "overpainted": true}, {"id": "any"},
        {"id": "red"}, {"id": "blue"}, {"id": "yellow"}, {"id": "purple"}, {"id": "green"}, {"id": "black", "overlaps": true}]})");
    // Green needs purple, which is itself a mix, so it is found only if results are fed back in as
    // sector colours.
    auto mixing = ParseAs<MixingSettings>(R"({"mixes": [{"result": "purple", "firstColor": "red", "secondColor": "blue"},
        {"result": "green", "firstColor": "purple", "secondColor": "yellow"}]})");
    auto environments = ParseAs<LevelsEnvironmentSettings>(
        R"({"settings": [{"Id": "dusk", "SkyboxMaterial": {"Colors": {"_SkyTop": "#2E3566", "_SkyBottom": "#C77D9A"}}}]})");
    // Both sectors are red, yet the expected lists name red once: duplicates must be folded.
    auto area = [](const char* balls) {
        return nlohmann::json::parse(std::string(R"({"name": "a", "components": [{"type": "LevelView", "environmentSettingsId": "dusk", "BallColors": )") +
                                     balls + R"(}], "children": [{"name": "T", "components": [{"type": "PieTarget",
            "elements": [{"color": "red"}, {"color": "red"}]}]}]})");
    };
    // Sorts its own copy, so the comparison ignores order but still notices a repeated id.
    auto sorted = [](std::vector<std::string> ids) { return std::sort(ids.begin(), ids.end()), ids; };
    Orvane::Levels::LevelConfig mixes, locked;
    locked.LockAllMixesExceptEmpty = true;

    // blue on red is purple; yellow on purple is green; "any" is drawn in every hue and left out.
    auto level = LevelPaletteOf("l", area(R"(["blue", "yellow", "any"])"), mixes, mixing, palette, environments);
    EXPECT_EQ(sorted(level.shownColors), sorted({"red", "blue", "yellow", "purple", "green"}));
    // Blue and yellow are missing because they are seen only as balls: no sector becomes empty
    // here, so none can be painted plain blue or yellow.
    EXPECT_EQ(sorted(level.sectorColors), sorted({"red", "purple", "green"}));
    EXPECT_TRUE(level.hasSky);
    EXPECT_EQ(level.skyTop, PaletteHex(0x2E3566));

    level = LevelPaletteOf("l", area(R"(["blue", "yellow"])"), locked, mixing, palette, environments);
    EXPECT_EQ(sorted(level.shownColors), sorted({"red", "blue", "yellow"})) << "no mixing";

    // A black ball empties a sector, which any ball then paints.
    level = LevelPaletteOf("l", area(R"(["black", "blue"])"), locked, mixing, palette, environments);
    // Red becomes white under the black ball, and white then takes black or blue. Purple stays out
    // although blue can meet red, because mixes are locked except on an empty sector.
    EXPECT_EQ(sorted(level.sectorColors), sorted({"red", "white", "black", "blue"}));
}

}  // namespace
