/*
 * Creates the config providers, picks the main and the backup one, and implements the wrappers for
 * the two kinds of source. A wrapper is fetched first and then asked for keys and values. The
 * resource wrapper loads all its texts into memory during the fetch, while the remote one passes
 * each call to its client. Without a client the remote wrapper still answers, with no keys and
 * empty values, so callers need no special case.
 */
#include "configs/providers.h"

#include "configs/config_sources.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <thread>

#include "configs/text_util.h"
#include "platform/async.h"
#include "platform/log.h"

namespace Corvid::Configs {

using Platform::Log;

// Each call runs the factories again and returns new providers, in the order they were added.
std::vector<std::unique_ptr<IConfigServiceProvider>> ConfigServiceProviders::CreateAll() const {
    std::vector<std::unique_ptr<IConfigServiceProvider>> out;
    for (auto& factory : factories) out.push_back(factory());
    return out;
}

// The wrapper keeps a reference to `resources`, which must outlive it, and has no keys or values
// until FetchAsync has run.
std::unique_ptr<IConfigServiceWrapper> BuiltInConfigTexts(const Platform::Resources& resources) {
    return std::make_unique<Resources::ResourcesConfigWrapper>(resources);
}

ChosenProviders ChooseProviders(const ConfigServiceProviders& providers) {
    auto created = providers.CreateAll();
    if (created.empty())
        throw std::runtime_error(
            "No service providers for Corvid.Configs. There should be at lease Resource service provider.");
    // Shared ownership lets main and backup be the same provider; those not chosen are destroyed
    // on return.
    std::vector<std::shared_ptr<IConfigServiceProvider>> all(std::make_move_iterator(created.begin()),
                                                             std::make_move_iterator(created.end()));
    // The first of the highest and the first of the lowest priority, in discovery order.
    auto main = all.front(), backup = all.front();
    // The strict comparisons keep the earlier provider on a tie. For priorities 0, 10, 10 the
    // second becomes main and the first stays backup; if all are equal, the first is both.
    for (auto& p : all) {
        if (p->Priority() > main->Priority()) main = p;
        if (p->Priority() < backup->Priority()) backup = p;
    }
    Log::Info("RC: Using " + main->Name() + " as main configs provider, " + backup->Name() + " as backup.");
    return {main, backup};
}

}  // namespace Corvid::Configs

namespace Corvid::Configs::Resources {

// Does all its work before returning, so the task is already complete. A repeated fetch replaces
// the earlier names and values.
Task<> ResourcesConfigWrapper::FetchAsync() {
    names = resources.List("Configs", ".json");
    values.clear();
    // A listed text that cannot be loaded keeps its key with an empty value, so GetKeys still
    // reports it.
    for (auto& name : names) values[name] = resources.LoadText("Configs/" + name).value_or("");
    return Task<>::Completed();
}

std::vector<std::string> ResourcesConfigWrapper::GetKeys(const std::string&) { return names; }

// An unknown key gives an empty text, the same result as a file that is empty.
std::unique_ptr<IConfigValueWrapper> ResourcesConfigWrapper::GetValue(const std::string& key, const std::string&) {
    auto it = values.find(key);
    return std::make_unique<SimpleValueWrapper>(it == values.end() ? std::string() : it->second);
}

void ResourcesConfigWrapper::LogExceptionDetails(std::exception_ptr error) {
    try {
        // Rethrowing is how the message inside an exception_ptr is reached; a null pointer logs
        // nothing.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

}  // namespace Corvid::Configs::Resources

namespace Corvid::Configs::FirebaseRemoteConfigs {

namespace {

// Completes on the main thread whatever thread `fetch` ends on, carrying its error along.
Task<> OnMainThread(Task<> fetch, Platform::MainThreadDispatcher* mainThread) {
    // The error is stored and rethrown later because C++ does not allow co_await inside a catch
    // handler. This way a failed fetch also moves to the main thread before its caller sees the
    // exception.
    std::exception_ptr error;
    try {
        co_await fetch;
    } catch (...) {
        error = std::current_exception();
    }
    co_await Platform::AsyncTools::Context(*mainThread);
    if (error) std::rethrow_exception(error);
}

}  // namespace

FirebaseRemoteConfigWrapper::FirebaseRemoteConfigWrapper(const ClientFactory& defaultInstance,
                                                         Platform::MainThreadDispatcher& mainThread)
    : mainThread(mainThread) {
    try {
        // An empty factory, a null result or a std::exception from the factory all leave the
        // wrapper without a client, and construction still succeeds.
        if (defaultInstance) client = defaultInstance();
    } catch (const std::exception& e) {
        Log::Error(std::string("Remote config client could not be created: ") + e.what());
        client = nullptr;
    }
}

Task<> FirebaseRemoteConfigWrapper::FetchAsync() {
    Log::Info("FBRC FetchAsync called");
    if (!client) return Task<>::Completed();
    auto fetch = client->FetchAsync(std::chrono::hours(1));
    // An invalid task has nothing to await, so it is treated like a fetch that has already ended.
    if (!fetch.IsValid()) return Task<>::Completed();
    // The task is moved into the coroutine, which keeps it alive after this method returns.
    return OnMainThread(std::move(fetch), &mainThread);
}

bool FirebaseRemoteConfigWrapper::ApplyFetched() {
    Log::Info("FBRC ApplyFetched called");
    if (!client) return false;
    // Activation is asynchronous but this interface is not, so the calling thread spins until it
    // is done. The activation must therefore be able to finish without that thread.
    auto activation = client->ActivateAsync();
    while (!activation.IsDone()) std::this_thread::yield();
    return activation.Get();
}

std::vector<std::string> FirebaseRemoteConfigWrapper::GetKeys(const std::string& configNamespace) {
    std::vector<std::string> keys;
    // Here the namespace acts as a key prefix, whereas the resource wrapper ignores it and returns
    // every name.
    if (client) keys = client->GetKeysByPrefix(configNamespace);
    Log::Info("<color=yellow>Keys from FBRC</color>: " + Join(keys, ", "));
    return keys;
}

// The namespace is not used, so `key` must be the full key as GetKeys returned it.
std::unique_ptr<IConfigValueWrapper> FirebaseRemoteConfigWrapper::GetValue(const std::string& key, const std::string&) {
    return std::make_unique<ConfigValueWrapper>(client ? client->GetValue(key) : std::string());
}

void FirebaseRemoteConfigWrapper::LogExceptionDetails(std::exception_ptr error) {
    try {
        // Handlers are tried in order, so the client's own error type comes first and logs its
        // code before its message.
        if (error) std::rethrow_exception(error);
    } catch (const Platform::RemoteConfigError& e) {
        Log::Error(fmt::format("Firebase remote configs error code {0}. See next error for exception details.",
                               e.ErrorCode()));
        Log::Error(e.what());
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

}  // namespace Corvid::Configs::FirebaseRemoteConfigs
