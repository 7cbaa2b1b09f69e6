/*
 * Connects the wallet to what is on screen. A balance view gets its services by injection, waits
 * for the wallet to load, then resolves its currency, subscribes to transactions and shows the
 * balance; after that, transactions of its currency start a short count. A price view holds no
 * subscription and asks the wallet again every frame. The icon set is filled from JSON and
 * searched by currency name.
 */
#include "wallet/views.h"

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/tween.h"

namespace Corvid::Wallet::Views {

void CurrencyIndicator::Inject(IWallet& wallet, IWalletLoading& loading, const Currencies::MoneyFactory& money,
                               Platform::SignalBus& bus, Platform::TweenFactory& tweenFactory) {
    this->wallet = &wallet;
    this->loading = &loading;
    moneyFactory = &money;
    signalBus = &bus;
    tweens = &tweenFactory;
}

void CurrencyIndicator::Start() { BeginOnceLoaded(lifetime.Guard()); }

// The token travels by value, so it lives in the coroutine and not in the view. If the load
// finishes after OnDestroy has ended the lifetime, the token stops Begin from touching a view that
// is gone.
Platform::Task<> CurrencyIndicator::BeginOnceLoaded(Platform::Lifetime::Token alive) {
    co_await loading->Loaded();
    if (alive.Alive()) Begin();
}

// An authored name that no currency has is the view's own fault: logged, and the view stays as it is.
void CurrencyIndicator::Begin() {
    try {
        currency = &moneyFactory->TypeOf(currencyName);
    } catch (const Currencies::CurrencyNotFound& e) {
        Platform::Log::Error(fmt::format("CurrencyIndicator on {0}: {1}", Owner().Name(), e.what()));
        return;
    }
    transactions = signalBus->Subscribe<TransactionCompleted>([this](const TransactionCompleted& t) { OnTransaction(t); });
    value = wallet->GetAmountOf(*currency);
    Show(value);
}

void CurrencyIndicator::OnTransaction(const TransactionCompleted& transaction) {
    // This compares addresses, not names, so it relies on each currency being one shared object.
    if (transaction.Type != currency) return;
    tweens->Kill(Owner());
    auto target = transaction.Value;
    auto count = tweens->To<double>(nullptr, [this](const double& shown) { Show(shown); }, target.Value(), CountSeconds);
    // The count starts at the last announced balance: with 100 stored and 150 announced it runs
    // from 100 to 150, and 150 is stored at once for the next one.
    count->From(value.Value());
    // The last text comes from the announced amount itself, not from the tween's final double.
    count->SetEase(Platform::Ease::OutCubic)->SetLink(Owner())->OnComplete([this, target] { Show(target); });
    value = target;
}

void CurrencyIndicator::Show(Currencies::Amount amount) {
    if (counter) counter->text = amount.ToString();
}

void CurrencyIndicator::OnDestroy() {
    lifetime.End();
    transactions.Disconnect();
}

void PriceIndicator::Start() {
    price = Owner().GetComponent<Currencies::IHasPrice>();
    if (!price) Platform::Log::Error(fmt::format("PriceIndicator on {0}: the object has nothing with a price", Owner().Name()));
}

void PriceIndicator::Update() {
    if (!price || !text) return;
    auto money = price->Price();
    text->color = wallet->CanSpend(money) ? Affordable : TooDear;
    text->text = money.Amount().ToString() + "$";
}

const std::string& WalletIcons::IconByType(const ICurrencyType& type) const {
    // The result refers to a string inside the icon set, so it is valid only while that list is
    // unchanged.
    auto name = type.Name();
    for (auto& entry : icons)
        if (entry.type == name) return entry.icon;
    throw std::out_of_range(fmt::format("No wallet icon for the currency \"{0}\"", name));
}

void from_json(const nlohmann::json& j, TypedIcon& icon) {
    icon.type = j.value("type", std::string());
    icon.icon = j.value("icon", std::string());
}

void from_json(const nlohmann::json& j, WalletIcons& icons) {
    if (auto it = j.find("icons"); it != j.end()) it->get_to(icons.icons);
}

}  // namespace Corvid::Wallet::Views

namespace Corvid::Wallet {

void RegisterWalletComponents(Platform::ComponentRegistry& registry) {
    using namespace Views;
    registry.Register<CurrencyIndicator>("CurrencyIndicator")
        .Field("currencyName", &CurrencyIndicator::currencyName)
        .Ref("counter", &CurrencyIndicator::counter);
    registry.Register<PriceIndicator>("PriceIndicator").Ref("text", &PriceIndicator::text);
}

}  // namespace Corvid::Wallet
