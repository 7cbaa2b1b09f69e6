#pragma once
// Accounts: the balance and the total spent of one currency. Every change is announced on the signal
// bus as a TransactionCompleted.

#include <memory>
#include <string>

#include "platform/di.h"
#include "wallet/currencies.h"
#include "wallet/wallet_records.h"

namespace Corvid::Wallet {

using Currencies::Amount;
using Currencies::ICurrencyType;
using Currencies::Money;

enum class TransactionType { Received = 0, Spend = 1 };

struct Transaction {
    std::string Info;
    TransactionType Type = TransactionType::Received;
    Currencies::Amount Amount;  // negative for a spend
};

// Fired after every change of an account.
struct TransactionCompleted {
    const ICurrencyType* Type = nullptr;  // the account's currency
    Currencies::Amount Value;             // its new balance
    Currencies::Amount TotalSpent;
    Corvid::Wallet::Transaction Transaction;
};

class Account {
public:
    Account(Platform::SignalBus& signalBus, const ICurrencyType& currency, Currencies::Amount amount,
            Currencies::Amount spent = {});

    const ICurrencyType& Currency() const { return currency; }
    Currencies::Amount Amount() const { return amount; }
    Currencies::Amount Spent() const { return spent; }

    // Both throw on money of another currency and on an overflow, with the account unchanged.
    void Add(const Money& money, const std::string& info);
    void Spend(const Money& money, const std::string& info);
    bool CanSpent(Currencies::Amount value) const { return value <= amount; }
    AccountSave ToSave() const { return {currency.Name(), amount.Value(), spent.Value()}; }

private:
    void CheckCurrency(const Money& money) const;
    void Announce(TransactionType type, Currencies::Amount change, const std::string& info);

    Platform::SignalBus& signalBus;
    const ICurrencyType& currency;
    Currencies::Amount amount;
    Currencies::Amount spent;
};

class IAccountFactory {
public:
    virtual ~IAccountFactory() = default;
    virtual std::unique_ptr<Account> Create(const ICurrencyType& currency, Currencies::Amount amount) = 0;
    // Throws CurrencyNotFound for a currency name nobody registered, std::invalid_argument for an
    // amount that is not a finite number.
    virtual std::unique_ptr<Account> Create(const AccountSave& saveModel) = 0;
};

class StrangeAccountFactory final : public IAccountFactory {
public:
    StrangeAccountFactory(Platform::SignalBus& signalBus, Currencies::MoneyFactory& moneyFactory)
        : signalBus(signalBus), moneyFactory(moneyFactory) {}

    std::unique_ptr<Account> Create(const ICurrencyType& currency, Currencies::Amount amount) override;
    std::unique_ptr<Account> Create(const AccountSave& saveModel) override;

private:
    Platform::SignalBus& signalBus;
    Currencies::MoneyFactory& moneyFactory;
};

}  // namespace Corvid::Wallet
