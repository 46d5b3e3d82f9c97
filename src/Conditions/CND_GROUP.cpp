/*
 * Both entry points answer false, whatever the event or the selection.
 */
#include "Conditions/CND_GROUP.h"

bool CND_GROUP::eva1(CRun*, CObject*) {
    return false;
}

bool CND_GROUP::eva2(CRun*) {
    return false;
}
