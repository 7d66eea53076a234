#pragma once
// A flat push button.

#include <functional>

#include "Control.h"

class Button : public Control {
public:
    explicit Button(Form& parent);

    std::function<void()> onClick;

protected:
    bool HandleReflected(WindowMessage& m) override;
};
