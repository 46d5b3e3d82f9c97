#include "Params/PARAM_COLOUR.h"

#include "Events/RecordBounds.h"
#include "Services/CFile.h"

void PARAM_COLOUR::load(CFile& file, size_t end) {
    records::need(file, end, 4, "PARAM_COLOUR");
    color = file.readAColor();
}
