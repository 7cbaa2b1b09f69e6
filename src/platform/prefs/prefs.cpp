/*
 * Keeps the preferences as one in-memory JSON object and mirrors it to disk. Keyed calls lock the
 * mutex, load the file if this is the first use, then work on the object; a call that changes it
 * rewrites the whole file before releasing the lock. Setters compare first, so storing an equal
 * value of the same JSON type costs no disk write.
 */
#include "platform/prefs/prefs.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/util/outside_input.h"

namespace Platform {

PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : file(std::move(folder) / "prefs.json"), values(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

// Defined here because destroying the unique_ptr needs the complete JSON type, which the header
// only forward-declares.
PreferenceStore::~PreferenceStore() = default;

nlohmann::json ParsePreferenceText(std::string_view text) {
    CheckJsonDepth(text);
    // With exceptions turned off, bad syntax comes back as a discarded value, which the next line
    // turns into a runtime_error.
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) throw std::runtime_error("The preference file is not JSON");
    if (!parsed.is_object()) throw std::runtime_error("The preference file does not hold a JSON object");
    return parsed;
}

void PreferenceStore::EnsureLoaded() {
    if (loaded) return;
    // Set before the read, so a file that fails to load is tried and logged once rather than on
    // every call.
    loaded = true;
    *values = nlohmann::json::object();
    if (int removed = RemoveStaleTempFiles(file))
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file(s) of " + file.string());
    try {
        auto text = ReadRegularFile(file, MaxPreferenceFileBytes);
        // Assigned only after parsing succeeds; a throw leaves the empty object set above.
        if (text) *values = ParsePreferenceText(*text);
    } catch (const std::exception& e) {
        Log::Error("Preference file " + file.string() + " is unreadable; starting with no preferences");
        Log::Error(e.what());
    }
}

// The caller must hold the mutex. A failed write leaves the change in memory, so getters still
// return it, and the next write tries the whole store again.
void PreferenceStore::WriteLocked() {
    try {
        // Replacement characters rather than no file at all for a text that is not UTF-8.
        auto text = values->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
        if (text.size() > MaxPreferenceFileBytes)
            throw std::runtime_error(std::to_string(text.size()) + " bytes is more than the " +
                                     std::to_string(MaxPreferenceFileBytes) + " a preference file may hold");
        WriteFileAtomically(file, text);
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences not saved: ") + e.what());
    }
}

bool PreferenceStore::HasKey(const std::string& key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    return values->contains(key);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values->find(key);
    if (it == values->end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    // A stored 7 reads as "7", while 1.5, a boolean or null falls through to the default.
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return defaultValue;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values->find(key);
    if (it != values->end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
    (*values)[key] = value;
    WriteLocked();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values->find(key);
    if (it == values->end()) return defaultValue;
    if (it->is_number_integer()) {
        auto v = it->get<long long>();
        // Checked before narrowing: 3000000000 gives the default instead of a wrapped number.
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
        return defaultValue;
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        try {
            size_t used = 0;
            int v = std::stoi(text, &used);
            // stoi stops at the first character it cannot use, so "12abc" consumes 3 of 6 and
            // gives the default. Empty or out-of-range text throws and ends there too.
            if (used == text.size()) return v;
        } catch (const std::exception&) {
        }
    }
    return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values->find(key);
    if (it != values->end() && it->is_number_integer() && it->get<long long>() == value) return;
    (*values)[key] = value;
    WriteLocked();
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values->find(key);
    if (it == values->end() || !it->is_number()) return defaultValue;
    double v = it->get<double>();
    // Casting a double beyond float's range is undefined, so 1e39 gives the default.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(v);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) return;  // JSON has no NaN or infinity; the file would not read back
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values->find(key);
    // Widening a float to double is exact, so an unchanged value compares equal even after a
    // reload. A stored integer 2 is still replaced by 2.0.
    if (it != values->end() && it->is_number_float() && it->get<double>() == static_cast<double>(value)) return;
    (*values)[key] = static_cast<double>(value);
    WriteLocked();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    // Erasing an absent key returns 0 and skips the write.
    if (values->erase(key) > 0) WriteLocked();
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (values->empty()) return;
    *values = nlohmann::json::object();
    WriteLocked();
}

// Has no change check, so even an empty store writes a file, holding {}.
void PreferenceStore::Save() {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    WriteLocked();
}

}  // namespace Platform
