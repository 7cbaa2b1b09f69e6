#pragma once
// "Corvid.Wallet": the wallet, the backpack, the account factory, the money factory with the
// program's currencies, the TransactionCompleted signal and the wallet's icon set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/di.h"
#include "ui/ui.h"
#include "wallet/currencies.h"

namespace Corvid::Wallet {

// The currencies of a program, registered on the money factory as the module installs, before any
// save or config names one.
class CurrencyList {
public:
    template <class T>
    CurrencyList& Add() {
        registrations.push_back([](Currencies::MoneyFactory& factory) { factory.Register<T>(); });
        return *this;
    }
    void RegisterOn(Currencies::MoneyFactory& factory) const {
        for (auto& registration : registrations) registration(factory);
    }
    // A money factory that knows every currency of the list.
    std::shared_ptr<Currencies::MoneyFactory> MakeMoneyFactory() const {
        auto factory = std::make_shared<Currencies::MoneyFactory>();
        RegisterOn(*factory);
        return factory;
    }

private:
    std::vector<std::function<void(Currencies::MoneyFactory&)>> registrations;
};

class WalletInstaller final : public ModuleInstaller {
public:
    WalletInstaller() = default;
    explicit WalletInstaller(CurrencyList currencies) : currencies(std::move(currencies)) {}

    std::string Name() const override { return "Corvid.Wallet"; }
    void InstallBindings() override;
    // RegisterWalletComponents.
    void RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts& parts) const override;

private:
    CurrencyList currencies;
};

// Puts the wallet's icon set into the icon registry when the container starts. A missing or broken
// asset is logged; the wallet works without icons.
class WalletIconsRegistration final : public Platform::IInitializable {
public:
    explicit WalletIconsRegistration(Orvane::Ui::Icons& icons) : icons(icons) {}
    void Initialize() override;

private:
    Orvane::Ui::Icons& icons;
};

}  // namespace Corvid::Wallet
