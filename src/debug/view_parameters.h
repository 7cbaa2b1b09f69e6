#pragma once
// Values that reach a view which may not exist yet: the controller keeps the last value and the
// current view, and applies the value whenever either changes. A value set before its view exists
// is applied when the view registers; a view that goes away unregisters, so nothing dangles.

namespace Corvid::DebugPanel {

template <class T>
class DebugViewParameter {
public:
    virtual ~DebugViewParameter() = default;
    virtual void ApplyValue(T value) = 0;
};

template <class TView, class TValue>
class DebugViewParameterController {
public:
    void SetInstance(TView* view) {
        instance = view;
        Apply();
    }
    void SetNewAlpha(TValue newValue) {
        value = newValue;
        Apply();
    }
    // A view leaving says so; another view that registered since stays.
    void Forget(const TView* view) {
        if (instance == view) instance = nullptr;
    }
    TView* Instance() const { return instance; }
    TValue Value() const { return value; }

private:
    void Apply() {
        if (instance) instance->ApplyValue(value);
    }

    TView* instance = nullptr;
    TValue value{};
};

class DebugPanel;
class DebugButton;
class FpsPanel;
class DeviceInfoPanel;

// Each declares its constructor so that it is no aggregate: the container would otherwise take
// aggregate initialisation from the base for a constructor it must fill.
class DebugPanelAlphaController final : public DebugViewParameterController<DebugPanel, float> {
public:
    DebugPanelAlphaController() = default;
};
class DebugButtonVisibilityController final : public DebugViewParameterController<DebugButton, bool> {
public:
    DebugButtonVisibilityController() = default;
};
class FpsPanelVisibilityController final : public DebugViewParameterController<FpsPanel, bool> {
public:
    FpsPanelVisibilityController() = default;
};
class DeviceInfoPanelVisibilityController final : public DebugViewParameterController<DeviceInfoPanel, bool> {
public:
    DeviceInfoPanelVisibilityController() = default;
};

}  // namespace Corvid::DebugPanel
