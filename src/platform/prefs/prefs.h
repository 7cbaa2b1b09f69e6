#pragma once
// The key-value preference store: small user switches and markers kept between launches.
//
// One JSON object in "prefs.json" under the persistent data folder. Every change is written at once,
// atomically (a fresh temporary file beside it, flushed to disk, then renamed over the old file), so
// a crash leaves either the old store or the new one, never half of each. A file that cannot be read
// or parsed — not a regular file, over MaxPreferenceFileBytes, nested too deep, not a JSON object —
// is logged and the store starts empty; it is not an error for the caller. A store that would grow
// past the cap is not written, so the file on disk always reads back.
//
// Values are kept as JSON: texts as strings, integers as numbers. Getting an integer from a text that
// holds a number (or the other way round) converts; anything else gives the default.
//
// The engine owns the program's store (Engine::Prefs()); installers bind that instance so classes
// receive it by injection. Tests build their own over a temporary folder.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

inline constexpr std::size_t MaxPreferenceFileBytes = 4u << 20;  // switches and markers take a few hundred

// The store's object from the text of a preference file; throws std::runtime_error saying why not.
nlohmann::json ParsePreferenceText(std::string_view text);

class PreferenceStore {
public:
    // Reads `folder`/prefs.json lazily on first use (and clears stale temporary files of it); the
    // folder is created on the first write.
    explicit PreferenceStore(std::filesystem::path folder);
    ~PreferenceStore();

    bool HasKey(const std::string& key);
    std::string GetString(const std::string& key, const std::string& defaultValue = {});
    void SetString(const std::string& key, const std::string& value);
    int GetInt(const std::string& key, int defaultValue = 0);
    void SetInt(const std::string& key, int value);
    // Any finite number reads as a float (an integer too); anything else gives the default.
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the store now (changes are already written as they happen; this forces a rewrite).
    void Save();

    const std::filesystem::path& FilePath() const { return file; }

private:
    void EnsureLoaded();
    void WriteLocked();

    std::filesystem::path file;       // folder/prefs.json
    std::unique_ptr<nlohmann::json> values;  // always an object; held apart so users need not parse JSON
    bool loaded = false;
    std::mutex mutex;                 // saves may touch the store from its worker
};

}  // namespace Platform
