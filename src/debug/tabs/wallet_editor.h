#pragma once
// The wallet tab: one line per currency, to add or take a stored amount.

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/di.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "wallet/wallet.h"

namespace Corvid::DebugPanel {

// One line per registered currency; with none the tool removes itself (and the page its header).
class WalletDebug final : public Platform::Component, public Platform::InjectedByMethod<WalletDebug> {
public:
    static constexpr const char* KeyPrefix = "DebugCurrency";
    static constexpr int DefaultAmount = 5000;
    std::string lineTemplate = "Templates/Debug/WalletLine";
    float lineHeight = 70.0f;

    void Inject(Currencies::MoneyFactory& money, Wallet::IWallet& wallet, Platform::SignalBus& bus,
                Platform::PreferenceStore& store, Platform::TemplateBuilder& templates) {
        this->money = &money;
        this->wallet = &wallet;
        this->bus = &bus;
        this->store = &store;
        this->templates = &templates;
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    struct Line {
        const Currencies::ICurrencyType* currency = nullptr;
        int amount = DefaultAmount;
        Platform::Text* indicator = nullptr;
    };
    void Show(Line& line);

    Currencies::MoneyFactory* money = nullptr;
    Wallet::IWallet* wallet = nullptr;
    Platform::SignalBus* bus = nullptr;
    Platform::PreferenceStore* store = nullptr;
    Platform::TemplateBuilder* templates = nullptr;
    std::vector<std::unique_ptr<Line>> lines;
    std::vector<Platform::Connection> clicks;
    Platform::Connection transactions;
};

}  // namespace Corvid::DebugPanel
