#pragma once
// The base of every window: whether it is hidden, and how it treats the pointer.

#include "platform/engine.h"

namespace Corvid::Ui {

class UiElement : public Platform::Component {
public:
    bool IsHidden = false;

    virtual bool IsBlockingDrag() const { return true; }
    virtual void OnPointerClick() {}
};

}  // namespace Corvid::Ui
