// Fuzz target over config texts from outside: the meta extractor, the record filler (through the
// primary/secondary applier and the cache), the multi-config join and the cache file decoder.
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_configs
//   build/fuzz/fuzz/fuzz_configs tests/data/configs/malformed

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "configs/configs.h"

namespace FuzzRecords {

enum class Kind { A, B };
CORVID_CONFIG_ENUM(Kind, {Kind::A, "A"}, {Kind::B, "B"})

struct Inner {
    int Number = 0;
    std::string Text;
    // The type is written with its namespace because the member named Kind hides the enum's name
    // inside this struct; the map key below needs the same.
    FuzzRecords::Kind Kind = Kind::A;
    std::vector<int> List;
    std::map<FuzzRecords::Kind, float> ByKind;
};
CORVID_CONFIG_JSON(Inner, Number, Text, Kind, List, ByKind)

struct Record {
    Inner Single;
    std::vector<Inner> Many;
    bool Flag = false;
    static void DescribeConfig(Corvid::Configs::ConfigPropertyTable<Record>& t) {
        t.Json("Single", &Record::Single, {.key = "single"});
        // With multi set, the key is a prefix rather than a full key: the pieces cut from the
        // input further down are named many_0, many_1 and so on to match it.
        t.Json("Many", &Record::Many, {.key = "many_", .multi = true});
        t.Json("Flag", &Record::Flag, {.key = "flag"});
    }
};

}  // namespace FuzzRecords

namespace {

using namespace Corvid::Configs;

// Answers every key with the same text, so one input reaches each field of Record whatever key the
// field asks for.
struct AnyKey final : IConfigCacheSource {
    std::string text;
    std::string GetConfigOf(const std::string&) override { return text; }
    std::string GetMultiConfigOf(const std::string&) override { return text; }
    std::vector<std::string> GetKeysWithPrefix(const std::string& prefix) override { return {prefix}; }
    bool HasSourceValue(const std::string&) override { return true; }
};

struct NoVersions final : IVersionProvider {
    AppVersion CurrentVersion() const override { return {1, 0, 0}; }
    bool IsNewVersion() const override { return true; }
    // Parsing goes to the real parser, so version strings found in the input are exercised too,
    // while the current version stays fixed at 1.0.0.
    AppVersion ParseVersionString(const std::string& t) const override { return VersionProvider::Parse(t); }
};

struct NoEvents final : IAnalyticsWrapper {
    void SendEvent(const std::string&, const EventParameters&) override {}
};

class ImmediateSource final : public IConfigServiceWrapper {
public:
    explicit ImmediateSource(ConfigPairs values) : values(std::move(values)) {}
    // The task is already complete when returned, so the target can query the fetcher straight
    // after StartFetching without running a loop.
    Task<> FetchAsync() override { return Task<>::Completed(); }
    bool ApplyFetched() override { return true; }
    std::vector<std::string> GetKeys(const std::string&) override {
        std::vector<std::string> keys;
        for (auto& [k, v] : values) keys.push_back(k);
        return keys;
    }
    // The first pair with the key wins. An unknown key gives a wrapper around an empty string,
    // never a null pointer.
    std::unique_ptr<IConfigValueWrapper> GetValue(const std::string& key, const std::string&) override {
        for (auto& [k, v] : values)
            if (k == key) return std::make_unique<ConfigValueWrapper>(v);
        return std::make_unique<ConfigValueWrapper>("");
    }
    void LogExceptionDetails(std::exception_ptr) override {}

private:
    ConfigPairs values;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    MetaExtractor extractor;
    try {
        auto split = extractor.SplitConfig(text);
        // A trap is not an exception, so the catch below cannot swallow it; a std::exception from
        // malformed text counts as a normal rejection.
        if (split.value.size() > text.size()) __builtin_trap();  // splitting never adds text
    } catch (const std::exception&) {
    }

    // The filler: the text as primary through the cache, and as secondary directly.
    NoVersions versions;
    AnyKey primary, secondary;
    primary.text = text;
    // Half the text, rounded down (9 bytes give 4), so the secondary usually holds a cut-off
    // version of the primary.
    secondary.text = text.substr(0, text.size() / 2);
    ConfigCache cache(extractor, versions);
    cache.SetProvider(&primary);
    cache.Initialize();
    NoEvents events;
    ConfigAnalyticsRouter router(extractor, cache, events);
    BackedUpConfigApplier applier(&cache, &secondary, &router, &cache);
    Parser parser;
    ConfigTypeFiller filler{ConfigPropertyFillerFactory(applier, parser)};
    auto record = AutoConfigurables().Add<FuzzRecords::Record>().Entries().front().create();
    // No try block here: an exception that escapes the filler ends the run as a finding.
    filler.Fill(record);

    // The multi-config join over pieces cut at line breaks.
    ConfigPairs pieces;
    size_t start = 0;
    // Running to i == size emits the last piece without a closing line break: "a\n\nb" gives "a",
    // "" and "b", and empty input gives one empty piece.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            pieces.emplace_back("many_" + std::to_string(pieces.size()), text.substr(start, i - start));
            start = i + 1;
        }
    ConfigFetcher fetcher(std::make_unique<ImmediateSource>(pieces));
    fetcher.StartFetching();
    auto joined = fetcher.GetMultiConfigOf("many_");
    // The size is tested first because front and back are undefined on an empty string; the
    // shortest accepted result is "[]".
    if (joined.size() < 2 || joined.front() != '[' || joined.back() != ']') __builtin_trap();

    // The cache file as it might be found on a device.
    try {
        DecodeCacheFile(std::vector<unsigned char>(data, data + size));
    } catch (const std::exception&) {
    }
    return 0;
}
