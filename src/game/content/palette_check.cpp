/*
 * Works out which colours a level can put on screen and reports those too close to tell apart.
 * LevelPaletteOf walks the area's JSON, then grows the sector list with the empty colour, the
 * balls' colours and mix results until nothing new appears. FindPaletteErrors takes that
 * LevelPalette and measures its pairs and its sky through DeltaE, which compares two SeenLab
 * results. Colours travel as ids and are looked up in the palette when their flags or values are
 * needed, so both steps should get the same PaletteSettings.
 */
#include "game/content/palette_check.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/config/splotter_config.h"

namespace Orvane::Splotter {
namespace {

// Rows of the simulation matrices, applied to linear RGB.
const glm::mat3 DeuteranopiaMatrix = glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f,   //
                                                        0.280085f, 0.672501f, 0.047413f,    //
                                                        -0.011820f, 0.042940f, 0.968881f));
// glm::mat3 takes its nine values column by column, so the transpose makes each line of text a
// row. Each row sums to about 1, which leaves greys and white unchanged by the simulation.
const glm::mat3 ProtanopiaMatrix = glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f,  //
                                                      0.114503f, 0.786281f, 0.099216f,   //
                                                      -0.003882f, -0.048116f, 1.051998f));
// Each row's sum is that axis of the white point: about 0.9505, 1.0 and 1.0888. SeenLab relies on
// this when it multiplies by a vector of ones.
const glm::mat3 LinearToXyz = glm::transpose(glm::mat3(0.4124564f, 0.3575761f, 0.1804375f,  //
                                                       0.2126729f, 0.7151522f, 0.0721750f,  //
                                                       0.0193339f, 0.1191920f, 0.9503041f));

const char* VisionName(Vision vision) {
    switch (vision) {
        case Vision::Normal: return "the normal view";
        case Vision::Deuteranopia: return "deuteranopia";
        case Vision::Protanopia: return "protanopia";
    }
    return "?";
}

float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The cube root is too steep near zero, so below d³ (about 0.00886) a straight line takes over. At
// t = 0 it gives 4/29, which makes L in SeenLab exactly 116 * 4/29 - 16 = 0 for black.
float LabCurve(float t) {
    constexpr float d = 6.0f / 29.0f;
    return t > d * d * d ? std::cbrt(t) : t / (3.0f * d * d) + 4.0f / 29.0f;
}

