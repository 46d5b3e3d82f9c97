// A condition of an extension object: the extension's own condition n has
// the number -(n + 81). Every number that the condition tables leave to the
// extensions becomes one. The extension objects that would answer it are
// not part of the program yet, so it holds for no object.
#pragma once

#include "Conditions/CCnd.h"

class CCndExtension : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;

    // The extension's own number of this condition.
    int extensionNumber() const;
};
