/*
 * Loads the shared position block and reads nothing after it.
 */
#include "Params/PARAM_POSITION.h"

void PARAM_POSITION::load(CFile& file, size_t end) {
    loadPosition(file, end);
}
