/*
 * Chooses, per config key, between a value just fetched from a source and the one kept from an
 * earlier launch, and carries kept values across launches in a UTF-16 JSON file. Fetched text is
 * split into meta and value, and a chain of rules compares the two metas to pick the winner. The
 * choice is noted as pending, and OnApplied or OnRejected later carries it out on the kept table,
 * so a value that failed to apply does not stay there. CacheSaver has to load the table before
 * lookups for kept values to take part.
 */
#include "configs/config_cache.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utf8.h>

#include "configs/config_json.h"
#include "configs/text_util.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/util.h"

namespace Corvid::Configs {

using Platform::Log;

// ---- versions ----------------------------------------------------------------------------------

AppVersion VersionProvider::Parse(const std::string& text) {
    // Reads up to three dot-separated numbers; a missing piece, or one that is not wholly a
    // number, counts as 0. "1.4.2" gives {1, 4, 2}, "2" gives {2, 0, 0}, "1.4b.3" gives {1, 0, 3},
    // and a fourth piece is ignored.
    AppVersion version;
    if (text.empty()) return version;
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int index = 0; index < 3; ++index) {
        auto dot = text.find('.', start);
        auto piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end pointer is compared too; without that, "4b" would pass as 4.
        parts[index] = (error == std::errc() && end == piece.data() + piece.size() && !piece.empty()) ? value : 0;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return {parts[0], parts[1], parts[2]};
}

VersionProvider::VersionProvider(Platform::PreferenceStore& prefs, const Platform::Application& app) {
    current = Parse(app.version);
    // The stored version must be read before the next line overwrites it. A launch with nothing
    // stored counts as new, and so does 1.5.0 after 1.4.9, but not the same version again or a
    // step back to an older one.
    isNewVersion = !prefs.HasKey(Key) || current > Parse(prefs.GetString(Key, ""));
    prefs.SetString(Key, app.version);
}

// ---- meta --------------------------------------------------------------------------------------

namespace {

// A missing or null member leaves the field as it was. Any other non-string member makes get
// throw, which gives up the whole meta block rather than the one field.
void ReadOptionalText(const Json& object, std::string_view name, std::optional<std::string>& field) {
    const Json* member = FindMember(object, name);
    if (!member || member->is_null()) return;
    field = member->get<std::string>();
}

ConfigMeta MetaFromJson(const Json& j) {
    if (!j.is_object()) throw std::invalid_argument("The meta block is not a JSON object");
    ConfigMeta meta;
    ReadOptionalText(j, "type", meta.type);
    ReadMember(j, "priority", meta.priority);
    ReadOptionalText(j, "appVersion", meta.appVersion);
    ReadOptionalText(j, "abTestName", meta.abTestName);
    ReadOptionalText(j, "abVariant", meta.abVariant);
    return meta;
}

}  // namespace

// Cuts the meta block out of the text and returns the rest as the value. For
// _meta:{"priority":2}[1,2] the braces span offsets 6 to 19, erasing them leaves _meta:[1,2], and
// erasing the marker with its colon leaves [1,2]. Text without the marker is all value, with a
// default meta.
Config MetaExtractor::SplitConfig(const std::string& text) const {
    auto i = text.find("_meta");
    if (i == std::string::npos) return {ConfigMeta{}, text};
    size_t start = std::string::npos, end = std::string::npos;
    int depth = 0;
    // Counts depth so that an object nested inside the meta does not end it early; a closing brace
    // met before any opening one is ignored.
    for (size_t at = i; at < text.size(); ++at) {
        if (text[at] == '{') {
            if (depth == 0) start = at;
            ++depth;
        } else if (text[at] == '}' && depth > 0) {
            if (--depth == 0) {
                end = at;
                break;
            }
        }
    }
    if (start == std::string::npos || end == std::string::npos)
        throw std::runtime_error("Could not extract meta. \n" + Platform::Excerpt(text));
    auto metaText = text.substr(start, end - start + 1);
    Platform::CheckJsonDepth(metaText);
    auto meta = MetaFromJson(Json::parse(metaText));
    std::string value = text;
    // The block goes first because it lies after the marker: i still points at the marker
    // afterwards, and a colon, if there was one, still follows it directly.
    value.erase(start, end - start + 1);
    size_t cut = 5;
    if (i + 5 < value.size() && value[i + 5] == ':') cut = 6;
    value.erase(i, cut);
    return {std::move(meta), std::move(value)};
}

// ---- rules -------------------------------------------------------------------------------------

bool PriorityRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // Priority outranks everything behind it in the chain: an "every_time" config of priority 3
    // does not replace a kept one of priority 5. Only equal priorities reach the later rules.
    if (newConfig.priority > oldConfig.priority) return true;
    if (newConfig.priority < oldConfig.priority) return false;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool EveryTimeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (newConfig.type == "every_time") return true;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool ConcreteVersionRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // Settles the matter both ways for this type: a config meant for another version is refused
    // here and does not get a second chance from the type ranks.
    if (newConfig.type == "concrete_version")
        return versions.ParseVersionString(newConfig.appVersion.value_or("")) == versions.CurrentVersion();
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool NewVersionRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // Says yes only on the first launch of a newer version; on later launches the same config
    // falls through to the comparison of types.
    if (newConfig.type == "single_version" && versions.IsNewVersion()) return true;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

int TypeRule::Rank(const std::optional<std::string>& type) {
    if (!type) return 0;
    if (*type == "forever") return 1;
    if (*type == "single_version") return 2;
    if (*type == "concrete_version") return 3;
    if (*type == "every_time") return 4;
    return 0;
}

bool TypeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // A higher rank replaces a lower one, so a new "single_version" (2) beats a kept "forever" (1)
    // but not a kept "every_time" (4). In the chain built below, new configs of ranks 3 and 4 have
    // been decided earlier, so those ranks matter for the kept side. Unknown types rank with no
    // type at all.
    int oldRank = Rank(oldConfig.type), newRank = Rank(newConfig.type);
    if (oldRank < newRank) return true;
    if (oldRank > newRank) return false;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

// Built from the innermost rule outwards, so the order of evaluation is the reverse of the lines
// here: priority, every_time, concrete_version, new version, type. Reordering changes results,
// since the first rule with an answer ends the comparison.
std::unique_ptr<IConfigRule> BuildRuleChain(const IVersionProvider& versions) {
    auto type = std::make_unique<TypeRule>();
    auto newVersion = std::make_unique<NewVersionRule>(versions, std::move(type));
    auto concrete = std::make_unique<ConcreteVersionRule>(versions, std::move(newVersion));
    auto everyTime = std::make_unique<EveryTimeRule>(std::move(concrete));
    return std::make_unique<PriorityRule>(std::move(everyTime));
}

// ---- the cache ---------------------------------------------------------------------------------

const Config* ConfigCache::Find(const std::string& key) const {
    // The index holds positions into configs, and the pointer returned goes straight into that
    // table, so it must not be used after a Keep or Drop.
    auto it = index.find(key);
    return it == index.end() ? nullptr : &configs[it->second].second;
}

void ConfigCache::Keep(const std::string& key, Config config) {
    // A known key is overwritten where it stands, which keeps its place in the table and therefore
    // in the saved file; a new key goes to the end.
    if (auto it = index.find(key); it != index.end()) {
        configs[it->second].second = std::move(config);
        return;
    }
    index.emplace(key, configs.size());
    configs.emplace_back(key, std::move(config));
}

void ConfigCache::Drop(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return;
    configs.erase(configs.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing moves every later entry down by one, so their stored positions are stale and the
    // index is rebuilt. Dropping entry 1 of 4 turns positions 2 and 3 into 1 and 2.
    index.clear();
    for (std::size_t i = 0; i < configs.size(); ++i) index.emplace(configs[i].first, i);
}

IConfigCacheSource& ConfigCache::Provider() const {
    if (!provider) throw std::logic_error("The config cache has no provider");
    return *provider;
}

// Returns nothing when the source throws or hands back empty text, which lets the callers fall
// back to a kept value. Failures are logged here and not passed on.
std::optional<Config> ConfigCache::FetchConfig(IConfigCacheSource& source, const std::string& key, bool useMultiConfig) {
    std::string text;
    try {
        text = useMultiConfig ? source.GetMultiConfigOf(key) : source.GetConfigOf(key);
    } catch (const std::exception& e) {
        Log::Error("Failed to fetch config from provider: " + key);
        Log::Error(e.what());
        return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    try {
        return metaExtractor.SplitConfig(text);
    } catch (const std::exception& e) {
        Log::Error("Failed to parse config with key: " + key +
                   ". Please check that config has valid meta or no meta at all.\n" + Platform::Excerpt(text));
        Log::Error(Platform::Excerpt(e.what(), 256));
        // A meta that cannot be read does not cost the value: the whole text, marker included, is
        // served with a default meta, and it competes in the rules as such.
        return Config{ConfigMeta{}, text};
    }
}

std::optional<Config> ConfigCache::DecideOne(IConfigCacheSource& source, const std::string& key,
                                             std::vector<Decision>& decisions) {
    using Action = Decision::Action;
    const Config* cached = Find(key);
    auto fresh = FetchConfig(source, key, false);
    // Without a kept value the fresh one wins unasked. The kept table stays untouched here; each
    // decision records one action for when the value applies and one for when it is rejected.
    if (fresh && (!cached || rule->ShouldReplace(cached->meta, fresh->meta))) {
        // A value the source delivered is kept once it applies; a built-in one that won over what
        // was kept means nothing is kept for the key any more.
        if (source.HasSourceValue(key)) decisions.push_back({key, Action::Keep, Action::None, *fresh});
        else if (cached) decisions.push_back({key, Action::Drop, Action::None, {}});
        return fresh;
    }
    if (!cached) return std::nullopt;
    decisions.push_back({key, Action::None, Action::Drop, {}});  // the kept value itself failed: drop it
    return *cached;
}

Config ConfigCache::Decide(IConfigCacheSource& source, const std::string& key, bool useMultiConfig) {
    // The rule chain is set up on first use, so a lookup works even if Initialize was not called
    // before.
    if (!rule) Initialize();
    std::vector<Decision> decisions;
    if (!useMultiConfig) {
        auto chosen = DecideOne(source, key, decisions);
        if (!chosen) throw ConfigKeyNotFound("No cached or fetched value for config " + key);
        // Replaces any decisions still waiting for the same key and mode, so only the latest
        // lookup can be settled. The two modes are filed apart and do not disturb each other.
        pending[{key, false}] = std::move(decisions);
        return *chosen;
    }
    // Piece by piece: the source's keys (built-in and delivered) in its order, then pieces kept
    // from earlier launches that the source does not list this time.
    std::vector<ConfigPiece> pieces;
    std::vector<Decision> pieceDecisions;
    std::unordered_map<std::string, ConfigMeta> metas;
    std::vector<std::string> listed;
    try {
        listed = source.GetKeysWithPrefix(key);
    } catch (const std::exception& e) {
        Log::Error("Failed to fetch config from provider: " + key);
        Log::Error(e.what());
    }
    // A piece with neither a fresh nor a kept value is skipped and the rest go on. If listing the
    // keys failed, this loop has nothing to do and the kept pieces below make up the whole result.
    for (auto& pieceKey : listed) {
        auto chosen = DecideOne(source, pieceKey, pieceDecisions);
        if (!chosen) continue;
        metas.emplace(pieceKey, chosen->meta);
        pieces.push_back({pieceKey, std::move(chosen->value)});
    }
    std::unordered_set<std::string> seen(listed.begin(), listed.end());
    auto lowerPrefix = ToLowerInvariant(key);
    for (auto& [pieceKey, entry] : configs) {
        // For the key "Levels" a kept "levels_2" qualifies, but "levels" itself does not, nor a
        // piece already handled in the loop above, which would otherwise be joined twice.
        if (pieceKey.rfind(lowerPrefix, 0) != 0 || pieceKey == lowerPrefix || seen.contains(pieceKey)) continue;
        // Kept, not listed by the source this time: nothing fresh to weigh it against.
        pieceDecisions.push_back({pieceKey, Decision::Action::None, Decision::Action::Drop, {}});
        metas.emplace(pieceKey, entry.meta);
        pieces.push_back({pieceKey, entry.value});
    }
    // Builds before pieces were kept on their own stored the whole joined list under the key itself,
    // built-in pieces included; that list would pin the built-in levels of that build.
    Drop(key);
    std::vector<std::string> used;
    // The join reports in used which pieces went in. Their values were copied or moved into
    // pieces, so dropping the table entry above does not affect them.
    Config result{ConfigMeta{}, JoinArrayPieces(pieces, key, &used)};
    std::unordered_set<std::string> usedSet(used.begin(), used.end());
    for (auto& decision : pieceDecisions) {
        // A piece left out of the join did not apply, whatever happens to the rest.
        if (!usedSet.contains(decision.key)) decision.ifApplied = decision.ifRejected;
        decisions.push_back(std::move(decision));
    }
    // The joined result has no meta of its own, so it takes that of the first used piece with a
    // non-empty A/B test name. If no piece has one, the default meta stays.
    for (auto& pieceKey : used)
        if (auto& meta = metas.at(pieceKey); meta.abTestName && !meta.abTestName->empty()) {
            result.meta = meta;
            break;
        }
    pending[{key, true}] = std::move(decisions);
    // Remembered so that GetConfig can report the list as it was last joined, since the table
    // holds the pieces and not the joined text.
    joined[key] = result;
    return result;
}

// Serves the value without storing it; the key has to be reported through OnApplied or OnRejected
// for the noted decisions to take effect.
std::string ConfigCache::GetOrUpdateConfig(const std::string& key, bool useMultiConfig) {
    return Decide(Provider(), key, useMultiConfig).value;
}

std::string ConfigCache::GetOrUpdateConfigFrom(IConfigCacheSource& source, const std::string& key, bool useMultiConfig) {
    return Decide(source, key, useMultiConfig).value;
}

// A plain look at what is in use: the last joined list or the kept value, else a direct fetch from
// the provider. It weighs no rules and leaves no decisions to settle.
std::optional<Config> ConfigCache::GetConfig(const std::string& key, bool useMultiConfig) {
    if (useMultiConfig) {
        if (auto it = joined.find(key); it != joined.end()) return it->second;
    } else if (const Config* cached = Find(key)) {
        return *cached;
    }
    if (!provider) return std::nullopt;
    return FetchConfig(*provider, key, useMultiConfig);
}

void ConfigCache::Settle(const std::string& key, bool useMultiConfig, bool applied) {
    auto it = pending.find({key, useMultiConfig});
    if (it == pending.end()) {
        // Served by another source (the cache is not the primary): what applied is the provider's value.
        if (!applied || !provider) return;
        // Runs the choice again just to obtain decisions, which also means another fetch. It can
        // throw ConfigKeyNotFound when the provider has no value and none is kept.
        Decide(*provider, key, useMultiConfig);
        it = pending.find({key, useMultiConfig});
    }
    // Taken out of pending before being carried out, so one lookup is settled once; a rejection
    // reported twice finds nothing the second time.
    auto decisions = std::move(it->second);
    pending.erase(it);
    for (auto& decision : decisions) {
        switch (applied ? decision.ifApplied : decision.ifRejected) {
            case Decision::Action::Keep: Keep(decision.key, std::move(decision.fresh)); break;
            case Decision::Action::Drop: Drop(decision.key); break;
            case Decision::Action::None: break;
        }
    }
}

void ConfigCache::OnApplied(const std::string& key, bool useMultiConfig) { Settle(key, useMultiConfig, true); }

void ConfigCache::OnRejected(const std::string& key, bool useMultiConfig) { Settle(key, useMultiConfig, false); }

// Despite the name, this fills the cache from a save, and Deserialize below takes the save out.
// The old table is discarded first; a key occurring twice in the save keeps its first place and
// its last value.
void ConfigCache::Serialize(const CacheSave& save) {
    configs.clear();
    index.clear();
    for (auto& [key, config] : save.configs) Keep(key, config);
}

CacheSave ConfigCache::Deserialize() const { return CacheSave{configs}; }

// ---- the file ----------------------------------------------------------------------------------

namespace {

using Ordered = nlohmann::ordered_json;

Ordered TextOrNull(const std::optional<std::string>& text) { return text ? Ordered(*text) : Ordered(nullptr); }

// Missing and null both read as absent, matching the nulls TextOrNull writes; another non-string
// type throws and fails the decoding of the file.
std::optional<std::string> OptionalText(const Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

// Checks the range before narrowing, because a plain conversion would wrap: 4294967297 would
// silently become 1. Missing or null gives 0, while fractions, strings and out-of-range numbers
// end in the throw below.
int PriorityOf(const nlohmann::json& meta, const std::string& key) {
    auto p = meta.find("priority");
    if (p == meta.end() || p->is_null()) return 0;
    if (p->is_number_unsigned()) {
        if (auto v = p->get<std::uint64_t>(); v <= INT32_MAX) return static_cast<int>(v);
    } else if (p->is_number_integer()) {
        if (auto v = p->get<std::int64_t>(); v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    }
    throw std::runtime_error("cache.dat: entry \"" + Platform::Excerpt(key) + "\" has a priority that is not a 32-bit integer");
}

}  // namespace


// Writes the table in its own order as indented JSON, then as UTF-16 with the low byte first and
// no byte order mark. DecodeCacheFile reads the same layout, so the two must change together.
std::vector<unsigned char> EncodeCacheFile(const CacheSave& save) {
    Ordered root = Ordered::object();
    Ordered configs = Ordered::object();
    // Appended as they stand: the table holds each key once, and the ordered object's own insert
    // looks every key up first, which is quadratic over a long table.
    auto& members = static_cast<std::vector<std::pair<const std::string, Ordered>>&>(configs.get_ref<Ordered::object_t&>());
    members.reserve(save.configs.size());
    for (auto& [key, entry] : save.configs) {
        Ordered meta = Ordered::object();
        meta["type"] = TextOrNull(entry.meta.type);
        meta["priority"] = entry.meta.priority;
        meta["appVersion"] = TextOrNull(entry.meta.appVersion);
        meta["abTestName"] = TextOrNull(entry.meta.abTestName);
        meta["abVariant"] = TextOrNull(entry.meta.abVariant);
        Ordered config = Ordered::object();
        config["meta"] = std::move(meta);
        config["value"] = entry.value;
        members.emplace_back(key, std::move(config));
    }
    root["configs"] = std::move(configs);
    // A value that is not valid UTF-8 is written with replacement characters rather than not at all.
    auto text = root.dump(2, ' ', false, Ordered::error_handler_t::replace);
    std::u16string wide;
    utf8::utf8to16(text.begin(), text.end(), std::back_inserter(wide));
    std::vector<unsigned char> bytes;
    bytes.reserve(wide.size() * 2);
    // "A" (0x0041) becomes the bytes 41 00, whatever the byte order of the machine.
    for (char16_t unit : wide) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

// Throws on a damaged file instead of returning part of it, which is what makes CacheSaver::Load
// turn to the backup. A missing or null "configs" is no damage and gives an empty save.
CacheSave DecodeCacheFile(const std::vector<unsigned char>& bytes) {
    if (bytes.size() > MaxCacheFileBytes)
        throw std::runtime_error("cache.dat is larger than " + std::to_string(MaxCacheFileBytes) + " bytes");
    if (bytes.size() % 2 != 0) throw std::runtime_error("cache.dat is not UTF-16: odd length");
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) wide.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    std::string text;
    utf8::utf16to8(wide.begin(), wide.end(), std::back_inserter(text));
    Platform::CheckJsonDepth(text);
    // A sorted object parses in linear time; the file order of the keys comes from a separate pass.
    auto order = Platform::MemberOrderOf(text, "configs");
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's message quotes the token it stopped at, which may be a whole long string.
        throw std::runtime_error("cache.dat is not JSON: " + Platform::Excerpt(e.what(), 160));
    }
    if (!root.is_object()) throw std::runtime_error("cache.dat does not hold a JSON object");
    CacheSave save;
    auto configs = root.find("configs");
    if (configs == root.end() || configs->is_null()) return save;
    if (!configs->is_object()) throw std::runtime_error("cache.dat: \"configs\" is not an object");
    std::unordered_set<std::string_view> seen;
    save.configs.reserve(configs->size());
    for (auto& key : order) {
        // A key repeated in the file appears twice in the order, but the parsed object holds it
        // once, with its last value. Skipping repeats gives one entry, at the place of the first.
        if (!seen.insert(key).second) continue;
        auto& entry = configs->at(key);
        if (!entry.is_object())
            throw std::runtime_error("cache.dat: entry \"" + Platform::Excerpt(key) + "\" is not an object");
        Config config;
        // An entry whose meta is absent or not an object is still kept, with a default meta.
        if (auto meta = entry.find("meta"); meta != entry.end() && meta->is_object()) {
            config.meta.type = OptionalText(*meta, "type");
            config.meta.priority = PriorityOf(*meta, key);
            config.meta.appVersion = OptionalText(*meta, "appVersion");
            config.meta.abTestName = OptionalText(*meta, "abTestName");
            config.meta.abVariant = OptionalText(*meta, "abVariant");
        }
        config.value = OptionalText(entry, "value").value_or("");
        save.configs.emplace_back(key, std::move(config));
    }
    return save;
}

namespace {

// A regular file only, and never past the cap: a pipe or a device here must not hold start-up.
Task<std::optional<std::vector<unsigned char>>> ReadCacheBytes(const std::filesystem::path& file) {
    using Result = Task<std::optional<std::vector<unsigned char>>>;
    try {
        // Failures travel inside the returned task and surface when it is awaited; no file is a
        // normal result without bytes, not an error.
        auto text = Platform::ReadRegularFile(file, MaxCacheFileBytes);
        if (!text) return Result::FromResult(std::nullopt);
        return Result::FromResult(std::vector<unsigned char>(text->begin(), text->end()));
    } catch (const std::exception&) {
        return Result::FromError(std::current_exception());
    }
}

}  // namespace

Task<std::optional<std::vector<unsigned char>>> CacheIoWorker::Read() const {
    if (int removed = Platform::RemoveStaleTempFiles(filename))
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file(s) of " + filename.string());
    return ReadCacheBytes(filename);
}

Task<std::optional<std::vector<unsigned char>>> CacheIoWorker::ReadBackup() const {
    // Adds to the whole file name, so cache.dat becomes cache.dat.bak; replacing the extension
    // would give cache.bak.
    return ReadCacheBytes(std::filesystem::path(filename) += ".bak");
}

namespace {

// Empty on success, else what went wrong.
std::string WriteCacheFile(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    try {
        // Refused rather than written: a file over the cap would not be read back.
        if (bytes.size() > MaxCacheFileBytes)
            throw std::runtime_error(std::to_string(bytes.size()) + " bytes is more than the " +
                                     std::to_string(MaxCacheFileBytes) + " a cache file may hold");
        Platform::WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      /*keepBackup=*/true);
        return {};
    } catch (const std::exception& e) {
        return std::string("Config cache not written: ") + e.what();
    }
}

}  // namespace

Task<bool> CacheIoWorker::Write(std::vector<unsigned char> bytes) const {
    // Without both a pool and a main thread the file is written right here, and the returned task
    // is already complete.
    if (!pool || !mainThread) {
        auto error = WriteCacheFile(filename, bytes);
        if (!error.empty()) Log::Error(error);
        return Task<bool>::FromResult(error.empty());
    }
    Platform::CompletionSource<bool> done;
    // The job owns its copy of the file name and takes over the bytes, so it does not reach back
    // into this worker while it runs on the pool thread.
    pool->Queue([file = filename, bytes = std::move(bytes), done, mainThread = mainThread]() mutable {
        auto error = WriteCacheFile(file, bytes);
        // Logging and completion are posted back to the main thread, so the result arrives there
        // and not on the pool thread. It follows that waiting for it must not block the main
        // thread.
        mainThread->Post([error, done]() mutable {
            if (!error.empty()) Log::Error(error);
            done.TrySetResult(error.empty());
        });
    });
    return done.Task();
}

Task<> CacheSaver::Save() {
    // The table is encoded before the write starts, so later changes to the cache are not in this
    // file. A failed write is logged by the worker and does not make Save throw.
    co_await worker.Write(EncodeCacheFile(cache.Deserialize()));
}

namespace {

// The cache one file holds; no save (logged) when it cannot be read or decoded.
struct CacheRead {
    std::optional<CacheSave> save;
    bool found = false;  // the file exists
};

CacheRead DecodeOrLog(const std::optional<std::vector<unsigned char>>& bytes, std::exception_ptr readError,
                      const std::string& name) {
    CacheRead read;
    // Tells a file that exists but is unusable from one that is not there: the first gives found
    // without a save plus a log line, the second neither, which Load needs for its final message.
    read.found = readError || bytes;
    try {
        if (readError) std::rethrow_exception(readError);
        if (bytes) read.save = DecodeCacheFile(*bytes);
    } catch (const std::exception& e) {
        Log::Error("Config cache file " + name + " is unreadable: " + Platform::Excerpt(e.what(), 256));
    }
    return read;
}

}  // namespace

Task<> CacheSaver::Load() {
    std::optional<std::vector<unsigned char>> bytes;
    std::exception_ptr error;
    // A failed read is stored and not handled in the catch, because the fallback has to await
    // another read and co_await is not allowed inside a handler.
    try {
        auto reading = worker.Read();
        bytes = co_await reading;
    } catch (...) {
        error = std::current_exception();
    }
    auto main = DecodeOrLog(bytes, error, "cache.dat");
    CacheRead backup;
    if (!main.save) {
        // As with the save file: the previous cache is better than none.
        bytes.reset();
        // An error left over from the first read would make DecodeOrLog report a good backup as
        // unreadable, since it rethrows the error before looking at the bytes.
        error = nullptr;
        try {
            auto reading = worker.ReadBackup();
            bytes = co_await reading;
        } catch (...) {
            error = std::current_exception();
        }
        backup = DecodeOrLog(bytes, error, "cache.dat.bak");
    }
    // When neither file exists, as on a first launch, nothing is logged.
    if (backup.save) Log::Warning("Config cache read from cache.dat.bak: cache.dat is missing or unreadable");
    else if (!main.save && (main.found || backup.found))
        Log::Error("Config cache file is unreadable, starting with an empty cache");
    // Runs in every case, so after Load the table holds the main file, else the backup, else
    // nothing; entries from before the call do not survive.
    cache.Serialize(main.save ? *main.save : backup.save ? *backup.save : CacheSave{});
}

}  // namespace Corvid::Configs
