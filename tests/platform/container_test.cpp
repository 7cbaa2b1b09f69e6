// The container, the signal bus and settings assets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/di/container.h"
#include "platform/di/resource_settings.h"
#include "platform/di/signal_bus.h"
#include "platform/engine/resources.h"

namespace {

using namespace Platform;

// Gives small classes to the container, the signal bus and the settings loader and checks what
// comes back. Bind names the contracts and the class behind them, and objects are then resolved,
// instantiated or injected from those bindings, while Start, Tick and Dispose drive the lifecycle
// interfaces. On the bus a signal must be declared before it is fired or subscribed to, and a
// subscription lasts as long as its connection. Mistakes such as a missing binding, an undeclared
// signal or a broken asset are expected as exceptions.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() = 0;
};
struct INamed {
    virtual ~INamed() = default;
    virtual std::string Name() = 0;
};
// The two bases are unrelated, so pointers to them within one Greeter hold different addresses.
// The tests cast before they compare identities.
struct Greeter final : IGreeter, INamed {
    std::string Greet() override { return "hi"; }
    std::string Name() override { return "greeter"; }
};
// Both members are references, so the object given as `extra` has to outlive the Uses made from
// it.
struct Uses final {
    IGreeter& greeter;
    const int& extra;
    Uses(IGreeter& greeter, const int& extra) : greeter(greeter), extra(extra) {}
};
struct Journal {
    std::vector<std::string> lines;
};
// The number makes each instantiation a type of its own, so two services can be bound side by side
// as singles and told apart in the journal.
template <int Id>
struct Service final : IInitializable, ITickable, IDisposable {
    Journal& journal;
    explicit Service(Journal& journal) : journal(journal) { journal.lines.push_back("make " + std::to_string(Id)); }
    void Initialize() override { journal.lines.push_back("init " + std::to_string(Id)); }
    void Tick() override { journal.lines.push_back("tick " + std::to_string(Id)); }
    void Dispose() override { journal.lines.push_back("dispose " + std::to_string(Id)); }
};
// Has no lifecycle interface, so Start has no reason to make it except its NonLazy binding.
struct Eager final {
    explicit Eager(Journal& journal) { journal.lines.push_back("eager"); }
};
// Each class names the other in its constructor, so one of them has to be declared ahead.
struct CycleB;
struct CycleA final {
    explicit CycleA(CycleB&) {}
};
struct CycleB final {
    explicit CycleB(CycleA&) {}
};
// Filled by a call to Inject on an object that already exists, so the pointer stays null until
// then.
struct MethodInjected {
    IGreeter* greeter = nullptr;
    void Inject(IGreeter& g) { greeter = &g; }
};

TEST(Container, OneSingleInstanceServesEveryContractOfItsClass) {
    DiContainer c;
    c.Bind<IGreeter, INamed, Greeter>().AsSingle();
    // The class is bound a second time on its own; the single instance must be shared across both
    // bindings and not made once for each.
    c.Bind<Greeter>().AsSingle();
    auto* asGreeter = &c.Resolve<IGreeter>();
    EXPECT_EQ(static_cast<Greeter*>(asGreeter), &c.Resolve<Greeter>());
    // A cross-cast from one base to the other works only through the complete object, so equality
    // shows that both contracts come from the same Greeter.
    EXPECT_EQ(dynamic_cast<INamed*>(asGreeter), &c.Resolve<INamed>());
    EXPECT_EQ(c.Resolve<INamed>().Name(), "greeter");
}

// A transient binding makes a new object for each request, a cached one hands back the object it
// made first.
TEST(Container, TransientAndCachedScopes) {
    DiContainer c;
    c.Bind<Greeter>().AsTransient();
    EXPECT_NE(&c.Resolve<Greeter>(), &c.Resolve<Greeter>());
    DiContainer d;
    d.Bind<IGreeter, Greeter>().AsCached();
    EXPECT_EQ(&d.Resolve<IGreeter>(), &d.Resolve<IGreeter>());
}

TEST(Container, ConstructorInjectionTakesExtraArgumentsFirst) {
    DiContainer c;
    c.Bind<IGreeter, Greeter>().AsSingle();
    int extra = 42;
    // The int fills the constructor's `extra` and the container supplies the greeter.
    auto made = c.Instantiate<Uses>(extra);
    EXPECT_EQ(made->extra, 42);
    EXPECT_EQ(made->greeter.Greet(), "hi");
    EXPECT_THROW(c.Instantiate<Uses>(), ResolveError) << "an int is neither an extra argument nor bound";
}

