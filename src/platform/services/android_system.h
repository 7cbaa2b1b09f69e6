#pragma once
// The bridge to Android system classes: a class is looked up by its name, its static fields read,
// and its handle released when the caller lets it go. The engine has no Android here, so the stand-in
// knows only what it is given (a test, or a setting) and finds no class otherwise.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class IAndroidClass {
public:
    virtual ~IAndroidClass() = default;  // releases the class handle
    virtual std::optional<int> GetStaticInt(const std::string& field) const = 0;  // none: no such field
};

class IAndroidSystemClasses {
public:
    virtual ~IAndroidSystemClasses() = default;
    virtual std::unique_ptr<IAndroidClass> FindClass(const std::string& className) const = 0;  // none: cannot be read
};

// The desktop stand-in: the classes it has been given a static field of, nothing else.
class AndroidSystemBridge final : public IAndroidSystemClasses {
public:
    static constexpr const char* BuildVersionClass = "android.os.Build$VERSION";
    static constexpr const char* SdkIntField = "SDK_INT";

    void SetStaticInt(const std::string& className, const std::string& field, int value) { classes[className][field] = value; }
    // The device's API level, as "android.os.Build$VERSION" reports it in "SDK_INT".
    void SetApiLevel(int level) { SetStaticInt(BuildVersionClass, SdkIntField, level); }

    std::unique_ptr<IAndroidClass> FindClass(const std::string& className) const override;

private:
    std::map<std::string, std::map<std::string, int>> classes;
};

}  // namespace Platform
