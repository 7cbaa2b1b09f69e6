#pragma once
// The wallet module in a real container with the saves module and its start-up steps, over one data
// folder that outlives a launch, with test currencies and a chosen "wallet_defaults".

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "saves/saves.h"
#include "saves/save_worker.h"
#include "support/harness.h"
#include "wallet/backpack.h"
#include "wallet/views.h"
#include "wallet/wallet.h"

namespace WalletTests {

using namespace Corvid::Wallet;
using Corvid::Currencies::Amount;
using Corvid::Currencies::CurrencyType;
using Corvid::Currencies::Money;
using Corvid::Currencies::MoneyFactory;

struct Coins final : CurrencyType<Coins> {
    std::string Name() const override { return "Coins"; }
};
struct Gems final : CurrencyType<Gems> {
    std::string Name() const override { return "Gems"; }
};
struct Rubies final : CurrencyType<Rubies> {
    std::string Name() const override { return "Rubies"; }
};

inline WalletDefaults Defaults(WalletSaveBehaviour behaviour, std::map<std::string, std::int32_t> currencies = {}) {
    WalletDefaults defaults;
    defaults.SaveBehaviour = behaviour;
    defaults.Currencies = std::move(currencies);
    return defaults;
}

inline Corvid::AutoInstalledModules WalletModules(CurrencyList currencies, WalletDefaults defaults) {
    return Corvid::AutoInstalledModules()
        .Add<Corvid::CoreInstaller>()
        .Add<Corvid::Saves::SavesInstaller>()
        .Add<Corvid::Ui::UiInstaller>()
        .Add([currencies] { return std::make_unique<WalletInstaller>(currencies); })
        .Add([defaults] {
            auto module = std::make_unique<Testing::FakeModule>();
            module->name = "Test.Wallet";
            module->install = [defaults](Corvid::AppContainer& c) {
                auto config = std::make_shared<WalletConfig>();
                config->Defaults = defaults;
                c.Bind<WalletConfig>().FromInstance(config);
                c.BindSignalToCommand<Corvid::StartApp>()
                    .To<Corvid::Saves::StartProcessingSavesCommand>()
                    .To<Corvid::Saves::WaitAndApplySaveCommand>()
                    .To<Corvid::Saves::TryUnblockSavesCommand>();
            };
            return module;
        });
}

// One launch: "save.dat" holds the bytes given (none: a first launch); the start-up steps have run.
class WalletApp {
public:
    explicit WalletApp(CurrencyList currencies = CurrencyList().Add<Coins>().Add<Gems>(),
                       WalletDefaults defaults = Defaults(WalletSaveBehaviour::AlwaysSave),
                       const std::string& saveFile = "", bool start = true)
        : app(WalletModules(std::move(currencies), std::move(defaults))) {
        if (!saveFile.empty()) std::ofstream(SaveFile(), std::ios::binary) << saveFile;
        transactions = app.Bus().Subscribe<TransactionCompleted>([this](const TransactionCompleted& t) { seen.push_back(t); });
        if (start) Start();
    }
    // The start-up steps: the save is read and applied.
    void Start() {
        app.Bus().Fire(Corvid::StartApp{});
        Frame();
    }

    IWallet& Wallet() { return app.Container().Resolve<IWallet>(); }
    IBackpack& Backpack() { return app.Container().Resolve<IBackpack>(); }
    MoneyFactory& Factory() { return app.Container().Resolve<MoneyFactory>(); }
    template <class T>
    Money Of(double amount) {
        return Factory().Create(T::Instance(), amount);
    }
    // Ends the frame (a requested save is packed and written) and runs what the writer posted back.
    void Frame() {
        app.Step();
        app.Container().Resolve<Corvid::Saves::SaveWorker>().WaitIdle();
        app.Step();
    }
    std::filesystem::path SaveFile() { return app.Test().DataPath() / "save.dat"; }
    std::string SavedBytes() {
        std::ifstream in(SaveFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes the whole state now, as any component's save request would.
    std::string SaveNow() {
        app.Container().Resolve<Corvid::Saves::ISaveScheduler>().ScheduleSave();
        Frame();
        return SavedBytes();
    }

    Testing::TestApp app;
    std::vector<TransactionCompleted> seen;

private:
    Platform::Connection transactions;
};

}  // namespace WalletTests
