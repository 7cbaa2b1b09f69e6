// The save file: JSON form, BSON, encryption, versions, and what damaged files read as.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <utf8.h>

#include <fstream>

#include "support/harness.h"
#include "test_records.h"

namespace {

using namespace SaveTests;
using Platform::LogCapture;
using Platform::LogLevel;

// Takes the save format through its stages in both directions: records become ordered JSON, JSON
// becomes BSON, and the packed bytes are an IV followed by ciphertext. Reading undoes these steps,
// falls back to plain UTF-16 text when decryption fails, and replaces a save of too low a version
// with an empty model. The tests enter at different stages, with altered JSON, hand-built BSON or
// damaged packed bytes, to reach one check at a time. Two kinds of failure are kept apart: a
// damaged document fails as a whole, while a record that does not read is dropped and the others
// stay.
TEST(SaveFormat, EveryRegisteredRecordSurvivesTheRoundTripWithUtcMilliseconds) {
    Codec codec;
    auto model = SampleModel();
    auto read = codec.pipeline.Parse(codec.Pack(model));
    ASSERT_FALSE(read.HasErrors);
    ASSERT_TRUE(read.SaveModel);
    EXPECT_EQ(read.SaveModel->Header.SaveTimestamp, model.Header.SaveTimestamp);
    EXPECT_EQ(read.SaveModel->Header.Version, 8);
    ASSERT_EQ(read.SaveModel->Components.size(), 2u);
    EXPECT_EQ(*read.SaveModel->Get<ProgressSave>(), *model.Get<ProgressSave>());
    EXPECT_EQ(*read.SaveModel->Get<WalletSave>(), *model.Get<WalletSave>());
}

TEST(SaveFormat, JsonFormKeepsMemberOrderNamesEnumsAndLeavesNullsOut) {
    Codec codec;
    auto json = codec.parser.ToJson(SampleModel());
    std::vector<std::string> members;
    for (auto& [k, v] : json.items()) members.push_back(k);
    // Compared as a list, so the order counts: the header first, then the records as they stand in
    // the model.
    EXPECT_EQ(members, (std::vector<std::string>{"header", "Progress", "Wallet"}));
    EXPECT_EQ(json["header"]["saveDate"], "2026-12-23T23:59:59.987Z");
    EXPECT_EQ(json["Progress"]["mood"], "Angry");
    // A member without a value is absent, not stored as null.
    EXPECT_FALSE(json["Progress"].contains("note"));
    // Enumerations read by name or number; unknown members are ignored, missing ones keep defaults.
    SaveJson in = {{"header", {{"saveDate", "2020-01-01T00:00:00.000Z"}, {"serializationVersion", "8"}}},
                   {"Progress", {{"mood", 1}, {"unknown", true}}}};
    // The version is given as the text "8" and must come back as the number 8. The input has no
    // level, so the 1 below is that field's default.
    auto model = codec.parser.FromJson(in);
    EXPECT_EQ(model->Get<ProgressSave>()->mood, Mood::Angry);
    EXPECT_EQ(model->Get<ProgressSave>()->level, 1);
    EXPECT_EQ(model->Header.Version, 8);
}

TEST(SaveFormat, TwoWritesOfOneModelDifferInIvAndCiphertext) {
    Codec codec;
    auto model = SampleModel();
    auto a = codec.Pack(model);
    auto b = codec.Pack(model);
    // Sizes must match before the comparisons below, because std::equal with three iterators does
    // not know where the second range ends.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ((a.size() - 16) % 16, 0u);
    // The first 16 bytes are the IV. Were it repeated, one model under one key would encrypt to
    // the same bytes each time.
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + 16, b.begin()));
    EXPECT_FALSE(std::equal(a.begin() + 16, a.end(), b.begin() + 16));
}

