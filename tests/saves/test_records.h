/*
 * Builds the records, key, dates and packing chain that the save tests run the saves module with.
 * SampleModel fills a model with two records, and Codec::Pack turns a model into bytes by way of
 * the parser's JSON and the packer. Reading goes back through the pipeline, which is built from
 * the same packer, converter and parser. Codec registers ProgressSave and WalletSave in its
 * constructor, while StraySave stays unregistered for tests that need an unknown record.
 */
#pragma once
// Records and helpers shared by the save tests.

#include <optional>
#include <string>
#include <vector>

#include "saves/bson.h"
#include "saves/local_save_worker.h"
#include "saves/model.h"
#include "saves/save_context.h"
#include "saves/save_converter.h"
#include "saves/save_data.h"
#include "saves/save_holder.h"
#include "saves/save_io.h"
#include "saves/save_packer.h"
#include "saves/save_parser.h"
#include "saves/save_pipeline.h"
#include "saves/save_scheduler.h"
#include "saves/save_text.h"
#include "saves/save_worker.h"
#include "saves/saveables.h"
#include "saves/saves.h"

namespace SaveTests {

using namespace Corvid::Saves;

enum class Mood { Calm, Angry };
CORVID_SAVE_ENUM(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"})

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};
CORVID_SAVE_FIELDS(Point, x, y)

struct ProgressSave final : ISaveComponent {
    static constexpr const char* SaveName = "Progress";
    int level = 1;
    long long bigNumber = 0;
    double ratio = 0.0;
    std::string name;
    std::optional<std::string> note;
    Mood mood = Mood::Calm;
    SaveTime lastPlayed{};
    std::vector<Point> points;
    // Compares the record's own fields one by one, with ratio matched exactly. A new field has to
    // be added here as well as to the field list below, or a round trip could lose it unnoticed.
    bool operator==(const ProgressSave& o) const {
        return level == o.level && bigNumber == o.bigNumber && ratio == o.ratio && name == o.name && note == o.note &&
               mood == o.mood && lastPlayed == o.lastPlayed && points == o.points;
    }
};
CORVID_SAVE_FIELDS(ProgressSave, level, bigNumber, ratio, name, note, mood, lastPlayed, points)

struct WalletSave final : ISaveComponent {
    static constexpr const char* SaveName = "Wallet";
    int coins = 0;
    bool operator==(const WalletSave& o) const { return coins == o.coins; }
};
CORVID_SAVE_FIELDS(WalletSave, coins)

// Never registered.
struct StraySave final : ISaveComponent {
    static constexpr const char* SaveName = "Stray";
    int value = 0;
};
CORVID_SAVE_FIELDS(StraySave, value)

inline SaveKeyMaterial TestKey(std::uint8_t seed = 1) {
    SaveKeyMaterial key;
    // Seed 1 gives key bytes 1 to 32 and salt bytes 3 to 10. The casts wrap at 256, so a large
    // seed still works, and different seeds give different keys.
    for (int i = 0; i < 32; ++i) key.keyData.push_back(static_cast<std::uint8_t>(seed + i));
    for (int i = 0; i < 8; ++i) key.salt.push_back(static_cast<std::uint8_t>(seed * 3 + i));
    return key;
}

inline SaveTime At(int year, unsigned month, unsigned day, int ms) {
    using namespace std::chrono;
    return SaveTime{sys_days{std::chrono::year{year} / month / day}} + milliseconds{ms};
}

// The read/write path of the saves module without the container.
struct Codec {
    // Members are built in the order declared, so the parser and pipeline must stay below the
    // objects passed to them.
    SaveRecordRegistry records;
    Serialization serialization{8, 8};
    SavePacker packer{TestKey()};
    SaveParser parser{records, serialization};
    SaveConverter converter;
    SavePipeline pipeline{packer, converter, parser};

    Codec() {
        records.Register<ProgressSave>();
        records.Register<WalletSave>();
        converter.AddConverter(std::make_unique<DropOlderSavesConverter>(serialization.MinimumVersion));
    }
    SaveBytes Pack(const SaveModel& model) const { return packer.Pack(parser.ToJson(model)); }
};

inline SaveModel SampleModel(int level = 7) {
    SaveModel model;
    // The offset comes to 86,399,987 ms, 13 ms before midnight, so lost milliseconds or a shifted
    // zone would show.
    model.Header = {At(2026, 12, 23, 23 * 3600000 + 59 * 60000 + 59 * 1000 + 987), 8};
    auto progress = std::make_shared<ProgressSave>();
    progress->level = level;
    // Does not fit in 32 bits, so a narrowed number would show.
    progress->bigNumber = 5'000'000'000LL;
    progress->ratio = 0.25;
    progress->name = "Zoë \"quoted\"";
    progress->mood = Mood::Angry;
    progress->lastPlayed = At(1999, 1, 2, 3);
    progress->points = {{1, 2}, {-3, 4}};
    auto wallet = std::make_shared<WalletSave>();
    wallet->coins = level * 10;
    model.Components = {progress, wallet};
    return model;
}

}  // namespace SaveTests
