#pragma once
// What the wallet shows: a balance that counts to its new value, a price coloured by whether the
// wallet can pay it, and the currencies' icons.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "wallet/saved_wallet.h"

namespace Corvid::Wallet::Views {

// The balance of one currency. It shows the balance once the wallet has loaded; after each
// transaction of its currency the number counts from the shown balance to the new one.
class CurrencyIndicator final : public Platform::Component, public Platform::InjectedByMethod<CurrencyIndicator> {
public:
    static constexpr float CountSeconds = 0.2f;

    std::string currencyName;                // authored
    Platform::Text* counter = nullptr;       // authored
    Currencies::Amount value;                // the balance last announced

    void Inject(IWallet& wallet, IWalletLoading& loading, const Currencies::MoneyFactory& money, Platform::SignalBus& bus,
                Platform::TweenFactory& tweens);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Task<> BeginOnceLoaded(Platform::Lifetime::Token alive);
    void Begin();
    void OnTransaction(const TransactionCompleted& transaction);
    void Show(Currencies::Amount amount);

    IWallet* wallet = nullptr;
    IWalletLoading* loading = nullptr;
    const Currencies::MoneyFactory* moneyFactory = nullptr;
    Platform::SignalBus* signalBus = nullptr;
    Platform::TweenFactory* tweens = nullptr;
    const ICurrencyType* currency = nullptr;  // once begun
    Platform::Connection transactions;
    Platform::Lifetime lifetime;  // last: a load that comes after the view has gone begins nothing
};

// A price: the text of the IHasPrice component on its object followed by "$", green while the
// wallet can pay it and red otherwise, updated every frame.
class PriceIndicator final : public Platform::Component, public Platform::InjectedByMethod<PriceIndicator> {
public:
    static constexpr glm::vec4 Affordable{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 TooDear{1.0f, 0.0f, 0.0f, 1.0f};

    Platform::Text* text = nullptr;  // authored

    void Inject(IWallet& wallet) { this->wallet = &wallet; }

protected:
    void Start() override;
    void Update() override;

private:
    IWallet* wallet = nullptr;
    const Currencies::IHasPrice* price = nullptr;  // found when it starts
};

struct TypedIcon {
    std::string type;  // the currency's name
    std::string icon;  // sprite path
};

// The icon set of the currencies, "Ui/Icons/WalletIcons".
struct WalletIcons final : Platform::SettingsAsset {
    std::vector<TypedIcon> icons;

    // The icon of the first entry of the currency's name; none throws std::out_of_range.
    const std::string& IconByType(const ICurrencyType& type) const;
};
void from_json(const nlohmann::json& j, TypedIcon& icon);
void from_json(const nlohmann::json& j, WalletIcons& icons);

}  // namespace Corvid::Wallet::Views

namespace Corvid::Wallet {

// "CurrencyIndicator" and "PriceIndicator", for scenes and templates to name.
void RegisterWalletComponents(Platform::ComponentRegistry& registry);

}  // namespace Corvid::Wallet