TEST(SaveFormat, AVersionBelowTheMinimumReadsAsAnEmptyModel) {
    Codec codec;
    auto old = SampleModel();
    // One below the current version 8.
    old.Header.Version = 7;
    LogCapture log;
    auto before = UtcNow();
    auto read = codec.pipeline.Parse(codec.Pack(old));
    // An old save gives a model without records, not a missing model, so callers can tell it from
    // a damaged file.
    ASSERT_TRUE(read.SaveModel);
    EXPECT_TRUE(read.SaveModel->Components.empty());
    EXPECT_EQ(read.SaveModel->Header.Version, 8);
    EXPECT_GE(read.SaveModel->Header.SaveTimestamp, before);
    EXPECT_TRUE(log.Contains("Using <color=yellow>DropOlderSavesConverter</color> to convert save into <color=green>8</color> version"));
}

// A record this build has no class for (a newer build's) is kept as the file held it and written
// back unchanged; a record object of an unregistered class is not written.
TEST(SaveFormat, AnUnknownRecordIsKeptAndWrittenBackUnchanged) {
    Codec codec;
    auto model = SampleModel();
    model.Components.push_back(std::make_shared<StraySave>());
    auto json = codec.parser.ToJson(model);
    EXPECT_FALSE(json.contains("Stray"));
    json["Stray"] = {{"value", 3}, {"nested", {{"list", {1, 2}}}}};
    auto read = codec.parser.FromJson(json);
    ASSERT_EQ(read->Components.size(), 3u);
    EXPECT_EQ(RecordClassOf(*read->Components.back()), ForeignRecord);
    EXPECT_EQ(codec.parser.ToJson(*read)["Stray"], json["Stray"]);
}

TEST(SaveFormat, ARecordThatDoesNotReadIsLeftOutAndTheOthersStay) {
    Codec codec;
    auto json = codec.parser.ToJson(SampleModel());
    json["Progress"]["level"] = "not a number";
    LogCapture log;
    auto model = codec.parser.FromJson(json);
    // One bad field drops its whole record; no half-filled one is handed out.
    EXPECT_EQ(model->Get<ProgressSave>(), nullptr);
    ASSERT_NE(model->Get<WalletSave>(), nullptr);
    EXPECT_EQ(model->Get<WalletSave>()->coins, 70);
    EXPECT_TRUE(log.Contains("Save record Progress could not be read"));
}

