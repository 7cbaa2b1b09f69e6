#pragma once
// The backpack: amounts collected for a while (during a level, say), in memory only, until they are
// poured into the wallet or dropped.

#include <string>
#include <utility>
#include <vector>

#include "platform/util.h"
#include "wallet/saved_wallet.h"

namespace Corvid::Wallet {

class IBackpack {
public:
    virtual ~IBackpack() = default;
    virtual void Add(const Money& money) = 0;
    virtual Currencies::Amount GetAmountOf(const ICurrencyType& currency) = 0;
    virtual bool HasAmountOf(const Money& money) = 0;
    virtual bool TrySpend(const Money& money) = 0;
    virtual std::vector<Money> GetContent() const = 0;
    // Empties the backpack and returns what it held; with `applyContents` that goes into the wallet.
    virtual std::vector<Money> Refresh(bool applyContents) = 0;
    virtual Platform::Sink<Money> OnUpdate() = 0;  // a currency's new amount
};

class Backpack final : public IBackpack {
public:
    static constexpr const char* Info = "Backpack";  // the wallet transactions of a refresh

    explicit Backpack(IWallet& wallet) : wallet(wallet) {}

    void Add(const Money& money) override;
    Currencies::Amount GetAmountOf(const ICurrencyType& currency) override;
    bool HasAmountOf(const Money& money) override;
    bool TrySpend(const Money& money) override;
    std::vector<Money> GetContent() const override;
    std::vector<Money> Refresh(bool applyContents) override;
    Platform::Sink<Money> OnUpdate() override { return onUpdate; }

private:
    Currencies::Amount& Stored(const ICurrencyType& currency);

    IWallet& wallet;
    std::vector<std::pair<const ICurrencyType*, Currencies::Amount>> accounts;  // in the order first met
    Platform::Event<Money> onUpdate;
};

}  // namespace Corvid::Wallet
