#pragma once
// The device's provider of pending notifications is a fallback: installed last, it binds only where
// no module bound a provider of its own, so such a module keeps its provider.

#include "platform/di.h"

namespace Corvid::Notifications {

class ProviderFallback {
public:
    explicit ProviderFallback(Platform::DiContainer& container) : container(container) {}

    // Bind<Contract, Contracts..., Implementation>().AsSingle(), unless Contract is bound already.
    template <class Contract, class... Rest>
    void BindSingle() {
        if (!container.HasBinding<Contract>()) container.Bind<Contract, Rest...>().AsSingle();
    }

private:
    Platform::DiContainer& container;
};

}  // namespace Corvid::Notifications