TEST(Container, IdentifiersReadyInstancesAndMethodInjection) {
    DiContainer c;
    Greeter ready;
    c.Bind<IGreeter, Greeter>().FromInstance(ready).WithId("ready");
    EXPECT_EQ(&c.Resolve<IGreeter>("ready"), &ready);
    // A binding with an identifier is not found by a lookup without one. TryResolve answers null
    // where Resolve would throw.
    EXPECT_EQ(c.TryResolve<IGreeter>(), nullptr);
    // Adds a plain binding beside the identified one. The injection below must pick this one, with
    // no ambiguity between the two.
    c.Bind<IGreeter, Greeter>().AsSingle();
    MethodInjected target;
    c.Inject(target);
    EXPECT_NE(target.greeter, nullptr);
    EXPECT_NE(target.greeter, &ready);
}

TEST(Container, LifecyclesRunInRegistrationOrderAfterEagerObjects) {
    // Declared outside the block because the services keep a reference to it until the container
    // is gone.
    Journal journal;
    {
        DiContainer c;
        c.Bind<Journal>().FromInstance(journal);
        c.Bind<Service<1>>().AsSingle();
        // Registered between the two services yet expected first in the journal, because eager
        // objects are made before the lifecycle ones.
        c.Bind<Eager>().AsSingle().NonLazy();
        c.Bind<Service<2>>().AsSingle();
        c.Bind<Greeter>().AsSingle();  // lazy, never asked for
        c.Start();
        c.Tick();
        c.Dispose();
    }
    // Both services are made before either is initialised, so Initialize may rely on the others
    // existing. Disposal follows the order of registration, not its reverse, and happens once
    // although the container is also destroyed after Dispose.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"eager", "make 1", "make 2", "init 1", "init 2", "tick 1",
                                                       "tick 2", "dispose 1", "dispose 2"}));
}

TEST(Container, ReportsMissingAmbiguousAndCircularBindings) {
    DiContainer c;
    EXPECT_THROW(c.Resolve<IGreeter>(), ResolveError);
    c.Bind<IGreeter, Greeter>().AsTransient();
    c.Bind<IGreeter, Greeter>().AsTransient();
    // With two candidates a single request has no right answer and throws, while ResolveAll
    // returns both.
    EXPECT_THROW(c.Resolve<IGreeter>(), ResolveError);
    EXPECT_EQ(c.ResolveAll<IGreeter>().size(), 2u);
    c.Bind<CycleA>().AsSingle();
    c.Bind<CycleB>().AsSingle();
    // Making A needs B, which needs A again. The container has to notice this and throw instead of
    // recursing until the stack runs out.
    EXPECT_THROW(c.Resolve<CycleA>(), ResolveError);
}

struct IEnding {};
// `Interfaces` lists the base signals that FireWithInterfaces raises after the signal itself;
// plain inheritance is not enough for the bus to know them.
struct Completing : IEnding {
    using Interfaces = SignalInterfaces<IEnding>;
    int score = 0;
};
struct Restarting : IEnding {
    using Interfaces = SignalInterfaces<IEnding>;
};

TEST(SignalBus, FiringWithInterfacesReachesInterfaceSubscribersAfterDirectOnes) {
    SignalBus bus;
    bus.DeclareSignalWithInterfaces<Completing>();
    bus.DeclareSignalWithInterfaces<Restarting>();
    std::vector<std::string> seen;
    auto a = bus.Subscribe<Completing>([&](const Completing& s) { seen.push_back("completing " + std::to_string(s.score)); });
    auto b = bus.Subscribe<IEnding>([&] { seen.push_back("ending"); });
    // The empty braces initialise the IEnding base and the 7 goes to `score`.
    bus.FireWithInterfaces(Completing{{}, 7});
    bus.Fire(Completing{{}, 8});  // plain firing skips the interfaces
    bus.FireWithInterfaces(Restarting{});
    // Restarting has no direct subscriber here, so its firing leaves only the last "ending".
    EXPECT_EQ(seen, (std::vector<std::string>{"completing 7", "ending", "completing 8", "ending"}));
}

