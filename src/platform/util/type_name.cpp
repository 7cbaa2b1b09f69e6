/*
 * Turns a runtime type into readable text: the ABI demangler supplies the full name, and the short
 * form strips the namespaces from it, also inside template arguments.
 */
#include "platform/util/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it; when it fails, the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortName(const std::type_info& type) {
    auto full = DemangledName(type);
    for (std::string anonymous = "(anonymous namespace)::"; full.find(anonymous) != std::string::npos;)
        full.erase(full.find(anonymous), anonymous.size());
    // Drop namespaces but keep template arguments whole: "A::SignalWrapper<B::GameSceneLoaded>" -> "SignalWrapper<GameSceneLoaded>".
    std::string out;
    std::string segment;
    for (char c : full) {
        segment.push_back(c);
        // For "A::X<B::Y>", "A::" is dropped, "X<" is kept, "B::" is dropped and "Y>" is kept.
        if (segment.size() >= 2 && segment.ends_with("::")) {
            segment.clear();
        } else if (c == '<' || c == ',' || c == ' ' || c == '>') {
            out += segment;
            segment.clear();
        }
    }
    return out + segment;
}

}  // namespace Platform
