/*
 * Puts the wallet module together: the money factory and the transaction signal come first, then
 * the services, and the icon set is registered separately when its initializer runs.
 */
#include "wallet/wallet_installer.h"

#include <memory>

#include "platform/log.h"
#include "wallet/account.h"
#include "wallet/backpack.h"
#include "wallet/saved_wallet.h"
#include "wallet/views.h"

namespace Corvid::Wallet {

void WalletInstaller::InstallBindings() {
    Container().Bind<Currencies::MoneyFactory>().FromInstance(currencies.MakeMoneyFactory());
    Container().Resolve<Platform::SignalBus>().DeclareSignal<TransactionCompleted>();

    Container().Bind<IAccountFactory, StrangeAccountFactory>().AsSingle();
    // One Wallet stands behind both interfaces, so IsLoaded speaks of the same balances that
    // GetAmountOf reads.
    Container().Bind<IWallet, IWalletLoading, Wallet>().AsSingle().NonLazy();
    Container().Bind<IBackpack, Backpack>().AsSingle();
    Container().Bind<WalletIconsRegistration>().AsSingle().NonLazy();
}

void WalletInstaller::RegisterComponents(Platform::ComponentRegistry& registry, const ComponentParts&) const {
    RegisterWalletComponents(registry);
}

void WalletIconsRegistration::Initialize() {
    try {
        // Only a load error of the asset is caught here; other exceptions pass through.
        icons.Register<Views::WalletIcons>();
    } catch (const Platform::SettingsLoadError& e) {
        Platform::Log::Error(e.what());
    }
}

}  // namespace Corvid::Wallet
