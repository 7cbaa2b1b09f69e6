/*
 * Keeps one currency's balance and spent total, and announces each change. Add() and Spend() check
 * the currency, compute, store and only then fire the signal, so handlers receive the new figures.
 * An exception from the check or the arithmetic leaves nothing changed and nothing announced.
 */
#include "wallet/account.h"

#include <fmt/format.h>

namespace Corvid::Wallet {

Account::Account(Platform::SignalBus& signalBus, const ICurrencyType& currency, Currencies::Amount amount,
                 Currencies::Amount spent)
    : signalBus(signalBus), currency(currency), amount(amount), spent(spent) {}

void Account::CheckCurrency(const Money& money) const {
    // Compared by address: a currency is its one instance, so an equal name is not enough.
    if (&money.Type() != &currency)
        throw std::invalid_argument(fmt::format("Can not operate with currency of type {0}. Account currency type: {1}",
                                                money.Type().Name(), currency.Name()));
}

void Account::Announce(TransactionType type, Currencies::Amount change, const std::string& info) {
    signalBus.Fire(TransactionCompleted{&currency, amount, spent, Transaction{info, type, change}});
}

void Account::Add(const Money& money, const std::string& info) {
    CheckCurrency(money);
    amount += money.Amount();
    Announce(TransactionType::Received, money.Amount(), info);
}

void Account::Spend(const Money& money, const std::string& info) {
    CheckCurrency(money);
    // The balance is not checked here: spending 150 from 100 leaves -50 and raises `spent` by 150.
    // CanSpent() is the test to make beforehand.
    auto left = amount - money.Amount();  // both computed first: an overflow changes neither
    auto total = spent + money.Amount();
    amount = left;
    spent = total;
    Announce(TransactionType::Spend, -money.Amount(), info);
}

std::unique_ptr<Account> StrangeAccountFactory::Create(const ICurrencyType& currency, Currencies::Amount amount) {
    // `spent` takes its default, zero.
    return std::make_unique<Account>(signalBus, currency, amount);
}

std::unique_ptr<Account> StrangeAccountFactory::Create(const AccountSave& saveModel) {
    return std::make_unique<Account>(signalBus, moneyFactory.TypeOf(saveModel.Type), Currencies::Amount(saveModel.Amount),
                                     Currencies::Amount(saveModel.Spent));
}

}  // namespace Corvid::Wallet
