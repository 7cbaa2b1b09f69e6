// Costs of the start-up spine's hot paths: firing a signal, running a synchronous sequence, resolving.

#include <benchmark/benchmark.h>

#include "core/core.h"
#include "platform/engine.h"

namespace {

using namespace Corvid;

struct Ping {};

// The number serves just to make distinct types: Nop<0> to Nop<9> are ten different commands to
// the container.
template <int>
class Nop final : public Command {
protected:
    // The task is already complete when returned, so the sequence has nothing to wait for between
    // commands.
    Task<> Execute() override { return Task<>::Completed(); }
};

struct IService {
    virtual ~IService() = default;
    virtual int Value() = 0;
};
struct Service final : IService {
    int Value() override { return 1; }
};

void FireSignalToTenSubscribers(benchmark::State& state) {
    Platform::SignalBus bus;
    bus.DeclareSignal<Ping>();
    int hits = 0;
    std::vector<Platform::Connection> subscriptions;
    // The connections are kept in a vector that outlives the loop, so they are all still held
    // while the signal fires.
    for (int i = 0; i < 10; ++i) subscriptions.push_back(bus.Subscribe<Ping>([&] { ++hits; }));
    for (auto _ : state) bus.Fire(Ping{});
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(FireSignalToTenSubscribers);

void SequenceOfTenSynchronousCommands(benchmark::State& state) {
    Platform::Engine engine;
    AppContainer container;
    container.Bind<Platform::SignalBus>().AsSingle();
    container.Resolve<Platform::SignalBus>().DeclareSignal<Ping>();
    container.BindSignalToCommand<Ping>()
        .To<Nop<0>>().To<Nop<1>>().To<Nop<2>>().To<Nop<3>>().To<Nop<4>>()
        .To<Nop<5>>().To<Nop<6>>().To<Nop<7>>().To<Nop<8>>().To<Nop<9>>();
    container.Start();
    auto& bus = container.Resolve<Platform::SignalBus>();
    for (auto _ : state) bus.Fire(Ping{});
    // An inverted rate is elapsed time divided by the value: 1,000,000 iterations in 0.5 s make
    // 10,000,000 commands, so 50 ns each.
    state.counters["per_command_ns"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SequenceOfTenSynchronousCommands);

void ResolveSingleInstance(benchmark::State& state) {
    Platform::DiContainer container;
    container.Bind<IService, Service>().AsSingle();
    // Forty more bindings, "noise0" to "noise39", so that the lookup runs in a container holding
    // more than the one service.
    for (int i = 0; i < 40; ++i) container.Bind<Platform::SignalBus>().WithId("noise" + std::to_string(i)).AsSingle();
    for (auto _ : state) benchmark::DoNotOptimize(&container.Resolve<IService>());
}
BENCHMARK(ResolveSingleInstance);

}  // namespace
