#include "Params/PARAM_EXTENSION.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

namespace {
// The block's size counts its own 2 bytes and the 4 skipped ones.
constexpr int EXTENSION_HEAD = 6;
} // namespace

void PARAM_EXTENSION::load(CFile& file, size_t end) {
    records::need(file, end, EXTENSION_HEAD, "PARAM_EXTENSION");
    const int size = file.readAShort();
    file.skipBytes(4);
    data.clear();
    if (size > EXTENSION_HEAD) {
        records::need(file, end, size - EXTENSION_HEAD, "PARAM_EXTENSION data");
        data = file.readBuffer(size - EXTENSION_HEAD);
    }
}
