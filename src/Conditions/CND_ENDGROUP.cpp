/*
 * Marks a place among the lines; as a condition it never holds.
 */
#include "Conditions/CND_ENDGROUP.h"

bool CND_ENDGROUP::eva1(CRun*, CObject*) {
    return false;
}

bool CND_ENDGROUP::eva2(CRun*) {
    return false;
}
