// The parameters of an extension's action as the extension reads them, by
// parameter index. The action bridge implements them; an extension reaches
// them without the action classes above it.
#pragma once

#include <cstdint>
#include <string>

class CActExtension;
class CObject;
class CRun;

class IActParams {
public:
    virtual std::u16string getParamExpString(CRun* rh, int i) const = 0;
    virtual int32_t getParamExpression(CRun* rh, int i) const = 0;
    // Any value read as a real: a string gives 0.
    virtual double getParamExpDouble(CRun* rh, int i) const = 0;
    // The object of the parameter's list that this pass works on, or null.
    virtual CObject* getParamObject(CRun* rh, int i) = 0;

protected:
    ~IActParams() = default;
};

// The action handed to the extension's action, as its parameters. Defined
// with the action bridge, which alone knows it is one.
IActParams& actParams(CActExtension* act);