// Keeps first-seen order, so the pairs and their error texts come out in the same order on each
// run.
void AddColourOnce(std::vector<std::string>& list, const std::string& id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

bool HoldsColour(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The authored sectors' and balls' colour ids of an area, in document order.
void ReadAreaColours(const nlohmann::json& object, std::vector<std::string>& sectors, std::vector<std::string>& balls,
              std::string& environment) {
    // Recurses over the object tree, adding to the same lists all the way down, so the caller
    // passes them in empty. Anything that isn't an object adds nothing.
    if (!object.is_object()) return;
    if (auto components = object.find("components"); components != object.end() && components->is_array())
        for (auto& component : *components) {
            if (!component.is_object()) continue;
            const auto type = component.value("type", std::string());
            if (type == "PieTarget") {
                if (auto elements = component.find("elements"); elements != component.end() && elements->is_array())
                    for (auto& element : *elements)
                        if (element.is_object() && element.value("color", nlohmann::json()).is_string())
                            AddColourOnce(sectors, element["color"].get<std::string>());
            } else if (type == "LevelView") {
                if (auto list = component.find("BallColors"); list != component.end() && list->is_array())
                    for (auto& ball : *list)
                        if (ball.is_string()) AddColourOnce(balls, ball.get<std::string>());
                // Assigned rather than collected: the last LevelView reached in the walk decides
                // the environment. An object's own components are read before its children.
                environment = component.value("environmentSettingsId", std::string());
            }
        }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (auto& child : *children) ReadAreaColours(child, sectors, balls, environment);
}

// Returns the first entry with this id, or null for an unknown one, which the callers skip. The
// pointer goes into palette.colors and holds only while that list is unchanged.
const PaletteColor* PaletteEntry(const PaletteSettings& palette, const std::string& id) {
    for (auto& entry : palette.colors)
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace

// The order matters: the simulation matrices work on linear RGB, so the sRGB curve is undone
// first, and Lab needs XYZ relative to white. White (1, 1, 1) comes out as about L 100, a 0, b 0.
// Alpha is ignored.
glm::vec3 SeenLab(glm::vec4 srgb, Vision vision) {
    glm::vec3 linear(SrgbToLinear(srgb.r), SrgbToLinear(srgb.g), SrgbToLinear(srgb.b));
    if (vision == Vision::Deuteranopia) linear = DeuteranopiaMatrix * linear;
    if (vision == Vision::Protanopia) linear = ProtanopiaMatrix * linear;
    // The matrices have negative terms and terms above 1, so strong colours leave the displayable
    // range. Pure blue under protanopia gets a red of -0.204868, which becomes 0 here.
    linear = glm::clamp(linear, glm::vec3(0.0f), glm::vec3(1.0f));
    const glm::vec3 white = LinearToXyz * glm::vec3(1.0f);
    const glm::vec3 xyz = LinearToXyz * linear / white;
    const float fx = LabCurve(xyz.x), fy = LabCurve(xyz.y), fz = LabCurve(xyz.z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

// Both colours go through the same vision before the straight-line distance is taken. Black
// against white gives about 100, the L difference alone.
float DeltaE(glm::vec4 a, glm::vec4 b, Vision vision) { return glm::distance(SeenLab(a, vision), SeenLab(b, vision)); }

LevelPalette LevelPaletteOf(const std::string& level, const nlohmann::json& area, const Levels::LevelConfig& config,
                            const MixingSettings& mixing, const PaletteSettings& palette,
                            const LevelsEnvironmentSettings& environments) {
    LevelPalette result{level};
    std::vector<std::string> sectors, balls;
    std::string environment;
    ReadAreaColours(area, sectors, balls, environment);
    // Removed before the steps below, so the wild ball neither empties sectors, nor lends them its
    // colour, nor triggers a mix.
    std::erase(balls, std::string(SplotterConstants::AnyColor));

    // A sector empties when a ball that discolours hits it; an empty sector takes any ball's colour.
    bool empties = false;
    // One authored sector colour flagged overpainted, or one ball colour flagged overlaps, is
    // enough to count the level as emptying. Ids missing from the palette have no flags and don't
    // count.
    for (auto& id : sectors)
        if (auto* entry = PaletteEntry(palette, id); entry && entry->overpainted) empties = true;
    for (auto& id : balls)
        if (auto* entry = PaletteEntry(palette, id); entry && entry->overlaps) empties = true;
    if (empties) {
        // Comes before the mixing loop so that a ball's colour taken up by an empty sector can
        // itself be struck and mixed. With red and blue balls, both colours join the sector list,
        // and a rule for red with blue then applies.
        AddColourOnce(sectors, SplotterConstants::EmptyColor);
        for (auto& id : balls) AddColourOnce(sectors, id);
    }
    // A ball mixes with the sector it strikes, and the result is a sector colour that mixes again.
    if (!config.LockAllMixesExceptEmpty)
        for (bool grown = true; grown;) {
            // Passes repeat until one adds nothing, since a result may feed a rule earlier in the
            // list. If rule 1 needs orange and rule 2 makes it, pass 1 adds orange, pass 2 applies
            // rule 1 and pass 3 finds nothing new. It ends because a result is added once and the
            // rules are finite.
            grown = false;
            for (auto& mix : mixing.mixes) {
                // A rule has no direction: either of its colours may be the ball's, as long as the
                // other is on a sector.
                const bool meets = (HoldsColour(balls, mix.firstColor) && HoldsColour(sectors, mix.secondColor)) ||
                                   (HoldsColour(balls, mix.secondColor) && HoldsColour(sectors, mix.firstColor));
                if (meets && !HoldsColour(sectors, mix.result)) sectors.push_back(mix.result), grown = true;
            }
        }
    // Left until after the loop, so a wild colour on a sector still takes part in the mixes before
    // it is dropped from the results.
    std::erase(sectors, std::string(SplotterConstants::AnyColor));
    result.sectorColors = sectors;
    result.shownColors = sectors;
    for (auto& id : balls) AddColourOnce(result.shownColors, id);

    // Without a matching environment that has a skybox material, hasSky stays false and
    // FindPaletteErrors skips the sky test.
    for (auto& data : environments.settings)
        if (data.Id == environment && data.SkyboxMaterial) {
            result.skyTop = data.SkyboxMaterial->GetColor("_SkyTop");
            result.skyBottom = data.SkyboxMaterial->GetColor("_SkyBottom");
            result.hasSky = true;
        }
    return result;
}

std::vector<std::string> FindPaletteErrors(const LevelPalette& level, const PaletteSettings& palette) {
    std::vector<std::string> errors;
    const auto& shown = level.shownColors;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto* a = PaletteEntry(palette, shown[i]);
        // Starting at i + 1 visits each pair once and never compares a colour with itself. Ids
        // missing from the palette are passed over without a text here.
        for (size_t k = i + 1; a && k < shown.size(); ++k) {
            const auto* b = PaletteEntry(palette, shown[k]);
            if (!b) continue;
            for (auto vision : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia}) {
                const float distance = DeltaE(a->color, b->color, vision);
                if (distance >= MinPairDeltaE) continue;
                // Picks which limit the text quotes. A distance of 15 is reported against 20; a
                // distance of 8 is reported against 10 with the note about the symbols. Exactly 20
                // passes.
                const bool ever = distance < MinPairDeltaEEver;
                errors.push_back(fmt::format("Level {0}: {1} and {2} are ΔE {3:.1f} apart in {4} (at least {5:.0f}{6})", level.level,
                                             a->id, b->id, distance, VisionName(vision), ever ? MinPairDeltaEEver : MinPairDeltaE,
                                             ever ? ", even with the colour-blind symbols" : ""));
            }
        }
    }
    if (level.hasSky)
        for (auto& id : level.sectorColors) {
            const auto* entry = PaletteEntry(palette, id);
            if (!entry) continue;
            // Each end of the gradient is tested on its own, so one sector colour can yield two
            // texts.
            for (auto [sky, end] : {std::pair{level.skyTop, "top"}, std::pair{level.skyBottom, "bottom"}}) {
                const float distance = DeltaE(entry->color, sky, Vision::Normal);
                if (distance < MinSkyDeltaE)
                    errors.push_back(fmt::format("Level {0}: the sky's {1} is ΔE {2:.1f} from the sector colour {3} (at least {4:.0f})",
                                                 level.level, end, distance, id, MinSkyDeltaE));
            }
        }
    return errors;
}

}  // namespace Orvane::Splotter
