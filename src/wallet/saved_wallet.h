#pragma once
// The wallet: one account per currency, kept in the save. A first launch starts from the config
// "wallet_defaults"; whether a transaction asks for a save follows its SaveBehaviour.
//
// A currency name the program does not know (a save from a build with more currencies, a typo in
// the config) never fails the load: the account is skipped with an error in the log. A skipped
// saved account is still written back with every save, unchanged, so a build that knows the
// currency again finds the player's balance where it was.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async.h"
#include "platform/di.h"
#include "platform/util.h"
#include "saves/saves.h"
#include "wallet/account.h"
#include "wallet/currencies.h"
#include "wallet/wallet_records.h"

namespace Corvid::Wallet {

class IWallet {
public:
    virtual ~IWallet() = default;
    virtual Currencies::Amount GetAmountOf(const ICurrencyType& currency) const = 0;  // 0 without an account
    // Throws on an overflow; the balance is then unchanged and nothing is announced.
    virtual void Add(const Money& money, const std::string& info) = 0;
    virtual bool CanSpend(const Money& money) const = 0;
    // False, with nothing changed, when the balance is short.
    virtual bool TrySpend(const Money& money, const std::string& info) = 0;
};

// When the balances are there to be shown: they load with the save, during start-up.
class IWalletLoading {
public:
    virtual ~IWalletLoading() = default;
    virtual bool IsLoaded() const = 0;
    // Completes once the balances are loaded (done already if they are).
    virtual Platform::Task<> Loaded() const = 0;
};

class Wallet final : public IWallet, public IWalletLoading, public Saves::SaveableComponent<WalletSave> {
public:
    Wallet(Saves::SaveableDependencies& saves, IAccountFactory& accountFactory, const WalletConfig& config)
        : SaveableComponent(saves), accountFactory(accountFactory), config(config) {}

    Currencies::Amount GetAmountOf(const ICurrencyType& currency) const override;
    void Add(const Money& money, const std::string& info) override;
    bool CanSpend(const Money& money) const override;
    bool TrySpend(const Money& money, const std::string& info) override;

    bool IsLoaded() const override { return loaded.IsDone(); }
    Platform::Task<> Loaded() const override { return loaded.Task(); }

    WalletSave PrepareInitialSave() override;
    void PrepareInitial() override;
    WalletSave Serialize() override;
    void Deserialize(const WalletSave& save, Saves::SaveTime lastSaveTime) override;

private:
    enum class Source { Save, Defaults };

    Account* Find(const ICurrencyType& currency) const;
    Account& GetOrCreate(const ICurrencyType& currency);
    void SaveAfter(TransactionType type);
    void Load(const WalletSave& save, Source source);

    IAccountFactory& accountFactory;  // names in saves and configs become currencies there
    const WalletConfig& config;
    std::vector<std::unique_ptr<Account>> accounts;  // one per currency, in the order they were made
    std::vector<AccountSave> unreadAccounts;         // saved accounts of unknown currencies, kept as read
    Platform::CompletionSource<> loaded;  // completed by the first load, save or defaults
};

}  // namespace Corvid::Wallet
