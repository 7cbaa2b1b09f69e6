#pragma once
// A window: one life cycle for every screen and pop-up, its entrance and exit left to the fader on
// its object (a DefaultFader, which finishes at once, when it carries none).
//
//   Show():  activate, Opening, fade in, then (IsHidden = false) Opened, OnWindowOpened()
//   Close(): BeforeClosing(), Closing, fade out, then Closed and the object destroyed
//   Hide():  IsHidden = true, fade out, then the object deactivated (it stays a current window)
//
// With a fader that finishes at once the whole of Show() or Close() happens inside the call.
//
// C++ cannot name a class and a class template alike, so the plain window is `Window<>` and the
// window opened with options of one type is `Window<TOptions>`, which derives from it.

#include <memory>
#include <string>
#include <type_traits>

#include <fmt/core.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/util.h"
#include "ui/faders/ui_fader.h"
#include "ui/windows/ui_element.h"

namespace Corvid::Ui {

// Marker of option records handed to a window when it opens.
class IWindowOptions {
public:
    virtual ~IWindowOptions() = default;
};

template <class TOptions = void>
class Window;

template <>
class Window<void> : public UiElement {
public:
    bool showBackground = false;  // authored on the template: a dimming background behind it

    Platform::Sink<> Opening() { return opening; }
    Platform::Sink<> Opened() { return opened; }
    Platform::Sink<> Closing() { return closing; }
    Platform::Sink<> Closed() { return closed; }

    Faders::UiFader* Fader = nullptr;  // found when the object wakes

    virtual bool CloseOnBackgroundClick() const { return false; }
    virtual bool TransparentBack() const { return false; }
    virtual bool IsStatic() const { return false; }  // a static window ignores Close()
    virtual bool IsPopup() const { return false; }   // pop-ups go under the root's pop-up parent
    virtual void OnWindowOpened() {}
    virtual void Hide();
    virtual void BeforeClosing() {}
    // A plain window takes no options: it logs that and stays unshown.
    virtual void ShowWithOptions(std::shared_ptr<IWindowOptions> options);

    bool ShowBack() const { return showBackground; }
    bool IsOpen() const { return open; }  // its entrance has finished, and no Hide() or Close() since
    void Show();
    void Close();

protected:
    void Awake() override;

private:
    Faders::UiFader& CurrentFader();

    bool open = false;

    Platform::Event<> opening;
    Platform::Event<> opened;
    Platform::Event<> closing;
    Platform::Event<> closed;
    Platform::Lifetime lifetime;  // last: fader callbacks that come after the window is gone do nothing
};

// A window that opens with options of one type, and fills its view from them in Prepare().
template <class TOptions>
class Window : public Window<void> {
    static_assert(std::is_base_of_v<IWindowOptions, TOptions> && std::is_default_constructible_v<TOptions>,
                  "Window options implement IWindowOptions and have a parameterless constructor");

public:
    std::shared_ptr<TOptions> Options;

    virtual std::shared_ptr<TOptions> DefaultOptions() const { return std::make_shared<TOptions>(); }
    virtual bool ViewModelRequired() const { return true; }
    virtual void Prepare() = 0;

    // No options means the defaults. Options of another type are an error: logged, not shown.
    void ShowWithOptions(std::shared_ptr<IWindowOptions> options) override {
        if (!options) options = DefaultOptions();
        auto typed = std::dynamic_pointer_cast<TOptions>(options);
        if (!typed) {
            const auto& given = *options;
            Platform::Log::Error(fmt::format("Error while opening window {0}: options must have type {1} but have {2}",
                                             Owner().Name(), Platform::TypeName<TOptions>(), Platform::ShortName(typeid(given))));
            return;
        }
        Options = std::move(typed);
        Show();
        Prepare();
    }
};

}  // namespace Corvid::Ui