TEST(SignalBus, ScopedSubscriptionsAndUndeclaredSignals) {
    SignalBus bus;
    bus.DeclareSignal<Restarting>();
    int count = 0;
    {
        auto scoped = bus.Subscribe<Restarting>([&] { ++count; });
        auto dropped = bus.Subscribe<Restarting>([&](const Restarting&) { count += 10; });
        bus.Fire<Restarting>();
        dropped.Disconnect();
    }
    bus.Fire<Restarting>();
    // The first firing adds 1 and 10. The second finds nobody: one handler was disconnected by
    // hand and the other when its connection left the block.
    EXPECT_EQ(count, 11);
    EXPECT_THROW(bus.Fire<Completing>(), std::logic_error);
    EXPECT_THROW((void)bus.Subscribe<Completing>([] {}), std::logic_error);
}

TEST(SignalBus, AHandlerThatUnsubscribesAnotherDuringAFiringStopsIt) {
    SignalBus bus;
    bus.DeclareSignal<Restarting>();
    std::vector<int> seen;
    // Declared ahead of the first handler, which captures it by reference, and assigned only
    // afterwards. By the time the signal fires it holds the live connection.
    Connection second;
    auto first = bus.Subscribe<Restarting>([&] {
        seen.push_back(1);
        second.Disconnect();
    });
    second = bus.Subscribe<Restarting>([&] { seen.push_back(2); });
    bus.Fire<Restarting>();
    EXPECT_EQ(seen, std::vector<int>{1});
}

// The bus's own record hears a signal before any subscriber does, so a signal fired from inside
// another's subscribers is recorded after it, and an interface signal after the signal itself.
TEST(SignalBus, TheRecordOfFiredSignalsKeepsTheFiringOrder) {
    SignalBus bus;
    bus.DeclareSignalWithInterfaces<Completing>();
    bus.DeclareSignal<Restarting>();
    std::vector<std::string> seen;
    auto restart = bus.Subscribe<Completing>([&] {
        seen.push_back("restarting from completing");
        bus.Fire<Restarting>();
    });
    auto record = bus.Fired().Subscribe([&](std::type_index fired) {
        // Whatever is neither of the two signals is written as "IEnding", so an unexpected type
        // would appear under that name.
        seen.push_back(fired == typeid(Completing) ? "Completing" : fired == typeid(Restarting) ? "Restarting" : "IEnding");
    });
    bus.FireWithInterfaces<Completing>();
    EXPECT_EQ(seen, (std::vector<std::string>{"Completing", "restarting from completing", "Restarting", "IEnding"}));
}

struct TrialAsset : SettingsAsset {
    int speed = 0;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of TrialAsset. Both `at` and `get` throw, on a missing key and on a value of the wrong
// type; the text "fast" fails in `get`.
void from_json(const nlohmann::json& j, TrialAsset& asset) { asset.speed = j.at("speed").get<int>(); }

// The asset is parsed away from its loader's header; every way it can fail is one error naming the asset.
TEST(SettingsAssets, AreReadFromTheirJsonAndAMissingOrBrokenOneIsAnErrorNamingIt) {
    // The process id in the name keeps test runs that happen side by side out of each other's
    // folder.
    auto root = std::filesystem::temp_directory_path() / ("settings_assets_" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "Settings");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything reads them.
    std::ofstream(root / "Settings" / "Good.json") << R"({"speed": 7})";
    std::ofstream(root / "Settings" / "Cut.json") << R"({"speed": )";
    std::ofstream(root / "Settings" / "Wrong.json") << R"({"speed": "fast"})";
    Resources resources(root);

    EXPECT_EQ(LoadSettingsAsset<TrialAsset>(resources, "Settings/Good")->speed, 7);
    struct Case {
        const char* path;
        const char* error;  // the message's start
    };
    for (auto [path, error] : {Case{"Settings/Missing", "Settings asset not found at Settings/Missing"},
                               Case{"Settings/Cut", "Settings asset Settings/Cut is malformed: "},
                               Case{"Settings/Wrong", "Settings asset Settings/Wrong is malformed: "}}) {
        try {
            LoadSettingsAsset<TrialAsset>(resources, path);
            ADD_FAILURE() << path << " loaded";
        } catch (const SettingsLoadError& e) {
            // Only the start is compared; the detail after the colon is left open.
            EXPECT_TRUE(std::string(e.what()).starts_with(error)) << e.what();
        }
    }
    std::filesystem::remove_all(root);
}

}  // namespace
