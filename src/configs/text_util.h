#pragma once
// Small text helpers of the configs module.

#include <string>
#include <string_view>
#include <vector>

namespace Corvid::Configs {

std::string ToLowerInvariant(std::string_view text);  // ASCII letters only, like the invariant culture for keys
std::string Trim(std::string_view text);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace Corvid::Configs
