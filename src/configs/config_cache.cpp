#include "configs/config_cache.h"

#include "configs/text_util.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/util.h"

namespace Corvid::Configs {

using Platform::Log;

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

}  // namespace Corvid::Configs
