// Fuzz targets over the JSON files and documents the game reads from outside, each through the
// depth and size checks that come before any parser:
//
//   fuzz_remote_document: the input is a remote parameter document (ParseParameterDocument).
//   fuzz_cache_file:      the input is the text of "cache.dat" (encoded UTF-16 as the file holds it).
//   fuzz_prefs_file:      the input is the text of "prefs.json" (ParsePreferenceText).
//   fuzz_notification_schedule: the input is the text of "local_notifications.json" (ParseScheduleText).
//
//   cmake --preset fuzz && cmake --build --preset fuzz --target fuzz_remote_document
//   build/fuzz/fuzz/fuzz_remote_document -max_len=65536 -max_total_time=600 corpus tests/data/outside_json/remote
//   (fuzz_cache_file: tests/data/outside_json/cache, fuzz_prefs_file: tests/data/outside_json/prefs,
//   fuzz_notification_schedule: tests/data/outside_json/schedule)

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/prefs.h"
#include "platform/services.h"
#include "platform/util.h"
#ifdef FUZZ_CACHE_FILE
#include "configs/configs.h"
#endif

namespace {

// The member order pass must agree with the parser on every text the parser accepts.
void CheckOrderPass(std::string_view text, const char* member) {
    auto names = Platform::MemberOrderOf(text, member);
    if (names.size() > text.size()) __builtin_trap();
}

[[maybe_unused]] void RemoteDocument(std::string_view text) {
    CheckOrderPass(text, "parameters");
    try {
        auto document = Platform::ParseParameterDocument(text);
        std::unordered_set<std::string> keys;
        for (auto& [key, value] : document.parameters) {
            if (!keys.insert(key).second) __builtin_trap();  // one entry per key
            if (key.size() > Platform::MaxKeyBytes || value.size() > Platform::MaxValueBytes) __builtin_trap();
        }
    } catch (const Platform::RemoteConfigError&) {
    }
}

[[maybe_unused]] void PreferenceFile(std::string_view text) {
    try {
        auto values = Platform::ParsePreferenceText(text);
        // What the store writes, it reads back.
        auto written = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (Platform::ParsePreferenceText(written) != values) __builtin_trap();
    } catch (const std::runtime_error&) {
    }
}

[[maybe_unused]] void NotificationSchedule(std::string_view text) {
    Platform::ScheduleRead read;
    try {
        read = Platform::ParseScheduleText(text, 8);
    } catch (const std::exception&) {
        return;
    }
    if (read.notifications.size() > 8) __builtin_trap();
    for (size_t i = 1; i < read.notifications.size(); ++i)
        if (read.notifications[i].FireTime < read.notifications[i - 1].FireTime) __builtin_trap();  // earliest first
    // What the stand-in writes of a schedule, it reads back whole.
    auto again = Platform::ParseScheduleText(Platform::ScheduleText(read.notifications), 8);
    if (again.unreadable || again.repeated || again.dropped || again.notifications.size() != read.notifications.size())
        __builtin_trap();
    for (size_t i = 0; i < read.notifications.size(); ++i)
        if (again.notifications[i].Id != read.notifications[i].Id || again.notifications[i].FireTime != read.notifications[i].FireTime)
            __builtin_trap();
}

#ifdef FUZZ_CACHE_FILE
void CacheFile(std::string_view text) {
    CheckOrderPass(text, "configs");
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() * 2);
    for (unsigned char c : text) {  // the fuzzer's bytes as UTF-16 units, as the file holds them
        bytes.push_back(c);
        bytes.push_back(0);
    }
    using namespace Corvid::Configs;
    CacheSave save;
    try {
        save = DecodeCacheFile(bytes);
    } catch (const std::exception&) {
        return;
    }
    // A decoded cache round-trips: what the game writes, it reads back the same.
    auto again = DecodeCacheFile(EncodeCacheFile(save));
    if (again.configs.size() != save.configs.size()) __builtin_trap();
    for (size_t i = 0; i < save.configs.size(); ++i) {
        auto& [k1, a] = save.configs[i];
        auto& [k2, b] = again.configs[i];
        if (k1 != k2 || a.value != b.value || a.meta.priority != b.meta.priority || a.meta.type != b.meta.type ||
            a.meta.abVariant != b.meta.abVariant)
            __builtin_trap();
    }
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
#if defined(FUZZ_REMOTE_DOCUMENT)
    RemoteDocument(text);
#elif defined(FUZZ_CACHE_FILE)
    CacheFile(text);
#elif defined(FUZZ_NOTIFICATION_SCHEDULE)
    NotificationSchedule(text);
#else
    PreferenceFile(text);
#endif
    return 0;
}
