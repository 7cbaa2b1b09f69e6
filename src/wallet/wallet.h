#pragma once
// Wallet: the player's amounts of in-game currencies, one account per currency, kept in the save.
//
//   struct Coins final : Corvid::Currencies::CurrencyType<Coins> {
//       std::string Name() const override { return "Coins"; }
//   };
//   // The program lists its currencies once, with the module:
//   modules.Add([] { return std::make_unique<WalletInstaller>(CurrencyList().Add<Coins>()); });
//
//   // Anyone with an IWallet:
//   wallet.Add(money.Create(Coins::Instance(), 100), "Level reward");
//   if (wallet.TrySpend(money.Create(Coins::Instance(), 250), "Skin")) { ... }
//
// Every change fires TransactionCompleted. The balances load with the save; a first launch starts
// from the config "wallet_defaults" ({"SaveBehaviour": "AlwaysSave", "currencies": {"Coins": 50}}),
// whose SaveBehaviour says which transactions ask for a save. Amounts are finite doubles: an
// arithmetic overflow throws instead of storing an infinity. Views: RegisterWalletComponents.
//
// A currency name nobody registered never fails the load: it is logged, skipped, and its saved account
// is written back unchanged for a build that knows it.

#include "wallet/account.h"
#include "wallet/amount.h"
#include "wallet/currencies.h"
#include "wallet/saved_wallet.h"
#include "wallet/wallet_installer.h"
#include "wallet/wallet_records.h"
