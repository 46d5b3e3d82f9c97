#include "Movements/CMove.h"

#include "Objects/CObject.h"
#include "Objects/CRCom.h"

int CMove::getDir() const {
    // A movement exists only beside a common record.
    return hoPtr != nullptr && hoPtr->roc ? hoPtr->roc->rcDir : 0;
}
