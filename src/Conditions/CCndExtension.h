// A condition of an extension object: the extension's own condition n has
// the number -(n + 81). Every number that the condition tables leave to the
// extensions becomes one; the extension object answers it.
#pragma once

#include <string>

#include "Conditions/CCnd.h"

class CValue;
class PARAM_OBJECT;

class CCndExtension : public CCnd {
public:
    // As the trigger of an event the object raised, the object is asked
    // with HOF_TRUEEVENT set and the negation is not applied.
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;

    // The extension's own number of this condition.
    int extensionNumber() const;

    // Parameter accessors for the extension, by parameter index.
    int32_t getParamExpression(CRun* rh, int i) const;
    int32_t getParamSpeed(CRun* rh, int i) const { return getParamExpression(rh, i); }
    std::u16string getParamExpString(CRun* rh, int i) const;
    int32_t getParamTime(CRun* rh, int i) const;
    int32_t getParamAnimation(CRun* rh, int i) const;
    int32_t getParamNewDirection(CRun* rh, int i) const;
    int32_t getParamColour(CRun* rh, int i) const;
    int getParamShort(int i) const;
    int getParamKey(int i) const;
    PARAM_OBJECT* getParamObject(int i) const;
    // value (first operand) against expression parameter i by its
    // comparison code.
    bool compareValues(CRun* rh, int i, CValue& value) const;
};
