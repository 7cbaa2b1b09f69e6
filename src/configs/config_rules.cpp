// The replacement rules and the application version they compare with.

#include "configs/config_cache.h"

#include <charconv>

#include "platform/engine.h"
#include "platform/prefs.h"

namespace Corvid::Configs {

AppVersion VersionProvider::Parse(const std::string& text) {
    AppVersion version;
    if (text.empty()) return version;
    int parts[3] = {0, 0, 0};
    size_t start = 0;
    for (int index = 0; index < 3; ++index) {
        auto dot = text.find('.', start);
        auto piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int value = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // A piece counts only if all of it is a number that fits an int, so "3b" becomes 0 rather
        // than 3.
        parts[index] = (error == std::errc() && end == piece.data() + piece.size() && !piece.empty()) ? value : 0;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return {parts[0], parts[1], parts[2]};
}

VersionProvider::VersionProvider(Platform::PreferenceStore& prefs, const Platform::Application& app) {
    current = Parse(app.version);
    // The stored version must be read before the next line overwrites it, or no update would ever
    // be seen. A first launch counts as new; a downgrade does not, but it stores the lower
    // version.
    isNewVersion = !prefs.HasKey(Key) || current > Parse(prefs.GetString(Key, ""));
    prefs.SetString(Key, app.version);
}

// ---- rules -------------------------------------------------------------------------------------

bool PriorityRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (newConfig.priority > oldConfig.priority) return true;
    if (newConfig.priority < oldConfig.priority) return false;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool EveryTimeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    if (newConfig.type == "every_time") return true;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool ConcreteVersionRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // This type is settled here either way: on a version mismatch the answer is false and the
    // later rules are not asked.
    if (newConfig.type == "concrete_version")
        return versions.ParseVersionString(newConfig.appVersion.value_or("")) == versions.CurrentVersion();
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

bool NewVersionRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    // Outside a new version this type is not refused, only passed on.
    if (newConfig.type == "single_version" && versions.IsNewVersion()) return true;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

// Missing and unknown types share the lowest rank, so a value of any known type replaces them.
int TypeRule::Rank(const std::optional<std::string>& type) {
    if (!type) return 0;
    if (*type == "forever") return 1;
    if (*type == "single_version") return 2;
    if (*type == "concrete_version") return 3;
    if (*type == "every_time") return 4;
    return 0;
}

bool TypeRule::ShouldReplace(const ConfigMeta& oldConfig, const ConfigMeta& newConfig) const {
    int oldRank = Rank(oldConfig.type), newRank = Rank(newConfig.type);
    if (oldRank < newRank) return true;
    if (oldRank > newRank) return false;
    return ConfigRule::ShouldReplace(oldConfig, newConfig);
}

// Built from the last rule to the first, because each one takes ownership of its successor.
// Priority is asked first, so an "every_time" value of lower priority still does not replace the
// old one; type rank decides last.
std::unique_ptr<IConfigRule> BuildRuleChain(const IVersionProvider& versions) {
    auto type = std::make_unique<TypeRule>();
    auto newVersion = std::make_unique<NewVersionRule>(versions, std::move(type));
    auto concrete = std::make_unique<ConcreteVersionRule>(versions, std::move(newVersion));
    auto everyTime = std::make_unique<EveryTimeRule>(std::move(concrete));
    return std::make_unique<PriorityRule>(std::move(everyTime));
}

}  // namespace Corvid::Configs
