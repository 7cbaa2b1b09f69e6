/*
 * Answers class lookups from the bridge's map, handing out each known class as a handle of its
 * own.
 */
#include "platform/services/android_system.h"

namespace Platform {
namespace {

class KnownClass final : public IAndroidClass {
public:
    // Holds its own copy of the fields, so a handle outlives the bridge and does not see values
    // set after it was found.
    explicit KnownClass(std::map<std::string, int> fields) : fields(std::move(fields)) {}
    std::optional<int> GetStaticInt(const std::string& field) const override {
        auto found = fields.find(field);
        if (found == fields.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, int> fields;
};

}  // namespace

std::unique_ptr<IAndroidClass> AndroidSystemBridge::FindClass(const std::string& className) const {
    auto found = classes.find(className);
    if (found == classes.end()) return nullptr;
    return std::make_unique<KnownClass>(found->second);
}

}  // namespace Platform
