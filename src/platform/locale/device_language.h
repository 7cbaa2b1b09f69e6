#pragma once
// The device's language. On the desktop it is read from the locale variables of the environment,
// the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as the C library itself
// decides the messages locale; "C" and "POSIX" name no language. The environment is an interface so
// that tests give their own.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/locale/system_language.h"

namespace Platform {

class IEnvironmentVariables {
public:
    virtual ~IEnvironmentVariables() = default;
    virtual std::optional<std::string> Get(const std::string& name) const = 0;  // none when unset
};

// The process's own environment.
class ProcessEnvironment final : public IEnvironmentVariables {
public:
    std::optional<std::string> Get(const std::string& name) const override;
};

// A fixed set of variables: tests, and runs that must not depend on the machine.
class FixedEnvironment final : public IEnvironmentVariables {
public:
    FixedEnvironment(std::map<std::string, std::string> variables = {}) : variables(std::move(variables)) {}  // NOLINT
    std::optional<std::string> Get(const std::string& name) const override;

private:
    std::map<std::string, std::string> variables;
};

class IDeviceLanguage {
public:
    virtual ~IDeviceLanguage() = default;
    virtual SystemLanguage Language() const = 0;
};

// The language of a locale name such as "ru_RU.UTF-8", "pt_BR", "sr_RS@latin" or "zh_TW": its
// language code, with the territory or script telling the two Chinese scripts apart. Unknown for
// "C", "POSIX" and codes the enumeration has no member for.
SystemLanguage LanguageFromLocale(std::string_view locale);

// The messages locale named by `environment`: decided once, when it is made.
class EnvironmentDeviceLanguage final : public IDeviceLanguage {
public:
    explicit EnvironmentDeviceLanguage(const IEnvironmentVariables& environment);
    SystemLanguage Language() const override { return language; }

private:
    SystemLanguage language;
};

}  // namespace Platform
