// The game's config records and settings assets as authored: enum-keyed maps, palette lookups with
// their material fallbacks, unordered mixes, inclusive division ranges, and every shipped asset.

#include <gtest/gtest.h>

#include "game/pools/effects.h"
#include "game/pools/pool_kinds.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/mixing_settings.h"
#include "game/splotter.h"
#include "support/harness.h"

namespace {

using namespace Orvane::Splotter;

// Fills a record from JSON text through its from-JSON conversion. What the parser or the
// conversion throws passes straight out, which the EXPECT_THROW checks on this helper rely on.
template <class T>
T ParseRecord(const char* text) {
    T value;
    nlohmann::json::parse(text).get_to(value);
    return value;
}

TEST(SplotterConfigJsonTest, EnumKeyedMapsAndListsReadByName) {
    // The map's key is the enum's name as text, so "Mix" has to arrive as LevelFeature::Mix with 6
    // beside it.
    auto features = ParseRecord<FeatureConfig>(R"({"LevelStartFeature": {"Mix": 6}})");
    EXPECT_EQ(features.LevelStartFeature.at(LevelFeature::Mix), 6);
    auto score = ParseRecord<ScoreConfig>(R"({"ScorePerHit": {"Destroy": 10, "Push": 2}})");
    EXPECT_EQ(score.ScorePerHit, (std::map<HitResult, int>{{HitResult::Destroy, 10}, {HitResult::Push, 2}}));
    // A name outside the enum stops the whole record with an exception; it is neither skipped nor
    // turned into a default result.
    EXPECT_THROW(ParseRecord<ScoreConfig>(R"({"ScorePerHit": {"Explode": 3}})"), std::invalid_argument);
    // The second key is written in lower case on purpose: "mixtutorials" still has to fill
    // MixTutorials, so keys match without regard to case.
    auto tutorials = ParseRecord<LevelTutorials>(
        R"({"Tutorials": [{"LevelNumber": 2, "TipKey": "tip"}], "mixtutorials": [{"LevelNumber": 6, "MainColor": "blue"}]})");
    // An assertion rather than an expectation, because the next line indexes the first entry and
    // would read past an empty list.
    ASSERT_EQ(tutorials.MixTutorials.size(), 1u);
    EXPECT_EQ(tutorials.MixTutorials[0].MainColor, "blue");
    EXPECT_EQ(tutorials.Tutorials[0].TipKey, "tip");
}

TEST(GameSettingsTest, PaletteLooksUpByExactIdAndFallsBackToTheDefaultMaterials) {
    // Two ways to write a colour and two kinds of entry: red is a hex string with alpha and no
    // materials, gold is an array of three numbers with both override materials.
    auto palette = ParseRecord<PaletteSettings>(R"({
        "colors": [{"id": "red", "color": "#FF000080"},
                   {"id": "gold", "color": [1, 0.8, 0], "chartElementOverrideMaterial": {"Name": "Shiny"},
                    "bulletOverrideMaterial": {"Name": "GoldBall"}}],
        "chartElementDefaultMaterial": {"Name": "Sector"}, "bulletDefaultMaterial": {"Name": "Ball"}})");
    // The last hex pair is the alpha: 80 is 128, so 128 / 255 is about 0.502. Gold below gives no
    // fourth number and gets alpha 1.
    EXPECT_EQ(palette.GetPalette("red").color, glm::vec4(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(palette.GetPalette("gold").color, glm::vec4(1, 0.8f, 0, 1));
    // Ids are compared with their case, and an id that isn't found throws instead of giving some
    // default colour.
    EXPECT_THROW(palette.GetPalette("Red"), std::invalid_argument);
    // Red names no override, so both look-ups end at the palette-wide default materials.
    EXPECT_EQ(palette.GetChartMaterial("red")->Name(), "Sector");
    EXPECT_EQ(palette.GetBulletMaterial("red")->Name(), "Ball");
    EXPECT_TRUE(palette.GetPalette("gold").HasCustomMaterial());
    EXPECT_EQ(palette.GetChartMaterial("gold")->Name(), "Shiny");
    // This overload takes the palette entry itself instead of its id, and must prefer the override
    // in the same way.
    EXPECT_EQ(palette.GetBulletMaterial(palette.GetPalette("gold"))->Name(), "GoldBall");
    // A colour's text must be a colour value; an id or a plain colour name there fails the load.
    EXPECT_THROW(ParseRecord<PaletteSettings>(R"({"colors": [{"id": "x", "color": "red"}]})"), std::invalid_argument);
}

TEST(GameSettingsTest, MixesAreUnorderedAndDivisionRangesInclusive) {
    auto mixing = ParseRecord<MixingSettings>(R"({"mixes": [
        {"result": "purple", "firstColor": "red", "secondColor": "blue"},
        {"result": "orange", "firstColor": "yellow", "secondColor": "red"},
        {"result": "green", "firstColor": "blue", "secondColor": "yellow"}]})");
    // Authored as red with blue and asked the other way round: the order of the pair must not
    // matter.
    EXPECT_TRUE(mixing.HasMix("blue", "red"));
    EXPECT_EQ(mixing.GetMixColor("red", "yellow"), "orange");
    // Red appears in two mixes but never with itself, so sharing one of the two colours isn't
    // enough for a match.
    EXPECT_FALSE(mixing.HasMix("red", "red"));
    // Red is the first colour of one mix and the second of another; both are found and come back
    // in authored order.
    auto forRed = mixing.GetAllMixesFor("red");
    ASSERT_EQ(forRed.size(), 2u);
    EXPECT_EQ(forRed[0].result, "purple");
    EXPECT_EQ(forRed[1].result, "orange");