// Writes each 16-bit unit low byte first and without a byte order mark: "Z" becomes 5A 00 and "ë"
// becomes EB 00. The text must be valid UTF-8, since the conversion throws otherwise.
SaveBytes Utf16(const std::string& text) {
    std::u16string wide;
    utf8::utf8to16(text.begin(), text.end(), std::back_inserter(wide));
    SaveBytes out;
    for (char16_t c : wide) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

TEST(SaveFormat, DamagedFilesReadAsErrorsAndPlainUtf16JsonIsAccepted) {
    Codec codec;
    auto good = codec.Pack(SampleModel());
    // Cuts exactly one 16-byte block, so the length still looks right and the damage has to be
    // found in the content.
    auto truncated = SaveBytes(good.begin(), good.end() - 16);
    auto flipped = good;
    flipped[20] ^= 0x10;  // the first ciphertext block holds the document length
    SavePacker otherKey(TestKey(9));
    // The same document under another key: intact, but not readable with the codec's key.
    auto wrongKey = otherKey.Pack(codec.parser.ToJson(SampleModel()));
    auto text = Utf16(codec.parser.ToJson(SampleModel()).dump());

    struct Case {
        const char* name;
        SaveBytes bytes;
        bool readable;
    } cases[] = {
        {"zero bytes", {}, false},
        {"truncated", truncated, false},
        {"bit flipped", flipped, false},
        {"wrong key", wrongKey, false},
        {"plain UTF-16 JSON", text, true},
        {"odd-length text", SaveBytes{'{', 0, '}'}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SaveParsingResult read;
        // Parse may either throw or return a result without a model; both count as unreadable
        // here. The odd-length case has 3 bytes, which cannot be whole 16-bit units.
        try {
            read = codec.pipeline.Parse(c.bytes);
        } catch (const std::exception&) {
            read = SaveParsingResult::Corrupted();
        }
        // Expected for the readable case too: plain text is tried only after decryption has
        // failed.
        EXPECT_TRUE(log.Contains("Can not decrypt save. May be, raw data is a text string"));
        EXPECT_EQ(read.SaveModel != nullptr, c.readable);
        if (c.readable) {
            // The non-ASCII letter and the escaped quotes show that both the UTF-16 conversion and
            // the JSON escapes were undone.
            EXPECT_EQ(read.SaveModel->Get<ProgressSave>()->name, "Zoë \"quoted\"");
            EXPECT_EQ(read.SaveModel->Header.SaveTimestamp, SampleModel().Header.SaveTimestamp);
        }
    }
}

// A BSON document by hand: int32 length, elements, terminating zero.
SaveBytes Doc(std::vector<std::uint8_t> elements) {
    // The length counts itself (4 bytes) and the final zero (1 byte). Three element bytes such as
    // 7F 6B 00 give 8, so the document is 08 00 00 00 7F 6B 00 00.
    auto size = static_cast<std::uint32_t>(elements.size() + 5);
    SaveBytes out;
    // Lowest byte first, as BSON stores integers.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    for (auto b : elements) out.push_back(b);
    out.push_back(0);
    return out;
}

// Builds one element named "d": the type byte, the name, its ending zero, then 8 value bytes, 11
// in all. With type 0x09 the value is a date in milliseconds since 1970.
std::vector<std::uint8_t> Int64Element(std::uint8_t type, std::int64_t v) {
    std::vector<std::uint8_t> e{type, 'd', 0};
    e.resize(11);
    // Copies in the machine's byte order, which matches BSON on a little-endian machine.
    std::memcpy(e.data() + 3, &v, 8);
    return e;
}

TEST(SaveBson, ReaderRejectsEveryLengthThatLiesAndOutOfRangeDates) {
    auto good = EncodeBson(SaveJson{{"a", "text"}, {"n", {{"x", 1}}}});
    // Overwrites one length in a copy of the good document. The true values are 32 for the root at
    // 0, 5 for the text at 7 (its ending zero counts) and 12 for the nested document at 19.
    auto lie = [&](size_t at, std::int32_t value) {
        auto b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // Layout: [0]len, [4]0x02 'a' 0, [7]strlen, [11]"text\0", [16]0x03 'n' 0, [19]doclen ...
    struct Case {
        const char* name;
        SaveBytes bytes;
    } cases[] = {
        {"empty", {}},
        {"root length beyond the data", lie(0, 1000)},
        {"root length too small", lie(0, 4)},
        {"negative text length", lie(7, -1)},
        {"text length beyond the document", lie(7, 200)},
        {"nested length beyond its parent", lie(19, 100)},
        {"trailing bytes", [&] { auto b = good; b.push_back(0); return b; }()},
        {"unterminated", [&] { auto b = good; b.back() = 1; return b; }()},
        {"unknown element type", Doc({0x7F, 'k', 0})},
        {"member name without end", Doc({0x0A, 'k', 'k'})},
        {"date before year 1", Doc(Int64Element(0x09, -62135596800001))},
        {"date after year 9999", Doc(Int64Element(0x09, std::numeric_limits<std::int64_t>::max()))},
        {"boolean that is not 0 or 1", Doc({0x08, 'b', 0, 7})},
        {"duplicate header", Doc({0x0A, 'h', 'e', 'a', 'd', 'e', 'r', 0, 0x0A, 'h', 'e', 'a', 'd', 'e', 'r', 0})},
    };
    // Several cases sit right at a limit. An empty document already takes 5 bytes, so a root
    // length of 4 is impossible, and -62135596800001 is one millisecond before year 1 begins.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(DecodeBson(c.bytes), BsonError);
    }
    // The unaltered document still reads, so the rejections above come from the changed bytes.
    EXPECT_EQ(DecodeBson(good), (SaveJson{{"a", "text"}, {"n", {{"x", 1}}}}));
    // The last millisecond that is accepted, the counterpart of the date cases above.
    EXPECT_EQ(DecodeBson(Doc(Int64Element(0x09, 253402300799999)))["d"], "9999-12-31T23:59:59.999Z");
    try {
        // Takes the duplicate header by position, so that case must stay last in the table. The
        // loop above has already shown that it throws; this checks the message.
        DecodeBson(cases[std::size(cases) - 1].bytes);
    } catch (const BsonError& e) {
        EXPECT_STREQ(e.what(), "Duplicate header in save file");
    }
}

TEST(SaveBson, WritesStandardTypesAndDatesAsBsonDateTimes) {
    SaveJson json = {{"i", 5}, {"l", 5'000'000'000LL}, {"d", 1.5}, {"t", "2001-02-03T04:05:06.007Z"},
                     {"s", "2001-02-03"}, {"b", true}, {"z", nullptr}, {"a", {1, "x"}}};
    // Finds the key together with its ending zero and returns the byte before it, which is the
    // element's type, or 0 if the key is absent. The first match wins, so no earlier value may
    // contain the same bytes.
    auto bytes = EncodeBson(json);
    auto typeOf = [&](const std::string& key) {
        // Starts after the 4 length bytes; the bound keeps the type byte, the key and its zero
        // inside the data.
        for (size_t i = 4; i + key.size() + 1 < bytes.size(); ++i)
            if (std::memcmp(bytes.data() + i + 1, key.c_str(), key.size() + 1) == 0) return bytes[i];
        return std::uint8_t{0};
    };
    EXPECT_EQ(typeOf("i"), 0x10);
    // 5,000,000,000 is above the 32-bit maximum of 2,147,483,647, so it takes the 64-bit type,
    // while 5 takes the 32-bit one.
    EXPECT_EQ(typeOf("l"), 0x12);
    EXPECT_EQ(typeOf("d"), 0x01);
    EXPECT_EQ(typeOf("t"), 0x09);
    // Only the full form with time, milliseconds and Z became a date above; a bare date stays
    // text.
    EXPECT_EQ(typeOf("s"), 0x02);
    EXPECT_EQ(typeOf("b"), 0x08);
    EXPECT_EQ(typeOf("z"), 0x0A);
    EXPECT_EQ(typeOf("a"), 0x04);
    // The date comes back as the very string that went in, so turning it into a BSON date loses
    // nothing.
    EXPECT_EQ(DecodeBson(bytes), json);
    // The root has to be an object.
    EXPECT_THROW(EncodeBson(SaveJson::array()), BsonError);
}

// The virtual destructor makes the type polymorphic, so typeid and dynamic_cast see the real type
// behind a base reference, and deleting through the base is correct.
struct Shape {
    virtual ~Shape() = default;
    int id = 0;
};
struct Circle : Shape {
    double radius = 0;
};
// Each type gets its own full list, so Circle names the inherited id again.
CORVID_SAVE_FIELDS(Shape, id)
CORVID_SAVE_FIELDS(Circle, id, radius)

TEST(SaveFormat, PolymorphicMembersResolveTypeThroughTheClosedTable) {
    KnownTypes<Shape> types;
    types.Add<Shape>("Test.Shape, Test").Add<Circle>("Test.Circle, Test");
    Circle circle;
    circle.id = 2;
    circle.radius = 1.5;
    // The second argument is the declared type. The object is a Circle where a Shape is declared,
    // so its name has to be stored.
    auto json = types.Write(circle, typeid(Shape));
    EXPECT_EQ(json.begin().key(), "$type");
    EXPECT_EQ(json["$type"], "Test.Circle, Test");
    auto back = types.Read(json, typeid(Shape));
    // The pointer cast is asserted first, because the reference cast below would throw on a wrong
    // type.
    ASSERT_NE(dynamic_cast<Circle*>(back.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Circle&>(*back).radius, 1.5);
    // When the real type is the declared one, no name is written.
    EXPECT_FALSE(types.Write(Shape{}, typeid(Shape)).contains("$type"));
    // A name outside the table is refused, so a file can only ask for the types added above.
    EXPECT_THROW(types.Read(SaveJson{{"$type", "System.Diagnostics.Process, System"}}, typeid(Shape)), std::invalid_argument);
}

TEST(SaveFormat, KeyMaterialComesFromTheSettingOrTheEnvironment) {
    SaveEncryption asset;
    asset.keyData = std::string(64, 'a');
    asset.salt = std::string(16, '0');
    auto key = SaveKeyMaterial::Resolve(&asset);
    // 64 hex digits make 32 bytes, each pair "aa" giving 0xaa.
    EXPECT_EQ(key.keyData, std::vector<std::uint8_t>(32, 0xaa));
    EXPECT_THROW(SaveKeyMaterial::Resolve(nullptr), std::invalid_argument);
    // Both too short and not hex. This check needs SPLOTTER_SAVE_SALT to be unset, as the
    // environment would take precedence.
    asset.salt = "xyz";
    try {
        SaveKeyMaterial::Resolve(&asset);
        ADD_FAILURE() << "a malformed salt was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Save encryption salt must be 16 hex digits");
    }
    setenv("SPLOTTER_SAVE_SALT", "0102030405060708", 1);
    // The asset still holds the malformed "xyz", so success shows that the environment replaces
    // the setting before it is checked.
    EXPECT_EQ(SaveKeyMaterial::Resolve(&asset).salt, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The environment is shared by the whole process; a salt left behind would change the key
    // other tests resolve.
    unsetenv("SPLOTTER_SAVE_SALT");
}

}  // namespace

namespace {

// The seed files under tests/data/saves were made by a separate writer (make_seeds.py: hand-written
// BSON, the openssl tool, the shipped key), so reading them checks the format, not just symmetry.
TEST(SaveFormat, FilesFromAnIndependentWriterReadWithTheShippedKey) {
    Platform::Resources resources(SPLOTTER_RESOURCES_DIR);
    auto asset = Platform::LoadSettingsAsset<SaveEncryption>(resources, "Settings/SaveEncryption");
    Codec codec;
    SavePacker shipped(SaveKeyMaterial::Resolve(asset.get()));
    // Only the packer differs from the codec's own pipeline, so the shipped key is used with the
    // same converter and record types.
    SavePipeline pipeline(shipped, codec.converter, codec.parser);
    auto read = [&](const char* name) {
        return pipeline.Parse(ReadWholeFile(std::filesystem::path(SPLOTTER_TEST_DATA_DIR) / "saves" / "file" / name));
    };
    auto current = read("current.dat");
    ASSERT_TRUE(current.SaveModel);
    auto* progress = current.SaveModel->Get<ProgressSave>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->level, 7);
    EXPECT_EQ(progress->bigNumber, 5'000'000'000LL);
    EXPECT_EQ(progress->name, "Zoë");
    EXPECT_EQ(progress->mood, Mood::Angry);
    EXPECT_EQ(FormatSaveTime(progress->lastPlayed), "1999-01-02T03:00:00.003Z");
    EXPECT_EQ(FormatSaveTime(current.SaveModel->Header.SaveTimestamp), "2025-12-23T05:50:13.123Z");
    EXPECT_EQ(current.SaveModel->Get<WalletSave>()->coins, 70);
    // Plain text, so this file is read without the key.
    EXPECT_EQ(read("utf16_text.dat").SaveModel->Get<WalletSave>()->coins, 5);
    EXPECT_TRUE(read("old_version.dat").SaveModel->Components.empty());
}

}  // namespace

namespace {

// Nested(3) is "[[[]]]".
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(SaveText, DuplicatesDepthAndMalformedTextAreErrorsOfTheFile) {
    // Has no braces of its own, so a case can place it once or twice in an object.
    const std::string header = R"("header": {"saveDate": "2020-01-01T00:00:00.000Z", "serializationVersion": 8})";
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // null: reads
    } cases[] = {
        {"one header", "{" + header + "}", nullptr},
        {"two headers", "{" + header + ", " + header + "}", "Duplicate header in save file"},
        {"a repeated record", "{" + header + R"(, "Wallet": {"coins": 1}, "Wallet": {"coins": 2}})",
         "Duplicate member Wallet in save document"},
        {"a repeated member inside a record", R"({"Wallet": {"coins": 1, "coins": 2}})", "Duplicate member coins in save document"},
        {"a header twice deeper down is not the header", R"({"Stray": {"header": 1}, "x": {"header": 2}})", nullptr},
        {"nesting at the bound", R"({"Stray": )" + Nested(Platform::MaxJsonDepth - 1) + "}", nullptr},
        {"nesting past the bound", R"({"Stray": )" + Nested(Platform::MaxJsonDepth) + "}", "JSON nested deeper than 256 levels"},
        {"100,000 deep", R"({"Stray": )" + Nested(100'000) + "}", "JSON nested deeper than 256 levels"},
        {"not JSON", R"({"Wallet": {"coins": 1} trailing garbage \u0001)", "Save text is not valid JSON (at byte 27)"},
        {"not an object", "[1, 2]", "Save text is not a JSON object"},
    };
    // The outer object counts as a level: 255 arrays inside it make 256 and read, 256 arrays make
    // 257 and fail. The 100,000 deep case must end in the same error and not exhaust the stack.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            auto json = ParseSaveText(c.text);
            EXPECT_EQ(c.error, nullptr) << "read";
            // Text that is accepted must give exactly what the plain JSON parser gives, so the
            // extra checks do not alter the result.
            EXPECT_EQ(json, SaveJson::parse(c.text));
        } catch (const SaveTextError& e) {
            // The whole message is compared, so it cannot also quote the save's text. In the "not
            // JSON" case the parser takes "tr" of "trailing" for the start of "true" and stops at
            // the "a", which is byte 27.
            EXPECT_STREQ(e.what(), c.error ? c.error : "(no error)");
        }
    }
}

TEST(SaveBson, NestingIsBoundedLikeTheText) {
    // Depth 1 is the empty object and each turn wraps it once more, so depth 3 gives
    // {"n":{"n":{}}}.
    auto nested = [](size_t depth) {
        SaveJson inner = SaveJson::object();
        for (size_t i = 1; i < depth; ++i) inner = SaveJson{{"n", std::move(inner)}};
        return EncodeBson(inner);
    };
    EXPECT_NO_THROW(DecodeBson(nested(Platform::MaxJsonDepth)));
    try {
        DecodeBson(nested(Platform::MaxJsonDepth + 1));
        ADD_FAILURE() << "read past the bound";
    } catch (const BsonError& e) {
        EXPECT_STREQ(e.what(), "Save document nested deeper than 256 levels");
    }
}

TEST(SaveFormat, ManyMembersLoadInLinearTime) {
    // 100,000 members: a lookup per insert takes about 20 s even optimised; one linear pass takes
    // under a second under the sanitizers.
    constexpr int members = 100'000;
    SaveJson wide = SaveJson::object();
    // Appends straight to the vector beneath the ordered object. Its own insert searches for the
    // key each time, which would make building the input quadratic. Skipping that search leaves
    // uniqueness to the generated names, m0 to m99999.
    auto& list = static_cast<SaveJson::object_t::Container&>(wide.get_ref<SaveJson::object_t&>());
    for (int i = 0; i < members; ++i) list.emplace_back(fmt::format("m{0}", i), i);
    auto bson = EncodeBson(wide);
    auto text = wide.dump();
    // The size and the last value, 99999, are checked as well, so a reader that stops early cannot
    // pass by being fast.
    auto time = [](auto&& read) {
        auto start = std::chrono::steady_clock::now();
        auto json = read();
        EXPECT_EQ(json.size(), static_cast<size_t>(members));
        EXPECT_EQ(json.back(), members - 1);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The inputs are built beforehand, so only the reading is timed.
    EXPECT_LT(time([&] { return DecodeBson(bson); }), 5.0);
    EXPECT_LT(time([&] { return ParseSaveText(text); }), 5.0);
}

TEST(SaveFormat, NumbersThatDoNotFitTheirFieldAreErrorsOfThatRecord) {
    Codec codec;
    struct Case {
        const char* name;
        const char* field;
        SaveJson value;
        bool fits;
    } cases[] = {
        {"1e300 as a level", "level", 1e300, false},
        {"NaN as a level", "level", std::numeric_limits<double>::quiet_NaN(), false},
        {"infinity as a level", "level", std::numeric_limits<double>::infinity(), false},
        {"5e9 as a 32-bit level", "level", 5'000'000'000LL, false},
        {"-5e9 as a 32-bit level", "level", -5'000'000'000LL, false},
        {"2.5 as a level", "level", 2.5, false},
        {"1e20 as a 64-bit number", "bigNumber", 1e20, false},
        {"-1e19 as a 64-bit number", "bigNumber", -1e19, false},
        {"2^63 as a 64-bit number", "bigNumber", 9223372036854775808.0, false},
        {"a text as a level", "level", "7", false},
        {"3.0 as a level", "level", 3.0, true},
        {"the largest level", "level", std::numeric_limits<int>::max(), true},
        {"1e300 as a ratio", "ratio", 1e300, true},
        {"1e300 in a list of points", "points", SaveJson::array({{{"x", 1e300}}}), false},
    };
    {
        auto json = codec.parser.ToJson(SampleModel());
        // Checks the full message, value included; the loop below looks only for its beginning.
        json["Progress"]["level"] = std::numeric_limits<double>::quiet_NaN();
        Platform::LogCapture log;
        codec.parser.FromJson(json);
        EXPECT_TRUE(log.Contains("Save value level does not fit its type: nan"));
    }
    // Limits are exact: 2^63 is one more than the largest 64-bit integer and a double holds it
    // exactly, so rounding cannot excuse it. 3.0 fits an integer field because it has no fraction,
    // while 2.5 does not.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = codec.parser.ToJson(SampleModel());
        // Set in the JSON, since the typed record could not hold most of these values.
        json["Progress"][c.field] = c.value;
        Platform::LogCapture log;
        auto model = codec.parser.FromJson(json);
        EXPECT_NE(model->Get<WalletSave>(), nullptr) << "the other record is lost";
        EXPECT_EQ(model->Get<ProgressSave>() != nullptr, c.fits);
        EXPECT_EQ(log.Contains("Save record Progress could not be read and is kept as stored"), !c.fits);
        // The text and the list of points are not numbers themselves, so for them only the
        // record's message is checked.
        if (!c.fits && c.value.is_number()) {
            EXPECT_TRUE(log.Contains(std::string("Save value ") + c.field + " does not fit its type: "));
        }
        // The value survives through the BSON form too, where NaN and 1e300 are representable.
        auto read = codec.pipeline.Parse(codec.packer.Pack(json));
        // The model is there even when the record is not: a value that does not fit is no damage
        // to the document.
        EXPECT_EQ(read.SaveModel->Get<ProgressSave>() != nullptr, c.fits);
    }
}

TEST(SaveFormat, ASaveUnderOtherKeyMaterialSaysSoWithoutQuotingItsBytes) {
    Testing::TempDir dir;
    Codec codec;
    LocalSaveWorker worker(dir.Path());
    SavePacker otherKey(TestKey(9));
    struct Case {
        const char* name;
        SaveBytes bytes;
    } cases[] = {
        {"other key material", otherKey.Pack(codec.parser.ToJson(SampleModel()))},
        {"random bytes", [] { SaveBytes b(160); for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11); return b; }()},
        {"an odd number of bytes", SaveBytes(33, 0x41)},
        {"empty", {}},
    };
    // The 160 bytes are ten whole 16-byte blocks, so their length does not give them away. 33
    // bytes are neither whole blocks nor whole 16-bit units.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary, so the file is closed before the read starts. No backup
        // exists in this folder, so nothing can stand in for the bad file.
        std::ofstream(worker.FilePath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        Platform::LogCapture log;
        auto read = codec.pipeline.GetSaveModelAsync(worker, std::nullopt).Get();
        EXPECT_TRUE(read.HasErrors);
        EXPECT_TRUE(log.Contains("Error while processing save by LocalSaveWorker: save.dat cannot be decrypted (wrong key material or damaged)"));
        // The JSON library's own messages begin with these words and quote the input they stopped
        // at, which here would be bytes of the save.
        EXPECT_FALSE(log.Contains("parse error"));
    }
}

}  // namespace
