/*
 * Defines how the wallet looks as JSON, in the save and in the config. Saved accounts go through
 * hand-written to_json and from_json pairs, while the starting balances are described by the
 * config macros and checked by CheckConfig. An account names its currency as plain text, so a
 * record can be read and written without that currency being registered.
 */
#pragma once
// The wallet's records: what it saves, and its starting balances from the config "wallet_defaults".

#include <map>
#include <string>
#include <vector>

#include "configs/configs.h"
#include "saves/saves.h"

namespace Corvid::Wallet {

// One account as the save holds it, its currency by name.
struct AccountSave {
    std::string Type;     // "currency"
    double Amount = 0.0;  // "amount"
    double Spent = 0.0;   // "spent"
};

// The constraint admits any nlohmann basic_json, whatever its object or number types, and keeps
// the template out of overload resolution for everything else.
template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void to_json(Json& json, const AccountSave& value) {
    json = Json::object();
    Saves::Detail::WriteField(json, "currency", value.Type);
    Saves::Detail::WriteField(json, "amount", value.Amount);
    Saves::Detail::WriteField(json, "spent", value.Spent);
}
template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void from_json(const Json& json, AccountSave& value) {
    // The shape is checked before any field is read, so an array or a number in place of an
    // account throws and leaves the value as it was.
    if (!json.is_object()) throw std::invalid_argument("AccountSave must be an object");
    Saves::Detail::ReadField(json, "currency", value.Type);
    Saves::Detail::ReadField(json, "amount", value.Amount);
    Saves::Detail::ReadField(json, "spent", value.Spent);
}

struct WalletSave final : Saves::ISaveComponent {
    static constexpr const char* SaveName = "Wallet";
    std::vector<AccountSave> Accounts;  // "accounts", in account order
};

template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void to_json(Json& json, const WalletSave& value) {
    json = Json::object();
    Saves::Detail::WriteField(json, "accounts", value.Accounts);
}
template <class Json, std::enable_if_t<::nlohmann::detail::is_basic_json<Json>::value, int> = 0>
void from_json(const Json& json, WalletSave& value) {
    if (!json.is_object()) throw std::invalid_argument("WalletSave must be an object");
    Saves::Detail::ReadField(json, "accounts", value.Accounts);
}

enum class WalletSaveBehaviour { DoNotSave = 0, SaveOnlyAfterSpent = 1, AlwaysSave = 2 };
CORVID_CONFIG_ENUM(WalletSaveBehaviour, {WalletSaveBehaviour::DoNotSave, "DoNotSave"},
                   {WalletSaveBehaviour::SaveOnlyAfterSpent, "SaveOnlyAfterSpent"},
                   {WalletSaveBehaviour::AlwaysSave, "AlwaysSave"})

struct WalletDefaults {
    // Without a configured behaviour the wallet's transactions ask for no save.
    WalletSaveBehaviour SaveBehaviour = WalletSaveBehaviour::DoNotSave;
    // Starting amounts are whole numbers, unlike the doubles of a saved account, and the map walks
    // them in name order.
    std::map<std::string, std::int32_t> Currencies;  // "currencies": name -> starting amount, by name
};
CORVID_CONFIG_JSON(WalletDefaults, SaveBehaviour, Currencies)
inline void CheckConfig(const WalletDefaults& d, Configs::ConfigBounds& b) {
    using Limits = Configs::ConfigLimits;
    b.Within("Currencies.Count", d.Currencies.size(), std::size_t{0}, std::size_t{Limits::MaxCount});
    for (auto& [name, amount] : d.Currencies) {
        b.Require(!name.empty(), "Currencies", "has an empty currency name");
        // The amount is widened to 64 bits for the comparison. {"Coins": 50} is checked as
        // "Currencies.Coins" with 0 as its lower limit, so -5 is out of bounds. The excerpt keeps
        // a very long name from flooding the message.
        b.Within("Currencies." + Platform::Excerpt(name, 32), std::int64_t{amount}, std::int64_t{0}, Limits::MaxAmount);
    }
}

struct WalletConfig {
    WalletDefaults Defaults;

    static void DescribeConfig(Configs::ConfigPropertyTable<WalletConfig>& t) {
        t.Json("Defaults", &WalletConfig::Defaults, {.key = "wallet_defaults"});
    }
};

}  // namespace Corvid::Wallet
