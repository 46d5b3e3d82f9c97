// One object definition: header, name and where its properties record lies.
// The record itself is read when a frame that places the definition starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "OI/COC.h"
#include "Services/ObjectKinds.h"

class CFile;
class IEnum;

// The object kinds (OBJ_*) are those of the event codes.
class COI : public codes::ObjectKinds {
public:
    static constexpr int OIFLAG_QUALIFIER = 32768;

    // Bits of oiFlags.
    static constexpr int OIF_LOADONCALL = 1;
    static constexpr int OIF_DISCARDABLE = 2;
    static constexpr int OIF_GLOBAL = 4;
    static constexpr int OILF_CURFRAME = 16;

    // Reads the body of the header sub-chunk (0x4444).
    void loadHeader(CFile& file);

    // Reads the properties record at oiFileOffset into oiOC. A definition
    // without a properties sub-chunk, or of a kind whose record this
    // program does not read, is left without one.
    void load(CFile& file);
    void unLoad() { oiOC.reset(); }
    void enumElements(IEnum* imageBank, IEnum* fontBank);
    // The empty record of a kind, or null for a kind without one.
    static std::unique_ptr<COC> makeRecord(int kind);

    int oiHandle = 0;
    int oiType = 0;
    int oiFlags = 0;
    int32_t oiInkEffect = 0;
    int32_t oiInkEffectParam = 0;
    // Empty when the definition has no name.
    std::u16string oiName;
    // Position and size of the properties record's body; 0 when it has none.
    size_t oiFileOffset = 0;
    size_t oiFileSize = 0;
    // Null while not loaded.
    std::unique_ptr<COC> oiOC;
};
