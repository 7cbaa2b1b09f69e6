// The explanations' logic over the shipped kit and settings: the sentences in each language, what a
// strike looks like, the first-time tips a level's content calls for, and the mixes worth teaching.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/explain/explain.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/settings/palette_settings.h"
#include "localization/localization.h"
#include "platform/locale.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;
using Orvane::Levels::LevelCompletionMode;
using Platform::SystemLanguage;

// The shipped kit, loaded as the program loads it, in a language the test picks.
class ShippedKit : public ::testing::Test {
protected:
    // The order matters: the kit is built from the settings and the device language, so both must
    // exist first, and it is initialised and prepared before a test switches its language.
    ShippedKit() {
        settings = Platform::LoadSettingsAsset<Corvid::Localization::LocalizationSettings>(test.Engine().GetResources(),
                                                                                        "Settings/LocalizationSettings");
        device = std::make_unique<Platform::EnvironmentDeviceLanguage>(environment);
        l10n = std::make_unique<Corvid::Localization::L10n>(*settings, test.Engine().GetResources(), test.Engine().Prefs(), *device);
        l10n->Initialize();
        l10n->PrepareLocalization();
    }
    // Switches the one shared kit and returns it, so a reference kept from an earlier call speaks
    // the new language too.
    Corvid::Localization::L10n& In(SystemLanguage language) {
        l10n->SwitchLanguageTo(language);
        return *l10n;
    }

    Testing::TestEngine test;
    std::shared_ptr<Corvid::Localization::LocalizationSettings> settings;
    // A fixed LANG keeps the starting language independent of the machine the tests run on.
    Platform::FixedEnvironment environment{{{"LANG", "en_US.UTF-8"}}};
    std::unique_ptr<Platform::EnvironmentDeviceLanguage> device;
    // Declared last, so it is destroyed before the engine, settings and device language it was
    // built from.
    std::unique_ptr<Corvid::Localization::L10n> l10n;
};

TEST_F(ShippedKit, EveryLossAndGoalReadsAsASentenceInEachLanguage) {
    // The fields are the cause, the ball's colour and the sector's colour. A dead end has no ball
    // to name, and running out of balls names neither.
    const LevelLoss wrong{LossCause::WrongColour, "red", "blue"};
    const LevelLoss deadEnd{LossCause::DeadEnd, "", "green"};
    const LevelLoss outOfBalls{LossCause::OutOfBalls, "", ""};
    struct Row {
        SystemLanguage language;
        const char* wrong;
        const char* deadEnd;
        const char* deadEndWhite;
        const char* outOfBalls;
        // Indexed by the mode's numeric value, so the order here must match the enum's.
        const char* goals[4];  // DestroyAllSectors, UseAllBullets, DiscolorAllSectors, EraseAllSectors
        const char* ballsLeft;  // for 7
    };
    const Row rows[] = {
        {SystemLanguage::English, "Red does not match blue", "No ball left can clear the green sector",
         "No ball left can turn the green sector white", "Out of balls",
         {"Clear every sector", "Use every ball", "Turn every sector white", "Erase every sector"}, "Balls left: 7"},
        {SystemLanguage::Russian, "Красный и синий не совпадают", "Ни один из оставшихся шаров не уберёт зелёный сектор",
         "Ни один из оставшихся шаров не сделает зелёный сектор белым",
         "Шары закончились", {"Уберите все секторы", "Используйте все шары", "Сделайте все секторы белыми", "Сотрите все секторы"},
         "Осталось шаров: 7"},
        {SystemLanguage::Polish, "Czerwony i niebieski nie pasują do siebie",
         "Żadna z pozostałych kul nie usunie sektora w kolorze „zielony”",
         "Żadna z pozostałych kul nie zmieni sektora w kolorze „zielony” na biały", "Skończyły się kule",
         {"Usuń wszystkie sektory", "Użyj wszystkich kul", "Zmień wszystkie sektory na białe", "Zetrzyj wszystkie sektory"},
         "Pozostało kul: 7"},
    };
    // The discolour wording is chosen by the mode passed with the loss; without a mode, a dead end
    // speaks of clearing the sector.
    for (const auto& row : rows) {
        SCOPED_TRACE(Platform::LanguageName(row.language));
        auto& kit = In(row.language);
        EXPECT_EQ(LossText(kit, wrong), row.wrong);
        EXPECT_EQ(MissText(kit, "red", "blue"), row.wrong) << "the miss and the failed window say the same";
        EXPECT_EQ(LossText(kit, deadEnd), row.deadEnd);
        EXPECT_EQ(LossText(kit, deadEnd, LevelCompletionMode::DiscolorAllSectors), row.deadEndWhite) << "a discolour level asks for white";
        EXPECT_EQ(LossText(kit, outOfBalls), row.outOfBalls);
        // Casts 0 to 3 to the modes; a further mode would need a longer array and a higher bound
        // here.
        for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(GoalText(kit, LevelCompletionMode(mode)), row.goals[mode]) << "mode " << mode;
        EXPECT_EQ(BallsLeftText(kit, 7), row.ballsLeft);
    }
    EXPECT_EQ(BallsLeftText(In(SystemLanguage::English), -2), "Balls left: 0") << "never a negative count";
    EXPECT_EQ(MissText(In(SystemLanguage::English), "teal", "any"), "Teal does not match rainbow") << "a colour without a name shows its id";
}

