/*
 * Builds the localized sentences for misses, losses, goals and the ball counter. The public
 * functions choose a key, fill in colour names through ColourName and, where a colour is inserted,
 * pass the result to CapitaliseFirst. That function decodes just the first letter, raises it with
 * Upper and writes it back with Append. Nothing is kept between calls.
 */
#include "game/explain/explain_texts.h"

namespace Orvane::Splotter {

namespace {

// Appends code point `c` as UTF-8.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // The top five bits go in the lead byte and the low six in the next. U+0416 gives 0xD0 and
        // 0x96.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    // 0xF7 is the division sign, not a letter. 0xFF is left out because its capital is not 0x20
    // below it.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;                 // Latin-1: à … þ
    if (c >= 0x100 && c <= 0x17F) {                                          // Latin Extended-A pairs
        // In these ranges the capital has the odd code and its small letter follows, so ź (0x17A)
        // becomes 0x179. For ą (0x105) it is the other way round, with the capital at 0x104.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper) return (c % 2 == 0) ? c - 1 : c;                       // Ĺ ĺ … Ź ź Ż ż Ž ž
        return (c % 2 == 1) ? c - 1 : c;                                     // Ą ą, Ć ć, Ę ę, Ł ł …
    }
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                           // а … я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;                           // ѐ … џ (ё)
    return c;
}

}  // namespace

std::string CapitaliseFirst(std::string text) {
    if (text.empty()) return text;
    const auto b0 = static_cast<unsigned char>(text[0]);
    char32_t c = 0;
    size_t length = 1;
    if (b0 < 0x80) c = b0;
    else if ((b0 & 0xE0) == 0xC0 && text.size() >= 2) c = char32_t(b0 & 0x1F) << 6 | (static_cast<unsigned char>(text[1]) & 0x3F), length = 2;
    else return text;  // three- and four-byte letters have no case we need
    std::string out;
    Append(out, Upper(c));
    return out + text.substr(length);
}

std::string ColourName(const Corvid::Localization::L10n& l10n, const std::string& colorId) {
    const std::string key = "colour_" + colorId;
    const auto name = l10n.Localize(key);
    // Getting the key itself back is taken to mean there is no translation. For "red", a reply of
    // "colour_red" makes the plain id "red" the name shown.
    return name == key ? colorId : name;
}

std::string MissText(const Corvid::Localization::L10n& l10n, const std::string& bulletColor, const std::string& sectorColor) {
    // Colour names may be in lower case, and a translation may begin with one, so the capital is
    // applied after they are filled in.
    return CapitaliseFirst(l10n.Localize("miss_wrong_colour", {ColourName(l10n, bulletColor), ColourName(l10n, sectorColor)}));
}

std::string LossText(const Corvid::Localization::L10n& l10n, const LevelLoss& loss, Levels::LevelCompletionMode mode) {
    switch (loss.cause) {
        case LossCause::WrongColour: return MissText(l10n, loss.BulletColor, loss.SectorColor);
        case LossCause::DeadEnd: {
            // The wording depends on whether the goal was to discolour sectors. Only the sector's
            // colour is named; BulletColor is not used for this cause.
            const char* key = mode == Levels::LevelCompletionMode::DiscolorAllSectors ? "loss_dead_end_discolor" : "loss_dead_end";
            return CapitaliseFirst(l10n.Localize(key, {ColourName(l10n, loss.SectorColor)}));
        }
        case LossCause::OutOfBalls: return l10n.Localize("loss_out_of_balls");
    }
    // Reached only for a value outside the listed causes, and gives an empty text.
    return {};
}

std::string GoalText(const Corvid::Localization::L10n& l10n, Levels::LevelCompletionMode mode) {
    using Levels::LevelCompletionMode;
    switch (mode) {
        case LevelCompletionMode::DestroyAllSectors: return l10n.Localize("goal_destroy_all");
        case LevelCompletionMode::EraseAllSectors: return l10n.Localize("goal_erase_all");
        case LevelCompletionMode::DiscolorAllSectors: return l10n.Localize("goal_discolor_all");
        case LevelCompletionMode::UseAllBullets: return l10n.Localize("goal_use_all");
    }
    return {};
}

std::string BallsLeftText(const Corvid::Localization::L10n& l10n, int ballsLeft) {
    // A negative count is shown as 0, so -1 never reaches the player.
    return l10n.Localize("goal_balls_left", {ballsLeft < 0 ? 0 : ballsLeft});
}

}  // namespace Orvane::Splotter
