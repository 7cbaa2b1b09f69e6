/*
 * Collects amounts in a list keyed by currency address. Add() and TrySpend() change an entry found
 * through Stored(), then raise onUpdate with the new amount. Refresh() empties the list and can
 * pour it into the wallet.
 */
#include "wallet/backpack.h"

namespace Corvid::Wallet {

Currencies::Amount& Backpack::Stored(const ICurrencyType& currency) {
    for (auto& [type, amount] : accounts)
        if (type == &currency) return amount;
    // Even a query adds a zero entry for a new currency, so GetContent() can include zeros. The
    // returned reference lasts only until the list grows or is cleared.
    return accounts.emplace_back(&currency, Currencies::Amount()).second;
}

Currencies::Amount Backpack::GetAmountOf(const ICurrencyType& currency) { return Stored(currency); }

void Backpack::Add(const Money& money) {
    auto& stored = Stored(money.Type());
    stored += money.Amount();
    onUpdate.Invoke(Money(stored, money.Type()));
}

bool Backpack::HasAmountOf(const Money& money) { return Stored(money.Type()) >= money.Amount(); }

bool Backpack::TrySpend(const Money& money) {
    auto& stored = Stored(money.Type());
    if (!(stored >= money.Amount())) return false;
    stored -= money.Amount();
    onUpdate.Invoke(Money(stored, money.Type()));
    return true;
}

std::vector<Money> Backpack::GetContent() const {
    std::vector<Money> content;
    content.reserve(accounts.size());
    for (auto& [type, amount] : accounts) content.emplace_back(amount, *type);
    return content;
}

std::vector<Money> Backpack::Refresh(bool applyContents) {
    auto content = GetContent();
    // Emptied before the wallet and listeners run, so anything they add back is kept.
    accounts.clear();
    // Dropped contents raise no onUpdate.
    if (applyContents)
        for (auto& money : content) {
            wallet.Add(money, Info);
            onUpdate.Invoke(Money(0, money.Type()));
        }
    return content;
}

}  // namespace Corvid::Wallet
