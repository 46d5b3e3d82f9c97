// An action of an extension object: the extension's own action n has the
// number n + 80. Every number that the action tables leave to the
// extensions becomes one; the extension object of each action pass
// performs it.
#pragma once

#include <memory>
#include <string>

#include "Actions/CAct.h"
#include "Extensions/IActParams.h"

class CBinaryFile;
class CObject;

class CActExtension : public CAct, public IActParams {
public:
    void execute(CRun* rhPtr) override;

    // The extension's own number of this action.
    int extensionNumber() const;

    // Parameter accessors for the extension, by parameter index.
    int32_t getParamExpression(CRun* rh, int i) const override;
    int32_t getParamSpeed(CRun* rh, int i) const { return getParamExpression(rh, i); }
    std::u16string getParamExpString(CRun* rh, int i) const override;
    double getParamExpDouble(CRun* rh, int i) const override;
    int32_t getParamTime(CRun* rh, int i) const;
    int32_t getParamAnimation(CRun* rh, int i) const;
    int32_t getParamNewDirection(CRun* rh, int i) const;
    int32_t getParamColour(CRun* rh, int i) const;
    // A string parameter of code 40 (63 for the second form), else a text
    // expression.
    std::u16string getParamFilename(CRun* rh, int i) const;
    std::u16string getParamFilename2(CRun* rh, int i) const;
    int getParamShort(int i) const;
    int getParamKey(int i) const;
    // A buffer over the parameter's data block; null without data.
    std::unique_ptr<CBinaryFile> getParamExtension(CRun* rh, int i) const;
    CObject* getParamObject(CRun* rh, int i) override;
};
