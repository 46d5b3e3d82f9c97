/*
 * Supplies an empty execute for actions that need no work.
 */
#include "Actions/ACT_SKIP.h"

void ACT_SKIP::execute(CRun*) {}
