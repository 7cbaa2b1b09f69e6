#pragma once
// Class names for log texts: "LoadLevelCommand", not a mangled or namespaced name.

#include <string>
#include <typeinfo>

namespace Platform {

std::string DemangledName(const std::type_info& type);  // "Orvane::Splotter::LoadLevelCommand"
std::string ShortName(const std::type_info& type);      // "LoadLevelCommand"

template <class T>
std::string TypeName() {
    return ShortName(typeid(T));
}

}  // namespace Platform