// The first letter may take several bytes in UTF-8, and the step to its capital differs by letter:
// к (U+043A) to К (U+041A) is 0x20 down, ё (U+0451) to Ё (U+0401) is 0x50 down, and ł (U+0142) to
// Ł (U+0141) is 1 down. Text that opens with a digit or a quotation mark stays as it is; the
// letter after the mark is not raised.
TEST(ExplainTexts, TheFirstLetterIsCapitalisedInEachScriptTheKitUses) {
    const std::pair<const char*, const char*> cases[] = {
        {"red does not match", "Red does not match"}, {"Already", "Already"},   {"", ""},
        {"красный и синий", "Красный и синий"},      {"ёлка", "Ёлка"},         {"żółty i biały", "Żółty i biały"},
        {"łza", "Łza"},                              {"ćma", "Ćma"},           {"éclair", "Éclair"},
        {"7 left", "7 left"},                        {"„quoted”", "„quoted”"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(CapitaliseFirst(in), out) << in;
}

// The kind follows the new colour as well as the hit result. Black on blue giving white is a
// Discolour though the result is Mix, and so is a Destroy that leaves white. Black on a sector
// already white stays a Mix. A swirl takes the ball's colour first and the sector's second, but a
// wild ball has no colour of its own to show, so any on white giving red swirls red and white.
TEST(StrikeLooks, EachKindOfStrikeHasItsOwnEffectAndAPlainDestroyNone) {
    const struct {
        SectorStruck struck;
        StrikeKind kind;
        std::optional<EffectType> effect;
        const char* color;
        const char* second;
    } cases[] = {
        {{HitResult::Destroy, "red", "red", ""}, StrikeKind::Destroy, std::nullopt, "", ""},
        {{HitResult::Push, "blue", "red", ""}, StrikeKind::Push, EffectType::PushRing, "red", ""},
        {{HitResult::Divide, "red", "red", ""}, StrikeKind::Divide, EffectType::DivideSparks, "red", ""},
        {{HitResult::Mix, "yellow", "blue", "green"}, StrikeKind::Mix, EffectType::MixSwirl, "yellow", "blue"},
        {{HitResult::Mix, "any", "white", "red"}, StrikeKind::Mix, EffectType::MixSwirl, "red", "white"},
        {{HitResult::Mix, "black", "blue", "white"}, StrikeKind::Discolour, EffectType::DiscolourPuff, "", ""},
        {{HitResult::Destroy, "red", "red", "white"}, StrikeKind::Discolour, EffectType::DiscolourPuff, "", ""},
        {{HitResult::Mix, "black", "white", "white"}, StrikeKind::Mix, EffectType::MixSwirl, "black", "white"},
        {{HitResult::Fail, "red", "blue", ""}, StrikeKind::Fail, EffectType::MissFlash, "red", "white"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.struck.BulletColor + " on " + c.struck.SectorColor + " -> " + c.struck.NewColor);
        EXPECT_EQ(StrikeKindOf(c.struck), c.kind);
        auto effect = StrikeEffectFor(c.struck);
        // Must be fatal: the lines after it dereference both optionals.
        ASSERT_EQ(effect.has_value(), c.effect.has_value());
        if (!effect) continue;
        EXPECT_EQ(effect->type, *c.effect);
        EXPECT_EQ(effect->color, c.color);
        EXPECT_EQ(effect->secondColor, c.second);
    }
}

// The shipped palette (black overlaps), mixing table and division table.
class ShippedRules : public ::testing::Test {
protected:
    // The members are initialised in declaration order, so the engine has to stay declared ahead
    // of the three assets loaded through it.
    ShippedRules()
        : palette(Platform::LoadSettingsAsset<PaletteSettings>(test.Engine().GetResources(), "Settings/PaletteSettings")),
          mixing(Platform::LoadSettingsAsset<MixingSettings>(test.Engine().GetResources(), "Settings/MixingSettings")),
          divisions(Platform::LoadSettingsAsset<DivisionSettings>(test.Engine().GetResources(), "Settings/DivisionSettings")) {}

    // The raised flag is worked out before the sector is added, so a size of 1 means the second
    // one. For blue and red with raiseSecond, blue is added at size 0 and stays flat, and red is
    // added at size 1 and is raised. A disc of one colour gets no raised sector.
    static std::vector<HitElement> Disc(std::initializer_list<const char*> colors, bool raiseSecond = false, float value = 1.0f) {
        std::vector<HitElement> sectors;
        for (const char* color : colors) sectors.push_back({value, color, nullptr, raiseSecond && sectors.size() == 1});
        return sectors;
    }
    static std::vector<FirstTipKind> Kinds(const std::vector<FirstTip>& tips) {
        std::vector<FirstTipKind> kinds;
        for (const auto& tip : tips) kinds.push_back(tip.kind);
        return kinds;
    }

    Testing::TestEngine test;
    std::shared_ptr<PaletteSettings> palette;
    std::shared_ptr<MixingSettings> mixing;
    std::shared_ptr<DivisionSettings> divisions;
};

TEST_F(ShippedRules, TheTipsFollowWhatTheLevelContains) {
    using K = FirstTipKind;
    const struct {
        const char* name;
        // After the sectors, ball colours and weapon damage come three flags: balls are generated,
        // rainbow balls are among those generated, and mixing is unlocked.
        LevelContent content;
        // The order counts, not just the set: Raised, Wildcard, Overlap, Divide, Mix. The divide
        // tip needs a damage that really splits something: 0.3 against a sector of 1 does, 0 does
        // not, and neither does 0.3 against a sector of 0.25. An empty damage list gives no divide
        // tip.
        std::vector<FirstTipKind> tips;
    } rows[] = {
        {"plain level", {Disc({"red", "blue"}), {"red", "blue"}, {1.0f}, false, false, false}, {}},
        {"a raised sector", {Disc({"red", "blue"}, true), {"red", "blue"}, {1.0f}, false, false, false}, {K::Raised}},
        {"a rainbow ball", {Disc({"red"}), {"red", "any"}, {1.0f}, false, false, false}, {K::Wildcard}},
        {"rainbow balls generated", {Disc({"red"}), {"red"}, {1.0f}, true, true, false}, {K::Wildcard}},
        {"a black ball", {Disc({"red"}), {"red", "black"}, {1.0f}, false, false, false}, {K::Overlap}},
        {"a weak weapon", {Disc({"red"}), {"red"}, {0.3f}, false, false, false}, {K::Divide}},
        {"no damage only shrinks a sector, splits nothing", {Disc({"red"}), {"red"}, {0.0f}, false, false, false}, {}},
        {"a weak weapon, sectors already the smallest", {Disc({"red"}, false, 0.25f), {"red"}, {0.3f}, false, false, false}, {}},
        {"weapon not loaded yet", {Disc({"red"}), {"red"}, {}, false, false, false}, {}},
        {"mixing on, a ball that mixes with a sector", {Disc({"blue", "red"}), {"yellow", "blue"}, {1.0f}, false, false, true}, {K::Mix}},
        {"mixing on, nothing mixes", {Disc({"green", "orange"}), {"green", "orange"}, {1.0f}, false, false, true}, {}},
        {"mixing locked", {Disc({"blue", "red"}), {"yellow", "blue"}, {1.0f}, false, false, false}, {}},
        {"everything at once, in teaching order",
         {Disc({"blue", "red"}, true), {"yellow", "any", "black"}, {0.3f}, false, false, true},
         {K::Raised, K::Wildcard, K::Overlap, K::Divide, K::Mix}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Kinds(TipsForContent(row.content, *palette, *mixing, *divisions)), row.tips);
    }
}

TEST_F(ShippedRules, TipsNameTheColoursOfTheLevel) {
    const LevelContent content{Disc({"red", "blue"}), {"red", "yellow", "black"}, {1.0f}, false, false, true};
    const auto tips = TipsForContent(content, *palette, *mixing, *divisions);
    // Fatal on a wrong size, since the lines below index both tips.
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].key, "first_tip_overlap");
    EXPECT_EQ(tips[0].colors, std::vector<std::string>{"black"});
    EXPECT_EQ(tips[1].key, "first_tip_mix");
    // The first ball that mixes with a sector of another colour: red on the blue sector makes purple.
    EXPECT_EQ(tips[1].colors, (std::vector<std::string>{"red", "blue", "purple"}));
}

