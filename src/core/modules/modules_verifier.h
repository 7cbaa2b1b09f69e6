#pragma once
// Asks every module to check its own set-up and prints what failed, in one of two log formats.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/modules/module_searcher.h"

namespace Corvid {

using TextSink = std::function<void(const std::string&)>;

// Where module errors go: the engine log, or build-server service messages on standard output.
class FormatExtensions {
public:
    static TextSink GetLogMethod(LogFormat format);
    static TextSink GetErrorLogMethod(LogFormat format);
    static std::string EscapeTeamCity(const std::string& text);
};

class ModulesVerifier {
public:
    explicit ModulesVerifier(ModuleList modules) : modules(std::move(modules)) {}

    bool Verify();
    bool AreModulesValid() const { return invalidModules.empty(); }
    void PrintErrors(LogFormat format) const;
    const std::vector<std::pair<std::string, std::vector<std::string>>>& InvalidModules() const { return invalidModules; }

private:
    ModuleList modules;
    std::vector<std::pair<std::string, std::vector<std::string>>> invalidModules;  // name -> errors, first-seen order
};

}  // namespace Corvid
