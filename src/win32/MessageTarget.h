#pragma once
// The owner of a form's window: it gets every message first and says whether
// it handled it; unhandled messages get the default handling.

#include "WindowMessage.h"

class IMessageTarget {
public:
    virtual ~IMessageTarget() = default;
    // True when handled: m.result is then the message's result.
    virtual bool HandleMessage(WindowMessage& m) = 0;
};
