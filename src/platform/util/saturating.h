#pragma once
// Sums over numbers that came from outside (a save, a config) stop at the type's bounds instead of
// wrapping: a wrapped score or level number is a wrong one, and signed overflow is undefined.

#include <limits>
#include <type_traits>

namespace Platform {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

// `value` + `step`, held within [min, max].
template <class T>
constexpr T SaturatingAdd(T value, T step, T min, T max) {
    T sum = SaturatingAdd(value, step);
    return sum < min ? min : sum > max ? max : sum;
}

}  // namespace Platform
