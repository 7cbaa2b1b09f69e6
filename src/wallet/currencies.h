#pragma once
// Currencies and money. A currency is a class with one instance, its identity; money is an amount of
// one currency. The money factory knows the currencies the program registered, by class and by name,
// and is where names from outside (a save, a config, an authored view) become currencies.
//
//   struct Coins final : Corvid::Currencies::CurrencyType<Coins> {
//       std::string Name() const override { return "Coins"; }
//   };
//   factory.Register<Coins>();
//   Money price = factory.Create(Coins::Instance(), 250);

#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "wallet/amount.h"

namespace Corvid::Currencies {

class ICurrencyType {
public:
    ICurrencyType() = default;
    ICurrencyType(const ICurrencyType&) = delete;  // a currency is its one instance
    ICurrencyType& operator=(const ICurrencyType&) = delete;
    virtual ~ICurrencyType() = default;

    virtual std::string Name() const = 0;
};

// Base of a currency class T. Instance() is its one instance, made on first use; it holds nothing
// but its name, so sharing it across the process shares no state.
template <class T>
class CurrencyType : public ICurrencyType {
public:
    static const T& Instance() {
        static const T instance;
        return instance;
    }
};

class UnknownCurrency final : public CurrencyType<UnknownCurrency> {
public:
    std::string Name() const override { return "Unknown"; }
};

class Money {
public:
    Money(Currencies::Amount amount, const ICurrencyType& type) : moneyAmount(amount), type(&type) {}

    Currencies::Amount Amount() const { return moneyAmount; }
    const ICurrencyType& Type() const { return *type; }

private:
    Currencies::Amount moneyAmount;
    const ICurrencyType* type;  // never null
};

// Anything that can be bought.
class IHasPrice {
public:
    virtual ~IHasPrice() = default;
    virtual Money Price() const = 0;
};

// A currency name that no registered currency has.
class CurrencyNotFound : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class MoneyFactory {
public:
    // Makes T's instance known under its class and its name. Registering a class again does nothing;
    // a second class under a name already taken throws std::invalid_argument.
    template <class T>
    const T& Register() {
        static_assert(std::is_base_of_v<CurrencyType<T>, T>, "A currency derives from CurrencyType<itself>");
        const T& instance = T::Instance();
        Add(typeid(T), instance);
        return instance;
    }

    // The registered currency of that name; CurrencyNotFound lists the registered ones.
    const ICurrencyType& TypeOf(const std::string& typeName) const;
    // Money of a registered currency; its instance must be the registered one.
    Money Create(const ICurrencyType& currency, Amount amount) const;

private:
    void Add(std::type_index type, const ICurrencyType& instance);
    [[noreturn]] void ThrowNotFound() const;

    std::map<std::type_index, const ICurrencyType*> currencies;
    std::vector<std::pair<std::string, const ICurrencyType*>> currenciesByName;  // in registration order
};

}  // namespace Corvid::Currencies
