// Every config record and settings asset reads through the one member mapping: for each record and
// each kind of member (whole number, fraction, enumeration, enum-keyed map, list, nested record, bool),
// a value that does not fit is an error naming that member, and the written records read back equal.

#include <gtest/gtest.h>

#include <functional>

#include "game/cameras/cameras.h"
#include "game/pools/pool_kinds.h"
#include "game/settings/gameplay_settings.h"
#include "game/settings/palette_settings.h"
#include "game/splotter.h"
#include "level/levels.h"

namespace {

using namespace Orvane::Splotter;
using Orvane::Levels::LevelCompletionMode;
using Orvane::Levels::LevelConfig;
using Orvane::Levels::LevelOrder;
using Orvane::Levels::LevelOrderType;
using Orvane::Levels::LevelSettings;
using Orvane::Levels::LevelsOrder;
using Orvane::Levels::ReviveConfig;

// Parses sample JSON into many record types and checks both the errors and the text written back.
// Reads<T>() hides the record type behind a std::function, so readers for different records fit in
// one table. The table test gives each reader a value that fits and one that does not, and looks
// for a piece of the error message. The second test goes from filled records to JSON text and, for
// the larger ones, back again. Each read fills a newly constructed T, so no case sees values left
// by another.
template <class T>
std::function<void(const nlohmann::json&)> Reads() {
    return [](const nlohmann::json& j) {
        T value;
        // The value is dropped afterwards: these readers tell only whether the JSON is accepted.
        // The values themselves are compared in the round-trip test.
        j.get_to(value);
    };
}

TEST(RecordMapping, EveryRecordRejectsAValueThatDoesNotFitItsMember) {
    // One row per rule. The good and bad texts use the same member, so the value makes the
    // difference. The record name is only a label for failure output.
    struct Case {
        const char* record;
        std::function<void(const nlohmann::json&)> read;
        const char* good;
        const char* bad;
        // Matched as a substring. Texts such as "type must be boolean" are the JSON library's own
        // wording and name no member, so a change of wording there would fail these rows.
        const char* error;  // part of the message
    };
    // The bad numbers are valid JSON that the member cannot hold. 2.5 and 6.5 are not whole, and
    // 4294967296 is 2^32, which a plain cut to 32 bits would turn into 0. 1e39 and 1e40 fit a
    // double but exceed the largest float, about 3.4e38. The enumeration rows use numbers and
    // names that are not declared. A new record or kind of member needs its own row here.
    const Case cases[] = {
        // whole numbers
        {"ReviveConfig", Reads<ReviveConfig>(), R"({"RevivesPerAttempt": 2})", R"({"RevivesPerAttempt": 1e30})",
         "RevivesPerAttempt: the number"},
        {"LevelsOrder", Reads<LevelsOrder>(), R"({"CyclingStartNumber": 3})", R"({"CyclingStartNumber": 2.5})",
         "CyclingStartNumber: the number"},
        {"LevelTutorial", Reads<LevelTutorial>(), R"({"LevelNumber": 2})", R"({"LevelNumber": 4294967296})",
         "LevelNumber: the number"},
        {"DivisionData", Reads<DivisionData>(), R"({"Denominator": 2})", R"({"Denominator": -1e300})", "Denominator: the number"},
        // fractions
        {"LevelSettings", Reads<LevelSettings>(), R"({"LevelEndDelay": 0.5})", R"({"LevelEndDelay": 1e300})",
         "LevelEndDelay: the number"},
        {"TutorialConfig", Reads<TutorialConfig>(), R"({"ShowTime": 0.25})", R"({"ShowTime": -1e39})", "ShowTime: the number"},
        {"HitTargetAnimationSettings", Reads<HitTargetAnimationSettings>(), R"({"explosionRadius": 3})",
         R"({"explosionRadius": 1e40})", "explosionRadius: the number"},
        {"ColorsGenerationSettings", Reads<ColorsGenerationSettings>(), R"({"AnyColorChance": 0.1})",
         R"({"AnyColorChance": 1e300})", "AnyColorChance: the number"},
        // enumerations, by name or by a declared number
        {"LevelConfig", Reads<LevelConfig>(), R"({"LevelCompletionMode": "UseAllBullets"})",
         R"({"LevelCompletionMode": 9})", "Unknown enumeration value"},
        {"LevelOrder", Reads<LevelOrder>(), R"({"Type": 1})", R"({"Type": "Sideways"})", "Unknown enumeration value"},
        {"PatternStepData", Reads<PatternStepData>(), R"({"RotationDirection": "Counterclockwise"})",
         R"({"RotationDirection": -1})", "Unknown enumeration value"},
        // maps keyed by an enumeration
        {"ScoreConfig", Reads<ScoreConfig>(), R"({"ScorePerHit": {"Push": 2}})", R"({"ScorePerHit": {"Push": 1e20}})",
         "ScorePerHit: the number"},
        {"FeatureConfig", Reads<FeatureConfig>(), R"({"LevelStartFeature": {"Mix": 6}})",
         R"({"LevelStartFeature": {"Paint": 6}})", "Unknown enumeration name"},
        // lists and nested records: the path names each member on the way
        {"LevelTutorials", Reads<LevelTutorials>(), R"({"MixTutorials": [{"LevelNumber": 6}]})",
         R"({"MixTutorials": [{"LevelNumber": 6.5}]})", "MixTutorials.LevelNumber: the number"},
        {"ChartRotationSettings", Reads<ChartRotationSettings>(),
         R"({"movementPatterns": [{"PatternSteps": [{"TurnsCount": 1.5}]}]})",
         R"({"movementPatterns": [{"PatternSteps": [{"TurnsCount": 1e300}]}]})",
         "movementPatterns.PatternSteps.TurnsCount: the number"},
        {"DivisionSettings", Reads<DivisionSettings>(), R"({"DivisionsSettings": [{"DamageValueMax": 4}]})",
         R"({"DivisionsSettings": [{"DamageValueMax": 1e39}]})", "DivisionsSettings.DamageValueMax: the number"},
        // members read through the mapping beside members of their own form
        {"RotationSpeedChangeSettings", Reads<RotationSpeedChangeSettings>(),
         R"({"Smoothing": 2, "RotationEasing": [[0, 0], [1, 1]]})", R"({"Smoothing": 1e300, "RotationEasing": [[0, 0]]})",
         "Smoothing: the number"},
        {"PaletteSettings", Reads<PaletteSettings>(), R"({"colors": [{"id": "red", "overlaps": true}]})",
         R"({"colors": [{"id": "red", "overlaps": "yes"}]})", "type must be boolean"},
        {"CameraShake", Reads<CameraShake>(), R"({"type": "Heavy", "noise": {"amplitudeGain": 2, "shakeNoise": "Shake"}})",
         R"({"type": "Heavy", "noise": {"amplitudeGain": 1e300, "shakeNoise": "Shake"}})", "amplitudeGain: the number"},
        {"CameraShake", Reads<CameraShake>(), R"({"duration": 0.5})", R"({"duration": -1e300})", "duration: the number"},
        {"BulletPoolsSettings", Reads<BulletPoolsSettings>(), R"({"settings": []})", R"({"settings": {"id": 1}})",
         "Expected a JSON array"},
        {"LevelsEnvironmentSettings", Reads<LevelsEnvironmentSettings>(), R"({"settings": [{"Id": "sky"}]})",
         R"({"settings": [{"Id": 3}]})", "type must be string"},
    };
    for (auto& c : cases) {
        // CameraShake has two rows, so the name alone does not tell which one failed; the messages
        // below add the JSON or the error text.
        SCOPED_TRACE(c.record);
        // The fitting value is read first. If it threw as well, an error for the bad one would
        // prove nothing about the value.
        EXPECT_NO_THROW(c.read(nlohmann::json::parse(c.good)));
        try {
            c.read(nlohmann::json::parse(c.bad));
            // Reached only if the bad value was accepted. It records a failure, and the loop goes
            // on to the remaining rows.
            ADD_FAILURE() << "expected an error for " << c.bad;
        } catch (const std::exception& e) {
            // Catching std::exception covers the library's errors and the mapping's alike; the
            // text then shows whether the right check refused the value.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(RecordMapping, WrittenRecordsReadBackEqualWithTheirOwnKeys) {
    LevelConfig config;
    config.LevelId = "b7";
    config.AreaId = "Desert";
    config.MovementPattern = "zigzag";
    config.LockAllMixesExceptEmpty = true;
    config.LevelCompletionMode = LevelCompletionMode::EraseAllSectors;
    config.AllowAnyColorGeneration = true;
    config.Order = LevelOrder{"b7", LevelOrderType::Main};  // the builder's, never written
    nlohmann::json written = config;
    // The library sorts object keys by name, so the text does not follow the order of the members.
    // Members left at their defaults are written too, here the two false ones that were not set
    // above, and the enumeration is written by name.
    EXPECT_EQ(written.dump(),
              R"({"AllowAnyColorGeneration":true,"AreaId":"Desert","DisableLevelColorsModification":false,)"
              R"("GenerateAdditiveColors":false,"LevelCompletionMode":"EraseAllSectors","LevelId":"b7",)"
              R"("LockAllMixesExceptEmpty":true,"MovementPattern":"zigzag"})");
    auto read = written.get<LevelConfig>();
    EXPECT_EQ(read.LevelCompletionMode, LevelCompletionMode::EraseAllSectors);
    EXPECT_EQ(read.AreaId, "Desert");
    EXPECT_TRUE(read.LockAllMixesExceptEmpty && read.AllowAnyColorGeneration);
    // Order was set on the source record, so an empty one here shows that it never reached the
    // JSON.
    EXPECT_FALSE(read.Order.has_value());

    LevelsOrder order;
    order.CyclingEnabled = true;
    order.RandomStartNumber = 4;
    order.MainLevelsOrder = {"m1", "m2"};
    nlohmann::json orderJson = order;
    // CyclingStartNumber was not set and appears with its default of 1; the untouched tutorial
    // list is written as an empty array, not left out.
    EXPECT_EQ(orderJson.dump(),
              R"({"CyclingEnabled":true,"CyclingStartNumber":1,"MainLevelsOrder":["m1","m2"],"RandomEnabled":false,)"
              R"("RandomStartNumber":4,"TutorialLevelsOrder":[]})");
    auto orderBack = orderJson.get<LevelsOrder>();
    EXPECT_EQ(orderBack.MainLevelsOrder, order.MainLevelsOrder);
    EXPECT_EQ(orderBack.RandomStartNumber, 4);

    // Filled by position: Duration, RevivesPerAttempt, LevelsBetweenProposals. Reordering the
    // struct's members would silently change what these numbers mean, and this text would show it.
    nlohmann::json revive = ReviveConfig{2.5f, 1, 3};
    EXPECT_EQ(revive.dump(), R"({"Duration":2.5,"LevelsBetweenProposals":3,"RevivesPerAttempt":1})");
    // The order here is end, fail, complete, unlike the sorted keys in the text. Values such as
    // 0.5 are exact in binary; 0.1f would be written with extra digits, because the library stores
    // it as a double.
    nlohmann::json delays = LevelSettings{1.0f, 2.0f, 0.5f};
    EXPECT_EQ(delays.dump(), R"({"LevelCompleteDelay":0.5,"LevelEndDelay":1.0,"LevelFailDelay":2.0})");
    // Type is written by name, although a declared number is accepted when reading, as the
    // LevelOrder row above shows.
    EXPECT_EQ(nlohmann::json(LevelOrder{"t1", LevelOrderType::Tutorial}).dump(), R"({"LevelId":"t1","Type":"Tutorial"})");
}

}  // namespace
