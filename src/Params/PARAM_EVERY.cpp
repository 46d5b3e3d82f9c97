/*
 * Reads delay and compteur from 8 bytes; the frame start later overwrites compteur with delay.
 */
#include "Params/PARAM_EVERY.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void PARAM_EVERY::load(CFile& file, size_t end) {
    records::need(file, end, 8, "PARAM_EVERY");
    delay = file.readAInt();
    compteur = file.readAInt();
}
