// cache.dat: UTF-16 JSON of every kept config with its meta.

#include "configs/config_cache.h"

#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utf8.h>

#include "configs/config_json.h"
#include "platform/util.h"

namespace Corvid::Configs {

namespace {

using Ordered = nlohmann::ordered_json;

Ordered TextOrNull(const std::optional<std::string>& text) { return text ? Ordered(*text) : Ordered(nullptr); }

// A missing member and an explicit null both give nullopt. Any other value that is not a string
// makes get throw, which fails the decoding of the whole file.
std::optional<std::string> OptionalText(const Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

// The range is checked on the 64-bit value, before the cast could cut it. The unsigned test comes
// first because is_number_integer is also true for unsigned numbers. 2147483648 is one above
// INT32_MAX, so it falls through to the throw, as do fractions and strings.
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

// The ordered object keeps the members in table order, which DecodeCacheFile restores, so entries
// hold their positions from one launch to the next.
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
    // utf8to16 throws on invalid UTF-8; the replace handler above has already made the text valid.
    utf8::utf8to16(text.begin(), text.end(), std::back_inserter(wide));
    std::vector<unsigned char> bytes;
    bytes.reserve(wide.size() * 2);
    // The low byte goes first: U+20AC becomes AC 20. A character outside the basic plane is two
    // units, each written this way.
    for (char16_t unit : wide) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

CacheSave DecodeCacheFile(const std::vector<unsigned char>& bytes) {
    // Checked before anything is allocated from the size. A file of exactly the cap passes, as it
    // does when written.
    if (bytes.size() > MaxCacheFileBytes)
        throw std::runtime_error("cache.dat is larger than " + std::to_string(MaxCacheFileBytes) + " bytes");
    // The loop below reads bytes in pairs, so an odd length would take it one past the end.
    if (bytes.size() % 2 != 0) throw std::runtime_error("cache.dat is not UTF-16: odd length");
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 0; i < bytes.size(); i += 2) wide.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    std::string text;
    // An unpaired surrogate throws here, so the file is refused rather than read with altered
    // text.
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
    // Without a table this is still a successful, empty result, so CacheSaver::Load does not turn
    // to the backup for it.
    if (configs == root.end() || configs->is_null()) return save;
    if (!configs->is_object()) throw std::runtime_error("cache.dat: \"configs\" is not an object");
    // Holds views, not copies: the key texts must stay in place until the loop ends.
    std::unordered_set<std::string_view> seen;
    save.configs.reserve(configs->size());
    for (auto& key : order) {
        // A repeated key keeps its first position, but its entry is the last one in the file,
        // since the parser overwrites earlier members. Index building in the cache relies on
        // unique keys.
        if (!seen.insert(key).second) continue;
        auto& entry = configs->at(key);
        if (!entry.is_object())
            throw std::runtime_error("cache.dat: entry \"" + Platform::Excerpt(key) + "\" is not an object");
        Config config;
        // Without a meta object the entry keeps the ConfigMeta defaults, type "forever" and
        // priority 0. A meta object that lacks "type" gives no type at all instead.
        if (auto meta = entry.find("meta"); meta != entry.end() && meta->is_object()) {
            config.meta.type = OptionalText(*meta, "type");
            config.meta.priority = PriorityOf(*meta, key);
            config.meta.appVersion = OptionalText(*meta, "appVersion");
            config.meta.abTestName = OptionalText(*meta, "abTestName");
            config.meta.abVariant = OptionalText(*meta, "abVariant");
        }
        // A missing or null value becomes an empty text, and the entry is still kept.
        config.value = OptionalText(entry, "value").value_or("");
        save.configs.emplace_back(key, std::move(config));
    }
    return save;
}

}  // namespace Corvid::Configs
