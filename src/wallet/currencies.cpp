/*
 * Keeps the registered currencies in two indexes, by class and by name, which Add() fills
 * together. TypeOf() searches the names, while Create() searches the classes and accepts only the
 * registered instance. Both report a miss through ThrowNotFound().
 */
#include "wallet/currencies.h"

#include <fmt/format.h>

namespace Corvid::Currencies {

void MoneyFactory::Add(std::type_index type, const ICurrencyType& instance) {
    if (currencies.contains(type)) return;
    auto name = instance.Name();
    // Checked before either index changes, so a refused currency is left out of both.
    for (auto& [registered, currency] : currenciesByName)
        if (registered == name) throw std::invalid_argument(fmt::format("A currency named \"{0}\" is already registered", name));
    currencies.emplace(type, &instance);
    currenciesByName.emplace_back(std::move(name), &instance);
}

void MoneyFactory::ThrowNotFound() const {
    std::string names;
    for (auto& [name, currency] : currenciesByName) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    throw CurrencyNotFound("No such currency found. Try these: " + names + ", or add new currency using Register method.");
}

const ICurrencyType& MoneyFactory::TypeOf(const std::string& typeName) const {
    for (auto& [name, currency] : currenciesByName)
        if (name == typeName) return *currency;
    ThrowNotFound();
}

Money MoneyFactory::Create(const ICurrencyType& currency, Amount amount) const {
    // typeid of a polymorphic reference gives the object's actual class, the key that Register()
    // used.
    auto found = currencies.find(typeid(currency));
    if (found == currencies.end()) ThrowNotFound();
    // A second object of a registered class is refused, because accounts and the backpack tell
    // currencies apart by address.
    if (found->second != &currency)
        throw std::invalid_argument("You should only use the reference to ICurrencyType provided by SingleInstance property.");
    return Money(amount, currency);
}

}  // namespace Corvid::Currencies
