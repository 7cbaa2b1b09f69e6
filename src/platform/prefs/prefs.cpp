#include "platform/prefs/prefs.h"

#include <fstream>
#include <sstream>

#include "platform/log/log.h"
#include "platform/prefs/atomic_file.h"

namespace Platform {

PreferenceStore::PreferenceStore(std::filesystem::path folder) : file(std::move(folder) / "prefs.json") {}

void PreferenceStore::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    values = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Preference file " + file.string() + " is unreadable; starting with no preferences");
        return;
    }
    values = std::move(parsed);
}

void PreferenceStore::WriteLocked() {
    try {
        WriteFileAtomically(file, values.dump(2));
    } catch (const std::exception& e) {
        Log::Error(std::string("Preferences not saved: ") + e.what());
    }
}

bool PreferenceStore::HasKey(const std::string& key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    return values.contains(key);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return defaultValue;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it != values.end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
    values[key] = value;
    WriteLocked();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (it->is_number_integer()) {
        auto v = it->get<long long>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
        return defaultValue;
    }
    if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        try {
            size_t used = 0;
            int v = std::stoi(text, &used);
            if (used == text.size()) return v;
        } catch (const std::exception&) {
        }
    }
    return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = values.find(key);
    if (it != values.end() && it->is_number_integer() && it->get<long long>() == value) return;
    values[key] = value;
    WriteLocked();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (values.erase(key) > 0) WriteLocked();
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (values.empty()) return;
    values = nlohmann::json::object();
    WriteLocked();
}

void PreferenceStore::Save() {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    WriteLocked();
}

}  // namespace Platform
