// An action of an extension object: the extension's own action n has the
// number n + 80. Every number that the action tables leave to the
// extensions becomes one. The extension objects that would perform it are
// not part of the program yet, so it does nothing.
#pragma once

#include "Actions/CAct.h"

class CActExtension : public CAct {
public:
    void execute(CRun* rhPtr) override;

    // The extension's own number of this action.
    int extensionNumber() const;
};