// A mix is taught when its other colour is on the level and a ball of its result can follow. With
// green and blue balls, purple drops out for want of a purple ball, while green stays. With no
// yellow around, green drops out even though a green ball is loaded.
TEST_F(ShippedRules, TheMixTutorialTeachesOnlyMixesThatHelpWin) {
    const struct {
        const char* name;
        LevelContent content;
        std::vector<std::string> results;  // of blue's mixes, in table order
    } rows[] = {
        {"mixing locked", {Disc({"blue", "red", "yellow"}), {"purple", "green"}, {}, false, false, false}, {}},
        {"balls of both results", {Disc({"blue", "red", "yellow"}), {"purple", "green"}, {}, false, false, true}, {"purple", "green"}},
        {"only green can be cleared", {Disc({"blue", "red", "yellow"}), {"green", "blue"}, {}, false, false, true}, {"green"}},
        {"one rainbow ball is no way to win by mixing", {Disc({"blue", "red", "yellow"}), {"blue", "any"}, {}, false, false, true}, {}},
        {"generated balls follow the disc", {Disc({"blue", "red"}), {"blue"}, {}, true, false, true}, {"purple"}},
        {"yellow is nowhere on the level", {Disc({"blue", "red"}), {"purple", "green"}, {}, false, false, true}, {"purple"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> results;
        // Results are gathered in the order returned, so the comparison also holds the mixes to
        // the table's order, purple before green.
        for (const auto& mix : MixesThatWin("blue", row.content, *mixing)) results.push_back(mix.result);
        EXPECT_EQ(results, row.results);
    }
}

}  // namespace
