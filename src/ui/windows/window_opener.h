#pragma once
// Put on a button: a click opens the window T on the local root, with Options when there are any.

#include <memory>

#include "platform/canvas.h"
#include "platform/di.h"
#include "ui/windows/ui_builder.h"

namespace Corvid::Ui {

template <class T>
class WindowOpener : public Platform::Component, public Platform::InjectedByMethod<WindowOpener<T>> {
public:
    void Inject(UiBuilder& uiBuilder) { builder = &uiBuilder; }

    virtual std::shared_ptr<IWindowOptions> Options() const { return options; }

    std::shared_ptr<IWindowOptions> options;

protected:
    void Start() override {
        if (auto* button = this->Owner().template GetComponent<Platform::Button>())
            click = button->OnClick().Subscribe([this] { Open(); });
    }

private:
    void Open() {
        if (!builder) return;
        if (auto given = Options()) builder->CreateWindowWithOptions<T>(std::move(given), UiRootType::Local, false);
        else builder->CreateWindow<T>(UiRootType::Local);
    }

    UiBuilder* builder = nullptr;
    Platform::Connection click;
};

}  // namespace Corvid::Ui
