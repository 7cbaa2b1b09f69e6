/*
 * Builds a row per registered currency with an amount that can be changed, added to the wallet or
 * taken from it. Less and More change and store only that amount. Add and Retrieve go to the
 * wallet, and the balance shown is refreshed when the TransactionCompleted signal for that
 * currency arrives.
 */
#include "debug/tabs/wallet_editor.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvid::DebugPanel {

void WalletDebug::Start() {
    auto currencies = money->Registered();
    if (currencies.empty()) {
        Owner().Destroy();
        return;
    }
    auto document = templates->Load(lineTemplate);
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    float y = 0.0f;
    for (auto* currency : currencies) {
        // Held by pointer because the handlers keep its address while lines grows.
        auto line = std::make_unique<Line>();
        line->currency = currency;
        line->amount = std::max(0, store->GetInt(KeyPrefix + currency->Name(), DefaultAmount));
        auto& object = templates->Instantiate(document, *Owner().OwnerScene(), &Owner());
        if (auto* lineRect = object.GetComponent<Platform::RectTransform>()) {
            lineRect->anchorMin = {0.0f, 1.0f};
            lineRect->anchorMax = {1.0f, 1.0f};
            lineRect->pivot = {0.5f, 1.0f};
            lineRect->anchoredPosition = {0.0f, -y};
        }
        y += lineHeight;
        auto find = [&object](const char* name) -> Platform::Button* {
            auto* child = object.FindChild(name);
            return child ? child->GetComponent<Platform::Button>() : nullptr;
        };
        if (auto* child = object.FindChild("Indicator")) line->indicator = child->GetComponent<Platform::Text>();
        auto* raw = line.get();
        const auto key = KeyPrefix + currency->Name();
        // Captures by value, since the button handlers copy step and run long after this loop.
        auto step = [this, raw, key](int by) {
            // Stops at 0: Less on 5000 gives 4000, on 500 gives 0.
            raw->amount = std::max(0, raw->amount + by);
            store->SetInt(key, raw->amount);
            Show(*raw);
        };
        if (auto* b = find("Less")) clicks.push_back(b->OnClick().Subscribe([step] { step(-1000); }));
        if (auto* b = find("More")) clicks.push_back(b->OnClick().Subscribe([step] { step(1000); }));
        if (auto* b = find("Add"))
            clicks.push_back(b->OnClick().Subscribe([this, raw, key] {
                wallet->Add(Currencies::Money(Currencies::Amount(raw->amount), *raw->currency), key);
            }));
        if (auto* b = find("Retrieve"))
            clicks.push_back(b->OnClick().Subscribe([this, raw, key] {
                wallet->TrySpend(Currencies::Money(Currencies::Amount(raw->amount), *raw->currency), key);
            }));
        Show(*raw);
        lines.push_back(std::move(line));
    }
    // Set outright, since the rows are the tool's whole height: three at 70 make 210.
    if (rect) rect->sizeDelta.y = y;
    transactions = bus->Subscribe<Wallet::TransactionCompleted>([this](const Wallet::TransactionCompleted& done) {
        // Currencies are compared by address, and only the matching row is rewritten.
        for (auto& line : lines)
            if (line->currency == done.Type) Show(*line);
    });
}

void WalletDebug::Show(Line& line) {
    if (line.indicator)
        line.indicator->text = fmt::format("{0} : {1}  (±{2})", line.currency->Name(),
                                           wallet->GetAmountOf(*line.currency).ToString(), line.amount);
}

void WalletDebug::OnDestroy() {
    // These handlers hold this and Line addresses, so they're dropped before the members go.
    clicks.clear();
    transactions.Disconnect();
}

}  // namespace Corvid::DebugPanel
