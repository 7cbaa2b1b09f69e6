#pragma once
// Amount: how much of a currency, as a double. Every amount is a finite number: building one from a
// NaN or an infinity throws std::invalid_argument, and a sum or difference that leaves the range of
// doubles throws std::overflow_error instead of turning into an infinity. So a balance never
// overflows silently, and a balance that cannot change stays as it was.

#include <compare>
#include <cstdint>
#include <string>

namespace Corvid::Currencies {

class Amount {
public:
    constexpr Amount() = default;
    // Implicit, so that a price reads as a number: wallet.CanSpend(factory.Create(coins, 250)).
    Amount(std::int32_t value) : Amount(static_cast<double>(value)) {}
    Amount(double value);

    double Value() const { return value; }

    Amount operator+(Amount other) const;
    Amount operator-(Amount other) const;
    Amount operator-() const { return Amount(-value); }
    Amount& operator+=(Amount other) { return *this = *this + other; }
    Amount& operator-=(Amount other) { return *this = *this - other; }

    // The comparisons follow the total order of doubles (-0 sorts before +0); equality is plain
    // double equality (-0 equals +0).
    std::strong_ordering operator<=>(const Amount& other) const;
    bool operator<=(const Amount& other) const { return (*this <=> other) <= 0; }
    bool operator>=(const Amount& other) const { return (*this <=> other) >= 0; }
    bool operator==(const Amount& other) const { return value == other.value; }

    // The compact text players see: below 1000 the whole part ("999", "-5"); from 1000 on, thousands
    // with two decimals and a suffix ("1.50k", "1.23M", … "Gg"), and "Infinity" past the last suffix.
    // Decimals use a point, whatever the process locale.
    std::string ToString() const;

private:
    double value = 0.0;
};

}  // namespace Corvid::Currencies
