/*
 * Gives queued events a default execute that does nothing, for derived classes to override.
 */
#include "Application/CSysEvent.h"

void CSysEvent::execute(CRun* /*run*/) {}
