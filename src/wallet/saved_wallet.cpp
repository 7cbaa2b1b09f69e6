/*
 * Keeps one account per currency, changes balances through Add and TrySpend, and converts the
 * whole set to and from a save. Starting amounts and saved ones both go through Load, which
 * replaces every account at once. Saved entries that cannot be read are held aside there, and
 * Serialize writes them back.
 */
#include "wallet/saved_wallet.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log.h"

namespace Corvid::Wallet {

Account* Wallet::Find(const ICurrencyType& currency) const {
    // Compares addresses, not names: a currency is its single instance.
    for (auto& account : accounts)
        if (&account->Currency() == &currency) return account.get();
    return nullptr;
}

Account& Wallet::GetOrCreate(const ICurrencyType& currency) {
    if (auto* account = Find(currency)) return *account;
    // The vector holds pointers, so the returned reference stays valid when later accounts make it
    // grow.
    return *accounts.emplace_back(accountFactory.Create(currency, 0));
}

Currencies::Amount Wallet::GetAmountOf(const ICurrencyType& currency) const {
    auto* account = Find(currency);
    // A currency without an account reads as zero, and asking does not create one.
    return account ? account->Amount() : Currencies::Amount();
}

void Wallet::Add(const Money& money, const std::string& info) {
    // If the account throws, on overflow for instance, the save below is not scheduled.
    GetOrCreate(money.Type()).Add(money, info);
    SaveAfter(TransactionType::Received);
}

bool Wallet::CanSpend(const Money& money) const { return GetAmountOf(money.Type()) >= money.Amount(); }

bool Wallet::TrySpend(const Money& money, const std::string& info) {
    auto& account = GetOrCreate(money.Type());
    // An exact balance is enough: 250 covers a price of 250 and leaves 0. A refusal changes no
    // balance and schedules no save.
    if (!account.CanSpent(money.Amount())) return false;
    account.Spend(money, info);
    SaveAfter(TransactionType::Spend);
    return true;
}

void Wallet::SaveAfter(TransactionType type) {
    switch (config.Defaults.SaveBehaviour) {
        case WalletSaveBehaviour::AlwaysSave: ScheduleSave(); break;
        case WalletSaveBehaviour::SaveOnlyAfterSpent:
            // An Add under this setting stays in memory until some later save, which writes all
            // accounts and so includes it.
            if (type == TransactionType::Spend) ScheduleSave();
            break;
        case WalletSaveBehaviour::DoNotSave: break;  // written with any other component's save
    }
}

WalletSave Wallet::PrepareInitialSave() {
    WalletSave save;
    for (auto& [name, amount] : config.Defaults.Currencies) save.Accounts.push_back({name, static_cast<double>(amount), 0.0});
    return save;
}

void Wallet::PrepareInitial() { Load(PrepareInitialSave(), Source::Defaults); }

void Wallet::Deserialize(const WalletSave& save, Saves::SaveTime) { Load(save, Source::Save); }

// The new accounts are built aside and replace the old ones only when all are read.
void Wallet::Load(const WalletSave& save, Source source) {
    std::vector<std::unique_ptr<Account>> read;
    std::vector<AccountSave> unread;
    for (auto& model : save.Accounts) {
        std::unique_ptr<Account> account;
        try {
            // A failure costs only its own entry; the loop goes on with the others.
            account = accountFactory.Create(model);
        } catch (const std::exception& e) {
            if (source == Source::Save) {
                Platform::Log::Error(fmt::format("Wallet: the saved account \"{0}\" is skipped and kept as saved: {1}",
                                                 model.Type, e.what()));
                unread.push_back(model);
            } else {
                Platform::Log::Error(fmt::format("Wallet: the starting amount of \"{0}\" in \"wallet_defaults\" is skipped: {1}",
                                                 model.Type, e.what()));
            }
            continue;
        }
        // Coins 10 followed by Coins 25 gives one account of 25, in the position of the first.
        auto same = std::find_if(read.begin(), read.end(), [&](auto& a) { return &a->Currency() == &account->Currency(); });
        if (same != read.end()) *same = std::move(account);  // a later entry of a currency replaces an earlier one
        else read.push_back(std::move(account));
    }
    accounts = std::move(read);
    unreadAccounts = std::move(unread);
    // Comes after both lists are in place, so whoever waits for it finds the new accounts.
    loaded.TrySetResult();
}

WalletSave Wallet::Serialize() {
    WalletSave save;
    for (auto& account : accounts) save.Accounts.push_back(account->ToSave());
    // An unread entry has a name but no currency instance, hence the match by name. Without this
    // pass, saving while a currency is unregistered would lose its stored balance.
    for (auto& kept : unreadAccounts) {
        // A currency registered since the load has an account of its own now, which is the one written.
        bool live = std::any_of(accounts.begin(), accounts.end(), [&](auto& a) { return a->Currency().Name() == kept.Type; });
        if (!live) save.Accounts.push_back(kept);
    }
    return save;
}

}  // namespace Corvid::Wallet