    // The two ranges share the edge 1 and include both ends. Damage 1 fits both and takes
    // denominator 1 from the earlier entry, 2 still fits the second, and 2.5 fits none and throws.
    auto division = ParseRecord<DivisionSettings>(R"({"MinElementValue": 0.25, "DivisionsSettings": [
        {"DamageValueMin": 0, "DamageValueMax": 1, "Denominator": 1},
        {"DamageValueMin": 1, "DamageValueMax": 2, "Denominator": 2}]})");
    EXPECT_EQ(division.GetDataFor(1.0f).Denominator, 1);  // the first entry covering it wins
    EXPECT_EQ(division.GetDataFor(2.0f).Denominator, 2);
    EXPECT_THROW(division.GetDataFor(2.5f), std::invalid_argument);
}

template <class T>
void ExpectLoads(Platform::Resources& resources) {
    // The asset's path is built from the type's name, so a settings type and its file must be
    // renamed together. The trace puts that name in a failure, since the calls share one line.
    SCOPED_TRACE(Platform::TypeName<T>());
    EXPECT_NO_THROW(Platform::LoadSettingsAsset<T>(resources, "Settings/" + Platform::TypeName<T>()));
}

TEST(GameSettingsTest, EveryShippedAssetLoadsAndHoldsWhatTheCodeNeeds) {
    Testing::TestEngine engine;
    auto& resources = engine.Engine().GetResources();
    ExpectLoads<PaletteSettings>(resources);
    ExpectLoads<WeaponsSettings>(resources);
    ExpectLoads<MixingSettings>(resources);
    ExpectLoads<DivisionSettings>(resources);
    ExpectLoads<LevelsEnvironmentSettings>(resources);
    ExpectLoads<ChartRotationSettings>(resources);
    ExpectLoads<HitTargetAnimationSettings>(resources);
    ExpectLoads<ColorsGenerationSettings>(resources);
    ExpectLoads<TutorialSettings>(resources);
    ExpectLoads<BulletPoolsSettings>(resources);
    ExpectLoads<ErasedSectorsPoolsSettings>(resources);
    ExpectLoads<EffectsPoolsSettings>(resources);

    auto palette = Platform::LoadSettingsAsset<PaletteSettings>(resources, "Settings/PaletteSettings");
    // The empty colour must carry the overpainted flag in the shipped palette.
    EXPECT_TRUE(palette->GetPalette(SplotterConstants::EmptyColor).overpainted);
    EXPECT_NO_THROW(palette->GetPalette(SplotterConstants::AnyColor));
    auto weapons = Platform::LoadSettingsAsset<WeaponsSettings>(resources, "Settings/WeaponsSettings");
    ASSERT_FALSE(weapons->Weapons.empty());
    // The order of the shipped weapons matters: the default weapon has to stand first.
    EXPECT_EQ(weapons->Weapons[0].Id, SplotterConstants::DefaultWeaponId);
    auto animation = Platform::LoadSettingsAsset<HitTargetAnimationSettings>(resources, "Settings/HitTargetAnimationSettings");
    EXPECT_EQ(animation->elementPushEase, Platform::Ease::OutBack);
    auto division = Platform::LoadSettingsAsset<DivisionSettings>(resources, "Settings/DivisionSettings");
    // The values just above 1 and 2 probe the seams between ranges. An asset whose ranges run to 1
    // and resume at 1.0001 would throw for 1.00005, so the shipped ranges must leave no such gap
    // up to 3.
    for (float damage : {0.0f, 0.5f, 1.0f, 1.00005f, 1.5f, 2.0f, 2.00005f, 3.0f}) EXPECT_NO_THROW(division->GetDataFor(damage)) << damage;
}

}  // namespace
