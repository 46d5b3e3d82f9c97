// An object that answers expressions of its own by number (an extension
// object): the expression bridge asks it without knowing its class.
#pragma once

#include <memory>

class CValue;

class IExtExpressions {
public:
    // No value: the bridge makes it the int 0.
    virtual std::unique_ptr<CValue> expression(int n) = 0;

protected:
    ~IExtExpressions() = default;
};
